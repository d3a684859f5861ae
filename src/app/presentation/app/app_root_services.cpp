/*
 * Answers the app root's questions and carries out its commands by forwarding them to the services
 * held in m_s. State is read from the session, preferences, web socket and discovery services on
 * each call, and no copy is kept here. Connection requests go to the session's command interface,
 * tagged with an origin that tells automatic attempts from manual ones. Start-up work is launched
 * detached, so the services must outlive those tasks.
 */
#include "presentation/app/app_root_services.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "data/services/preferences/preferences_utils.h"
#include "data/services/realtime/web_socket_service.h"
#include "data/services/session/current_device_source.h"
#include "data/services/session/device_discovery_control.h"
#include "data/services/support/version_service.h"
#include "generated/l10n/qml_catalogue.h"
#include "providers/dac_device_provider.h"
#include "providers/dac_notify_session.h"
#include "providers/locale_provider.h"
#include "providers/privacy_consent_service.h"
#include "providers/theme_provider.h"
#include "providers/toast_utils.h"
#include "providers/update_download_provider.h"
#include "providers/volume_slider_settings_provider.h"

namespace {
QCoro::Task<> startRootSession(CurrentDeviceCommands& session) { co_await session.initialize(); }

// The device is taken by value, so the coroutine's frame owns it while the connection is awaited;
// the session is only referenced and must outlive the task.
QCoro::Task<bool> rootConnect(CurrentDeviceCommands& session, ServiceInfo device) {
    DeviceConnectOptions options;
    options.origin = HttpMainConnectionOrigin::resumeAuto;
    co_return co_await session.connectToDevice(std::move(device), options);
}

// Prefers the device the session holds now and falls back to the last connected one. Only the
// first path asks to pre-empt an automatic connection; both carry the manual origin.
QCoro::Task<bool> rootManualReconnect(const CurrentDeviceSource& device, CurrentDeviceCommands& session) {
    if (const auto current = device.currentDevice()) {
        DeviceConnectOptions options;
        options.origin = HttpMainConnectionOrigin::manualDeviceList;
        options.preemptAutomaticConnection = true;
        co_return co_await session.connectToDevice(*current, options);
    }
    co_return co_await session.connectToLastDevice(HttpMainConnectionOrigin::manualDeviceList);
}

QCoro::Task<std::optional<RootStartupServices::UpdateOffer>> rootCheckForUpdate(VersionService& versions,
                                                                                 UpdateDownloadProvider& downloads) {
    const auto reply = co_await versions.checkForUpdate();
    // No reply at all is logged with its message, but start-up goes on as if there were no update.
    if (!reply) {
        qCWarning(lcApp).noquote() << "[VersionCheck] Startup check failed: " + reply.message();
        co_return std::nullopt;
    }
    // Both 200 and 1 count as success, and the reply must also carry data. For example, code 200
    // without data gives no offer, and neither does code 500 with data.
    if ((reply->code != 200 && reply->code != 1) || !reply->data) co_return std::nullopt;
    const AppVersionData data = *reply->data;
    // Done before the version comparison, so an outdated download is dealt with even when no
    // update is offered afterwards.
    co_await downloads.discardTrackedDownloadIfOutdated();
    if (!co_await versions.needsUpdate(data)) co_return std::nullopt;
    // Asked only once an update is known to be needed, so a forced update is always an offer as
    // well.
    const bool forced = co_await versions.needsForceUpdate(data);
    co_return RootStartupServices::UpdateOffer{data, forced};
}
}  // namespace

