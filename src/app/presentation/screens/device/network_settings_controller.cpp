#include "presentation/screens/device/network_settings_controller.h"

NetworkSettingsController::Addresses NetworkSettingsController::addressesOf(
    const std::optional<DeviceSettingsInfo>& settings) {
    if (!settings) return {};
    const DeviceNetWorkSettings& net = settings->data.network;
    Addresses a;
    (net.isWifiConnected ? a.wifiIp : a.ethernetIp) = net.ipAddress;
    a.wifiMac = net.wlanMacAddress;
    a.ethernetMac = net.ethMacAddress;
    return a;
}

NetworkSettingsController::NetworkSettingsController(QObject* parent) : QObject(parent) {}

void NetworkSettingsController::setSettings(DeviceSettingsProvider* settings) {
    if (m_settings == settings) return;
    disconnect(m_connection);
    m_settings = settings;
    if (m_settings)
        m_connection = connect(m_settings, &DeviceSettingsProvider::changed, this, &NetworkSettingsController::addressesChanged);
    emit settingsChanged();
    emit addressesChanged();
}
#include "moc_network_settings_controller.cpp"
