#pragma once
#include "app_export.h"
#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <qqmlregistration.h>

// The current player's volume as the volume controls see it: the raw value,
// the user's limit, the display mode, and a way to change it. The app's
// implementation reads the player's audio status and sends the volume command;
// tests give their own.
class APP_EXPORT PlayerVolumeSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("An interface: pages pass DevicePlayerVolume.")
    Q_PROPERTY(QString currentVolume READ currentVolume NOTIFY volumeChanged)
    Q_PROPERTY(QString maxVolumeLimit READ maxVolumeLimit NOTIFY volumeChanged)
    Q_PROPERTY(bool linear READ linear NOTIFY volumeChanged)

public:
    using QObject::QObject;

    // The raw volume (0…64) as text, as the player reports it; empty while unknown.
    virtual QString currentVolume() const = 0;
    // The user's volume limit on the dB scale (−64…0) as text; empty while unknown.
    virtual QString maxVolumeLimit() const = 0;
    // The volume is shown as the raw number rather than in dB.
    virtual bool linear() const = 0;
    // Shows `rawVolume` at once; with `send` it also goes to the player.
    Q_INVOKABLE virtual void setVolume(double rawVolume, bool send) = 0;
    // Reads the player's volume again.
    Q_INVOKABLE virtual void refresh() = 0;
    // Whether the volume may change now: "canAdjust" and, when not, the player's "message".
    virtual QVariantMap checkCanAdjust() const { return {{QStringLiteral("canAdjust"), true}}; }

    // Music mute of the current output. A source without it offers none.
    virtual bool musicMuted() const { return false; }
    virtual bool canToggleMusicMute() const { return false; }
    virtual bool musicMutePending() const { return false; }
    // True only when the player confirmed the new state.
    virtual QCoro::Task<bool> setMusicMuted(bool) { co_return false; }
    // Which player the values are of; an answer after it changed is stale.
    virtual QString deviceKey() const { return {}; }
    // Reads the player's audio status (volume and mute); overlapping reads share one.
    Q_INVOKABLE virtual void refreshAudioStatus() {}

signals:
    void volumeChanged();
};
