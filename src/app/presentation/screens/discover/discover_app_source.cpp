/*
 * Gathers the player, DAC, settings, command and streaming services behind one object for the
 * Discover pages. The constructor turns their change notices into this object's own signals, and
 * the methods pass questions on and convert the replies. Service pointers are borrowed and may be
 * null, which gives a method its own fallback answer. The one thing remembered between calls is
 * the player whose settings were last asked for.
 */
#include "presentation/screens/discover/discover_app_source.h"
#include "data/services/commands/streaming_app_commands.h"
#include "data/services/device_api/folder_api.h"
#include "data/services/device_api/streaming_apps_api.h"
#include "data/services/session/current_device_commands.h"
#include "data/services/session/current_device_source.h"
#include "data/services/streaming/capabilities/streaming_entry.h"
#include "data/services/streaming/streaming_service.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "data/services/streaming/streaming_source_entries.h"
#include "my_app.h"
#include "providers/dac_device_provider.h"
#include "providers/device_settings_provider.h"
#include <QPointer>

DiscoverAppSource::DiscoverAppSource(Services services, QObject* parent) : QObject(parent), m_services(services) {
    if (m_services.session)
        m_services.session->observeCurrentDevice(this, [this] {
            // Listeners hear of the change first; the settings request follows and reports through
            // timeZoneChanged.
            emit deviceChanged();
            readRegionOnce();
        });
    // A DAC change is reported as a device change, because dacMode depends on both.
    if (m_services.dac) connect(m_services.dac, &DacDeviceProvider::changed, this, &DiscoverAppSource::deviceChanged);
    if (m_services.settings)
        connect(m_services.settings, &DeviceSettingsProvider::changed, this, &DiscoverAppSource::timeZoneChanged);
    if (m_services.commands)
        connect(m_services.commands, &StreamingAppCommands::streamingAppLaunchResult, this, &DiscoverAppSource::launchResult);
}

DiscoverAppSource* DiscoverAppSource::create(QQmlEngine*, QJSEngine*) { return MyApp::forQml(&MyApp::discoverAppSource); }

bool DiscoverAppSource::playerOnline() const {
    const CurrentDeviceSource* s = m_services.session;
    // All four must hold: a player that is still connecting, or reachable with its HTTP side down,
    // counts as offline.
    return s && s->hasCurrentDevice() && !s->isConnecting() && s->isReachable() && s->isHttpMainOnline();
}

// Discover's Stream tab, Home's recent plays and the favourites hub hide the
// China-only services until the player's time zone is known: read it once per
// player as soon as it is online, not only when its settings page opens.
void DiscoverAppSource::readRegionOnce() {
    // Returning before anything is recorded lets a later device notice try again once the player
    // is online.
    if (!m_services.settings || !playerOnline()) return;
    const std::optional<DeviceEndpointIdentity> current = identity();
    // Only the last player is remembered. Going from player A to B and back to A asks three times,
    // while repeated notices for A alone ask once.
    if (!current || m_regionReadFor == current) return;
    // Recorded before the request, so a device notice that arrives while it runs does not start a
    // second one.
    m_regionReadFor = current;
    m_services.settings->refreshSettings(QStringLiteral("streaming region"));
}

bool DiscoverAppSource::dacMode() const {
    // An online player wins over a DAC, even one that is connected.
    if (playerOnline() || !m_services.dac) return false;
    return m_services.dac->hasConfiguredDevices() || m_services.dac->isConnected() ||
           m_services.dac->connectedDevice().has_value();
}

std::optional<DeviceEndpointIdentity> DiscoverAppSource::identity() const {
    return m_services.session ? m_services.session->currentDeviceEndpointIdentity() : std::nullopt;
}

QString DiscoverAppSource::timeZone() const {
    // An unknown zone and an empty one look the same to callers.
    return m_services.settings ? m_services.settings->deviceTimeZone().value_or(QString()) : QString();
}

QString DiscoverAppSource::timeZoneId() const {
    return m_services.settings ? m_services.settings->deviceTimeZoneId().value_or(QString()) : QString();
}

