#include "providers/app_hardware_volume_inputs.h"
#include "data/services/session/current_device_source.h"
#include "providers/device_settings_provider.h"

AppHardwareVolumeInputs::AppHardwareVolumeInputs(CurrentDeviceSource& session, DeviceSettingsProvider& settings,
                                                 QObject* parent)
    : HardwareVolumeInputs(parent), m_session(session), m_settings(settings) {
    m_session.observeCurrentDevice(this, [this] { emit changed(); });
    connect(&m_settings, &DeviceSettingsProvider::changed, this, &HardwareVolumeInputs::changed);
}

bool AppHardwareVolumeInputs::deviceUsable() const {
    return m_session.currentDevice() && !m_session.isConnecting() && m_session.isCurrentDeviceHealthy();
}

DeviceAudioState AppHardwareVolumeInputs::audio() const { return m_settings.audio(); }

bool AppHardwareVolumeInputs::canAdjust() const {
    const QVariant can = m_settings.checkCanAdjustVolumeSync().value(QStringLiteral("canAdjust"));
    return can.typeId() == QMetaType::Bool && can.toBool();
}

void AppHardwareVolumeInputs::setRawVolume(double raw) { m_settings.updateDeviceVolume(true, raw); }

QCoro::Task<bool> AppHardwareVolumeInputs::requestAudioStatus() { return m_settings.requestAudioStatus(); }
