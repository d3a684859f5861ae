#pragma once
#include "app_export.h"
#include "providers/hardware_volume_inputs.h"

class CurrentDeviceSource;
class DeviceAudioProvider;

// The hardware volume keys' view of the root's session and the player's audio.
class APP_EXPORT AppHardwareVolumeInputs final : public HardwareVolumeInputs {
    Q_OBJECT
public:
    AppHardwareVolumeInputs(CurrentDeviceSource& session, DeviceAudioProvider& audio, QObject* parent = nullptr);

    bool deviceUsable() const override;
    DeviceAudioState audio() const override;
    bool canAdjust() const override;
    void setRawVolume(double raw) override;
    QCoro::Task<bool> requestAudioStatus() override;

private:
    CurrentDeviceSource& m_session;
    DeviceAudioProvider& m_audio;
};