QCoro::Task<DiscoverAppSource::LibraryReply> DiscoverAppSource::loadLibrary() {
    if (!m_services.apps) co_return LibraryReply{LibraryReply::Kind::Failed, QStringLiteral("no device API"), {}};
    const ApiResult<StreamingAppsReply> reply = co_await m_services.apps->getStreamingApps();
    // The order matters: a failed request has no reply to read, so the error is tested before the
    // refusal.
    if (!reply.ok()) co_return LibraryReply{LibraryReply::Kind::Failed, reply.error.toString(), {}};
    if (reply->refused) co_return LibraryReply{LibraryReply::Kind::Refused, reply->message, {}};
    // This says only that a reply came; its apps may still be unset when they could not be read,
    // which the receiver tests for.
    co_return LibraryReply{LibraryReply::Kind::Library, {}, *reply};
}

QCoro::Task<bool> DiscoverAppSource::launch(QString appName, QString packageName, bool startRemoteControl) {
    if (!m_services.commands) co_return false;
    const Outcome<> sent = co_await m_services.commands->sendStreamingAppLaunchCommand(appName, {}, packageName, {},
                                                                                     startRemoteControl);
    // True means the command went out or was accepted, not that the app runs; that comes later
    // through launchResult.
    co_return sent.ok();
}

QCoro::Task<bool> DiscoverAppSource::ensureRealtimeSession(QString reason) {
    // With nothing to hold the answer is true, since false would make a mirrored launch stop with
    // a "not connected" toast.
    if (!m_services.sessionCommands) co_return true;
    co_return co_await m_services.sessionCommands->ensureRealtimeSession(std::move(reason));
}

void DiscoverAppSource::releaseRealtimeSession(const QString& reason) {
    if (m_services.sessionCommands) m_services.sessionCommands->releaseRealtimeSession(reason);
}

QCoro::Task<ApiResult<bool>> DiscoverAppSource::cloudLogin() {
    // A missing service becomes an ordinary failure, so callers handle it on the same path as a
    // failed request.
    if (!m_services.apps) co_return ApiResult<bool>::failure(ApiError::make(ApiError::Kind::Other, QStringLiteral("no player")));
    co_return co_await m_services.apps->checkCloudLogin();
}

QCoro::Task<ApiResult<FolderListResponse>> DiscoverAppSource::webDavRoot() {
    if (!m_services.folders)
        co_return ApiResult<FolderListResponse>::failure(ApiError::make(ApiError::Kind::Other, QStringLiteral("no player")));
    FolderApi::FolderListQuery query;
    query.serverType = QStringLiteral("webdav");
    query.folder = QStringLiteral("/");
    co_return co_await m_services.folders->getFolderList(query);
}

QList<StreamingEntry*> DiscoverAppSource::streamingEntries() const {
    QList<StreamingEntry*> out;
    if (!m_services.streaming) return out;
    // Services without an entry are skipped, so the callers of this list need no null test.
    for (StreamingService* service : m_services.streaming->services())
        if (StreamingEntry* entry = service->entry()) out.append(entry);
    return out;
}

StreamingEntry* DiscoverAppSource::entryListing(const QString& appName) const {
    // The first match in registry order wins if several entries list the same app.
    for (StreamingEntry* entry : streamingEntries())
        if (entry->listsApp(appName)) return entry;
    return nullptr;
}

StreamingEntry* DiscoverAppSource::entryOfQuickApp(const QString& canonicalName) const {
    for (StreamingEntry* entry : streamingEntries())
        if (entry->isQuickApp(canonicalName)) return entry;
    return nullptr;
}

QString DiscoverAppSource::pageEntry(const QString& routeName) const {
    return StreamingSourceEntries(m_services.streaming).ofRoute(routeName);
}

QString DiscoverAppSource::makersAppPackage(const QString& appName) const {
    // An entry that names no package does not end the search; the next one is asked.
    for (StreamingEntry* entry : streamingEntries())
        if (QString package = entry->makersAppPackage(appName); !package.isEmpty()) return package;
    return {};
}
#include "moc_discover_app_source.cpp"
