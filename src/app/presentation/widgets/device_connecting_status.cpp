/*
 * Keeps one message string in step with the session, the scan state and the language. Session
 * notices and language changes both lead to refresh(), which gathers fresh inputs, lets choose()
 * pick the text and signals only when that text differs. Scan state has no subscription of its own
 * here; it is read along with the rest on those notices.
 */
#include "presentation/widgets/device_connecting_status.h"
#include "app_localizations.h"
#include "my_app.h"
#include "presentation/widgets/device_connecting_dialog_message.h"
#include "providers/locale_provider.h"
#include "data/services/session/current_device_source.h"
#include "data/services/session/device_discovery_control.h"

namespace {
// By the catalogue's own name: QLocale("pt") would read as pt_BR.
S connectingDialogCatalogue(const QString& localeName) {
    // The name is split at its first underscore: "pt_BR" is looked up as "pt" and "BR", while "de"
    // has none and is looked up whole.
    const int cut = localeName.indexOf(u'_');
    return cut < 0 ? lookupS(localeName) : lookupS(localeName.left(cut), localeName.mid(cut + 1));
}
}  // namespace

DeviceConnectingStatus::DeviceConnectingStatus(CurrentDeviceSource& session, DeviceDiscoveryControl& discovery,
                                               LocaleProvider& locale, QObject* parent)
    : QObject(parent), m_session(session), m_discovery(discovery), m_locale(locale) {
    m_session.observeCurrentDevice(this, [this] { refresh(); });
    connect(&m_locale, &LocaleProvider::localeChanged, this, &DeviceConnectingStatus::refresh);
    // Fills the message during construction, so a reader has a line before the first notification.
    refresh();
}

DeviceConnectingStatus* DeviceConnectingStatus::create(QQmlEngine*, QJSEngine*) {
    return MyApp::forQml(&MyApp::deviceConnectingStatus);
}

void DeviceConnectingStatus::refresh() {
    DeviceConnectingDialogMessage::Inputs in;
    // No recovery runs beside the session's own connection attempts.
    in.restoring = false;
    in.statusMessage = m_session.linkStatusMessage();
    in.webSocketStatus = m_session.webSocketStatus();
    in.reconnectAttempts = m_session.webSocketReconnectAttempts();
    in.maxReconnectAttempts = m_session.webSocketMaxReconnectAttempts();
    in.sessionConnecting = m_session.isConnecting();
    // Scans run in the session now; the older provider has none.
    in.scanning = m_discovery.isScanning();
    const QString next = DeviceConnectingDialogMessage::choose(in, connectingDialogCatalogue(m_locale.localeName()));
    // Many session notices leave the text as it was; returning here spares the bindings a needless
    // update.
    if (next == m_message) return;
    m_message = next;
    emit messageChanged();
}
#include "moc_device_connecting_status.cpp"
