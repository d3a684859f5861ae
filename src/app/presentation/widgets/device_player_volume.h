#pragma once
#include "app_export.h"
#include "presentation/widgets/player_volume_source.h"

class DeviceAudioProvider;
class DeviceSettingsProvider;
class QJSEngine;
class QQmlEngine;

// The volume controls' view of the current player's volume. The player's
// audio owns the value, the limit and the sends (their coalescing, the limit
// rule and the drop of a value queued for another player), the settings record
// the display mode; this only adapts them to the rows and the Devices tab.
class APP_EXPORT DevicePlayerVolume : public PlayerVolumeSource {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    DevicePlayerVolume(DeviceAudioProvider& audio, DeviceSettingsProvider& settings, QObject* parent = nullptr);
    static DevicePlayerVolume* create(QQmlEngine*, QJSEngine*);

    QString currentVolume() const override;
    QString maxVolumeLimit() const override;
    bool linear() const override;
    void setVolume(double rawVolume, bool send) override;
    void refresh() override;
    QVariantMap checkCanAdjust() const override;
    bool musicMuted() const override;
    bool canToggleMusicMute() const override;
    bool musicMutePending() const override;
    QCoro::Task<bool> setMusicMuted(bool muted) override;
    QString deviceKey() const override;
    void refreshAudioStatus() override;

private:
    DeviceAudioProvider& m_audio;
    DeviceSettingsProvider& m_settings;
};
