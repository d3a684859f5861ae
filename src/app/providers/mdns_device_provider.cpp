/*
 * Shows the device session to QML without keeping a copy: the getters ask the session at the
 * moment they are read, so there is no state here to fall out of step. Any report from the session
 * becomes the single changed() signal, which makes QML read all the properties again. Session,
 * commands, discovery and clock are held by reference and must outlive this object.
 */
#include "providers/mdns_device_provider.h"
#include "data/services/session/current_device_commands.h"
#include "data/services/session/current_device_source.h"
#include "my_app.h"

MdnsDeviceProvider::MdnsDeviceProvider(CurrentDeviceSource& device, CurrentDeviceCommands& commands,
                                       DeviceDiscoveryControl& discovery, Clock& clock, QObject* parent)
    : QObject(parent), m_device(device), m_commands(commands), m_discovery(discovery), m_clock(clock) {
    m_device.observeCurrentDevice(this, [this] { emit changed(); });
}

MdnsDeviceProvider* MdnsDeviceProvider::create(QQmlEngine*, QJSEngine*) {
    return MyApp::forQml(&MyApp::mdnsDeviceProvider);
}

bool MdnsDeviceProvider::isConnecting() const { return m_device.isConnecting(); }
bool MdnsDeviceProvider::isHttpMainOnline() const { return m_device.isHttpMainOnline(); }
bool MdnsDeviceProvider::isReachable() const { return m_device.isReachable(); }
bool MdnsDeviceProvider::hasCurrentDevice() const { return m_device.hasCurrentDevice(); }
QString MdnsDeviceProvider::currentDeviceName() const { return m_device.currentDeviceName(); }
QString MdnsDeviceProvider::currentDeviceAddress() const { return m_device.currentDeviceAddress(); }
QString MdnsDeviceProvider::errorMessage() const { return m_device.errorMessage(); }
QString MdnsDeviceProvider::connectionDiagnosticMessage() const { return m_device.connectionDiagnosticMessage(); }
bool MdnsDeviceProvider::isWebSocketConnected() const { return m_device.isWebSocketConnected(); }
// The name goes out through the commands and is not kept here; QML sees it once the session's
// currentDeviceName() returns it.
void MdnsDeviceProvider::updateCurrentDeviceName(const QString& name) { m_commands.updateCurrentDeviceName(name); }
#include "moc_mdns_device_provider.cpp"
