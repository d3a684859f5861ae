#include "presentation/widgets/device_connecting_status.h"
#include "app_localizations.h"
#include "my_app.h"
#include "presentation/widgets/device_connecting_dialog_message.h"
#include "providers/device_provider.h"
#include "providers/locale_provider.h"
#include "providers/mdns_device_provider.h"

namespace {
// By the catalogue's own name: QLocale("pt") would read as pt_BR.
S connectingDialogCatalogue(const QString& localeName) {
    const int cut = localeName.indexOf(u'_');
    return cut < 0 ? lookupS(localeName) : lookupS(localeName.left(cut), localeName.mid(cut + 1));
}
}  // namespace

DeviceConnectingStatus::DeviceConnectingStatus(DeviceProvider& devices, MdnsDeviceProvider& session,
                                               LocaleProvider& locale, QObject* parent)
    : QObject(parent), m_devices(devices), m_session(session), m_locale(locale) {
    connect(&m_devices, &DeviceProvider::changed, this, &DeviceConnectingStatus::refresh);
    connect(&m_session, &MdnsDeviceProvider::changed, this, &DeviceConnectingStatus::refresh);
    connect(&m_locale, &LocaleProvider::localeChanged, this, &DeviceConnectingStatus::refresh);
    refresh();
}

DeviceConnectingStatus* DeviceConnectingStatus::create(QQmlEngine*, QJSEngine*) {
    return MyApp::forQml(&MyApp::deviceConnectingStatus);
}

void DeviceConnectingStatus::refresh() {
    DeviceConnectingDialogMessage::Inputs in;
    // The older provider keeps no recovery of its own; its flag stays for when one returns.
    in.restoring = m_devices.isRecovering();
    in.statusMessage = m_devices.statusMessage();
    in.webSocketStatus = m_devices.webSocketStatus();
    in.reconnectAttempts = m_devices.webSocketReconnectAttempts();
    in.maxReconnectAttempts = m_devices.webSocketMaxReconnectAttempts();
    in.sessionConnecting = m_session.isConnecting();
    // Scans run in the session now; the older provider has none.
    in.scanning = m_session.isScanning();
    const QString next = DeviceConnectingDialogMessage::choose(in, connectingDialogCatalogue(m_locale.localeName()));
    if (next == m_message) return;
    m_message = next;
    emit messageChanged();
}
