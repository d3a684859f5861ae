#include "presentation/screens/device/device_info_controller.h"

QVariantMap DeviceInfoController::infoOf(const std::optional<DeviceSettingsInfo>& settings, const QString& unknown) {
    if (!settings) {
        // Nothing read yet: no version is made up.
        return {{"model", QString()},   {"softwareVersion", unknown}, {"name", QString()},   {"ip", QString()},
                {"mac", QString()},     {"networkKnown", false},      {"mainChip", QString()}, {"decoderConnected", false},
                {"soundChip", QString()}, {"decoderChip", QString()}, {"storage", QStringLiteral("0G/0GB")},
                {"ram", QStringLiteral("0GB")}};
    }
    const DeviceAboutSettings& about = settings->data.about;
    const DeviceNetWorkSettings& net = settings->data.network;
    // The total as the player reports it; a total it does not know counts as 0.
    const QString reportedTotal = about.totalStorage.value_or(about.storage.value_or(unknown));
    const QString total = reportedTotal == unknown ? QStringLiteral("0") : reportedTotal;
    return {{"model", about.deviceModel.value_or(QString())},
            {"softwareVersion", about.softwareVersion.value_or(about.firmwareVersion.value_or(unknown))},
            {"name", about.deviceName},
            {"ip", net.ipAddress},
            {"mac", net.ethMacAddress},
            {"networkKnown", true},
            {"mainChip", about.arm.value_or(QString())},
            {"decoderConnected", about.decoderConnect.value_or(false)},
            {"soundChip", about.soundChip.value_or(QString())},
            {"decoderChip", about.decoderChip.value_or(QString())},
            {"storage", about.useStorage + QStringLiteral("G/") + total + QStringLiteral("GB")},
            {"ram", about.ram + QStringLiteral("GB")}};
}

DeviceInfoController::DeviceInfoController(QObject* parent) : QObject(parent) {}

void DeviceInfoController::setSettings(DeviceSettingsProvider* settings) {
    if (m_settings == settings) return;
    disconnect(m_connection);
    m_settings = settings;
    if (m_settings) m_connection = connect(m_settings, &DeviceSettingsProvider::changed, this, &DeviceInfoController::infoChanged);
    emit settingsChanged();
    emit infoChanged();
}

void DeviceInfoController::setUnknownText(const QString& text) {
    if (m_unknown == text) return;
    m_unknown = text;
    emit infoChanged();
}
