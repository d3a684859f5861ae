#include "presentation/screens/device/firmware_version_controller.h"

FirmwareVersionController::Versions FirmwareVersionController::versionsOf(const std::optional<DeviceSettingsInfo>& settings,
                                                                          const QString& unknown) {
    if (!settings) return {unknown, false};
    const DeviceAboutSettings& about = settings->data.about;
    const QString current = about.softwareVersion.value_or(about.firmwareVersion.value_or(unknown));
    const QString latest = about.latestVersion.value_or(unknown);
    const bool newer = current != unknown && latest != unknown && !current.isEmpty() && !latest.isEmpty() && current != latest;
    return {current, newer};
}

FirmwareVersionController::FirmwareVersionController(QObject* parent) : QObject(parent) {}

void FirmwareVersionController::setSettings(DeviceSettingsProvider* settings) {
    if (m_settings == settings) return;
    disconnect(m_connection);
    m_settings = settings;
    if (m_settings)
        m_connection = connect(m_settings, &DeviceSettingsProvider::changed, this, &FirmwareVersionController::versionsChanged);
    emit settingsChanged();
    emit versionsChanged();
}

void FirmwareVersionController::setUnknownText(const QString& text) {
    if (m_unknown == text) return;
    m_unknown = text;
    emit versionsChanged();
}
#include "moc_firmware_version_controller.cpp"