// All four conditions must hold: a current device that is still connecting, or is reachable while
// its HTTP main connection is offline, does not count as available.
bool AppRootServices::primaryControlAvailable() const {
    const CurrentDeviceSource& s = m_s.session;
    return s.hasCurrentDevice() && !s.isConnecting() && s.isReachable() && s.isHttpMainOnline();
}
bool AppRootServices::manualSelectionActive() const { return m_s.discovery.isManualSelectionActive(); }
bool AppRootServices::sessionConnecting() const { return m_s.session.isConnecting(); }
// The session is the one connection owner; no second provider connects on its own.
bool AppRootServices::olderProviderConnecting() const { return false; }
bool AppRootServices::recoveryActive() const { return false; }
// The heartbeat is the session's HTTP main connection check.
bool AppRootServices::httpMainCheckInFlight() const { return m_s.session.isHeartbeatInFlight(); }
bool AppRootServices::hasCurrentDevice() const { return m_s.session.hasCurrentDevice(); }
// Read from the preferences, not the session, so it can be true while hasCurrentDevice() is false.
bool AppRootServices::hasSavedDevice() const { return m_s.preferences.getLastConnectedDevice().has_value(); }
bool AppRootServices::confirmedHttpFailure() const { return m_s.session.hasConfirmedHttpMainFailure(); }
QString AppRootServices::healthContext() const { return m_s.session.connectionHealthContext(); }
QString AppRootServices::healthSummary() const { return m_s.session.connectionHealthDiagnosticSummary(); }
WebSocketConnectionStatus AppRootServices::webSocketStatus() const { return m_s.webSocket.status(); }
bool AppRootServices::realtimeRequested() const { return m_s.session.isRealtimeSessionRequested(); }

QList<ConnectivityPlugin::Result> AppRootServices::currentConnectivity() const {
    // Without a connectivity plug-in the answer is a fixed Wifi, so callers are not held back as
    // if offline.
    if (m_s.connectivity) return m_s.connectivity->checkConnectivity();
    return {ConnectivityPlugin::Result::Wifi};  // nothing watches the network: take it as present
}

QCoro::Task<bool> AppRootServices::ensurePrimaryControl(HttpMainConnectionOrigin origin) {
    return m_s.sessionCommands.ensurePrimaryControlAvailable(origin);
}
bool AppRootServices::cancelAutomaticConnection(QString reason) {
    return m_s.sessionCommands.cancelActiveAutomaticHttpConnection(reason);
}
QCoro::Task<bool> AppRootServices::connectToDevice(ServiceInfo device) { return rootConnect(m_s.sessionCommands, std::move(device)); }
QCoro::Task<bool> AppRootServices::manualReconnect() { return rootManualReconnect(m_s.session, m_s.sessionCommands); }
QCoro::Task<bool> AppRootServices::checkHttpMainNow(QString reason) { return m_s.sessionCommands.checkHttpMainConnectionNow(reason); }
// Both the session and the DAC notifications need the change; telling only one would leave them
// with different views of the app's state.
void AppRootServices::setAppForeground(bool foreground) {
    m_s.sessionCommands.setAppForeground(foreground);
    m_s.dacNotifies.setAppForeground(foreground);
}

bool AppRootServices::shouldShowConsent(bool initial) { return m_s.privacyConsent.shouldShowForInitialDeviceSetup(initial); }
void AppRootServices::acceptConsent() { m_s.privacyConsent.acceptCurrentPolicy(); }
void AppRootServices::quit() { m_s.privacyConsent.decline(); }

// Theme, locale and volume settings are loaded by plain calls before the three tasks are started.
// The tasks are not awaited, so this returns without waiting for them, and no task may count on
// another having finished.
void AppRootServices::deferredStartupWork() {
    m_s.theme.loadTheme();
    m_s.locale.loadLocale();
    m_s.volumeSlider.loadSettings();
    Async::startDetached(startRootSession(m_s.sessionCommands), "device session start");
    Async::startDetached(m_s.updateDownload.initialize(), "update download start");
    Async::startDetached(m_s.dac.initialize(), "DAC start");
}

QCoro::Task<std::optional<RootStartupServices::UpdateOffer>> AppRootServices::checkForUpdate() {
    return rootCheckForUpdate(m_s.versions, m_s.updateDownload);
}

void AppRootServices::refreshUpdateDownloadStatus() {
    Async::startDetached(m_s.updateDownload.refreshStatus(), "update status");
}

void AppRootServices::showToast(QString message, qint64 ms) { m_s.toasts.show(message, ms); }
// The catalogue is fetched on each call rather than kept, so a lookup uses whichever one the
// service returns at that moment.
QString AppRootServices::text(QString key) const { return m_s.catalogue.catalogue().message(key); }
