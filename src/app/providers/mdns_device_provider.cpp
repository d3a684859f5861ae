#include "providers/mdns_device_provider.h"
#include "data/services/session/device_session.h"
#include "my_app.h"

MdnsDeviceProvider::MdnsDeviceProvider(DeviceSession& session, QObject* parent) : QObject(parent), m_session(session) {
    connect(&m_session, &DeviceSession::changed, this, &MdnsDeviceProvider::changed);
}

MdnsDeviceProvider* MdnsDeviceProvider::create(QQmlEngine*, QJSEngine*) {
    return MyApp::forQml(&MyApp::mdnsDeviceProvider);
}

bool MdnsDeviceProvider::isConnecting() const { return m_session.isConnecting(); }
bool MdnsDeviceProvider::isHttpMainOnline() const { return m_session.isHttpMainOnline(); }
bool MdnsDeviceProvider::isReachable() const { return m_session.isReachable(); }
bool MdnsDeviceProvider::hasCurrentDevice() const { return m_session.hasCurrentDevice(); }
QString MdnsDeviceProvider::currentDeviceName() const { return m_session.currentDeviceName(); }
QString MdnsDeviceProvider::currentDeviceAddress() const { return m_session.currentDeviceAddress(); }
QString MdnsDeviceProvider::errorMessage() const { return m_session.errorMessage(); }
QString MdnsDeviceProvider::connectionDiagnosticMessage() const { return m_session.connectionDiagnosticMessage(); }
bool MdnsDeviceProvider::isWebSocketConnected() const { return m_session.isWebSocketConnected(); }
void MdnsDeviceProvider::updateCurrentDeviceName(const QString& name) { m_session.updateCurrentDeviceName(name); }
