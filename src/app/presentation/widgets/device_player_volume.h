#pragma once
#include "app_export.h"
#include "presentation/widgets/player_volume_source.h"
#include <QCoroTask>
#include <optional>

class Clock;
class CurrentDeviceSource;
class DeviceSettingsApi;
class QJSEngine;
class QQmlEngine;

// The current player's volume until the device-settings state owns it: the
// audio status read ("currentVolume", "maxVolumeLimit") and the settings
// command "changeVolume". A new value shows at once; sends run one at a
// time and only the newest waiting value follows, so a fast drag ends on
// its last value. A reply for another player than the current one is dropped.
class APP_EXPORT DevicePlayerVolume : public PlayerVolumeSource {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    // The same value again within this window is not sent twice.
    static constexpr qint64 kRepeatWindowMs = 250;

    DevicePlayerVolume(CurrentDeviceSource& device, DeviceSettingsApi& settings, Clock& clock,
                       QObject* parent = nullptr);
    static DevicePlayerVolume* create(QQmlEngine*, QJSEngine*);

    QString currentVolume() const override { return m_currentVolume; }
    QString maxVolumeLimit() const override { return m_maxVolumeLimit; }
    bool linear() const override { return false; }
    void setVolume(double rawVolume, bool send) override;
    void refresh() override;

    QCoro::Task<bool> readAudioStatus();

private:
    void followDevice();
    // The device's value of a volume (raw − 64), sent one at a time.
    QCoro::Task<> sendLoop();
    bool sameDevice(quint64 generation, const QString& address) const;

    CurrentDeviceSource& m_device;
    DeviceSettingsApi& m_settings;
    Clock& m_clock;
    QString m_address;
    quint64 m_generation = 0;
    QString m_currentVolume;
    QString m_maxVolumeLimit;
    bool m_reading = false;
    bool m_sending = false;
    std::optional<int> m_pendingDeviceValue;
    std::optional<int> m_lastSentValue;
    qint64 m_lastSentAtMs = 0;
};
