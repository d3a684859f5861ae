#pragma once
#include "app_export.h"
#include "providers/hardware_volume_inputs.h"

class DeviceSession;
class DeviceSettingsProvider;

// The hardware volume keys' view of the root's session and device settings.
class APP_EXPORT AppHardwareVolumeInputs final : public HardwareVolumeInputs {
    Q_OBJECT
public:
    AppHardwareVolumeInputs(DeviceSession& session, DeviceSettingsProvider& settings, QObject* parent = nullptr);

    bool deviceUsable() const override;
    DeviceAudioState audio() const override;
    bool canAdjust() const override;
    void setRawVolume(double raw) override;
    QCoro::Task<bool> requestAudioStatus() override;

private:
    DeviceSession& m_session;
    DeviceSettingsProvider& m_settings;
};
