#pragma once
#include "app_export.h"
#include "domain/settings/device_audio_state.h"
#include <QCoroTask>
#include <QObject>

// What the hardware volume keys read and change of the current player: the
// root's one works over the session and the device settings, tests give theirs.
class APP_EXPORT HardwareVolumeInputs : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // A current player, no connection attempt, reachable and online.
    virtual bool deviceUsable() const = 0;
    virtual DeviceAudioState audio() const = 0;
    // The settings' verdict on changing the volume now.
    virtual bool canAdjust() const = 0;
    // Shown at once and sent to the player as dB.
    virtual void setRawVolume(double raw) = 0;
    // Reads the audio status again; true when it arrived.
    virtual QCoro::Task<bool> requestAudioStatus() = 0;

signals:
    void changed();
};
