/*
 * Connects the favourites hub to the running app: it builds the sources, reads the player's app
 * list, starts playback and tells which entry is playing. Streaming questions go through the
 * registry to the service named by the entry's source, while local and recent songs go to the
 * readiness commands. Playback commands come back as an Outcome whose failure carries the
 * command's own message. Changes of the current device leave as deviceChanged, and the environment
 * key tells listeners whether the change matters.
 */
#include "features/unified_favorites/presentation/app_favorite_hub_services.h"
#include "core/log/log_categories.h"
#include "data/services/commands/device_command_transport.h"
#include "data/services/commands/playback_readiness_commands.h"
#include "data/services/device_api/api_service.h"
#include "data/services/session/current_device_source.h"
#include "data/services/streaming/capabilities/streaming_favorites.h"
#include "data/services/streaming/capabilities/streaming_hub.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "features/unified_favorites/application/favorite_source_set.h"
#include "features/unified_favorites/data/device_favorite_availability_service.h"
#include "domain/streaming/streaming_playback_hooks.h"
#include "data/services/streaming/platform/streaming_page_source.h"
#include "presentation/widgets/streaming/streaming_row_marks.h"
#include "providers/music_provider.h"
#include <QPointer>

AppFavoriteHubServices::AppFavoriteHubServices(Services services, QObject* parent)
    : FavoriteHubServices(parent), m_s(services) {
    m_s.session.observeCurrentDevice(this, [this] { emit deviceChanged(); });
}

std::unique_ptr<FavoriteSourceSet> AppFavoriteHubServices::buildSourceSet(bool china) {
    return std::make_unique<FavoriteSourceSet>(*this, m_s.streaming, m_s.clock, china);
}

QString AppFavoriteHubServices::coverBaseUrl() const { return m_s.api.baseUrl(); }

bool AppFavoriteHubServices::isPrimaryControlAvailable() const { return m_s.transport.isPrimaryControlAvailable(); }

// Joins the ready flag, serial and address with bars, as in "true|serial|address"; without a
// device and a link it is "false||". Missing parts become empty strings, so the shape stays the
// same and two keys can be compared as plain text.
QString AppFavoriteHubServices::environmentKey() const {
    const std::optional<ServiceInfo> device = m_s.session.currentDevice();
    const QString serial = device ? device->sn.value_or(QString()).trimmed() : QString();
    const QString address = device ? device->address.trimmed() : QString();
    return (isPrimaryControlAvailable() ? u"true"_qs : u"false"_qs) + u'|' + serial + u'|' + address;
}

QCoro::Task<std::optional<StreamingAppsResponse>> AppFavoriteHubServices::readStreamingApps() {
    // The request names the local address, so without one nothing is sent and the caller gets no
    // list.
    const std::optional<QString> local = m_s.api.localIp();
    if (!local) co_return std::nullopt;
    ApiRequest request;
    request.path = u"/apps/search"_qs;
    request.query.set(u"ip"_qs, *local);
    // The API may be destroyed while the request is out, and a reference cannot tell. After the
    // await the code works with this pointer and its own locals, not with members.
    QPointer<ApiService> api(&m_s.api);
    const ApiReply reply = co_await m_s.api.send(request);
    if (!api) co_return std::nullopt;
    const ApiResult<QJsonValue> body = api->handleResponse(request, reply);
    // A reply that is not a JSON object counts as a failed read, so the caller sees either a
    // parsed library or nothing.
    if (!body.ok() || !body->isObject()) {
        qCWarning(lcUi).noquote() << u"[FavoriteHub] 流媒体应用列表读取失败"_qs;
        co_return std::nullopt;
    }
    co_return DeviceFavoriteAvailabilityService::libraryFromReply(body->toObject());
}

QCoro::Task<Outcome<>> AppFavoriteHubServices::playFavoriteSong(MusicModel track) {
    const MusicCommandResult r = co_await m_s.readiness.playFavoriteSong(track.path.trimmed(), int(track.trackId.value_or(0)));
    if (!r.success) co_return Failure{OutcomeKind::Refused, r.message};
    co_return Outcome<>();
}

QCoro::Task<Outcome<>> AppFavoriteHubServices::playRecentPlayed(MusicModel track, qint64 recordId) {
    const RecentPlayedPlaybackResult r =
        co_await m_s.readiness.playRecentPlayedMusic(track.path.trimmed(), int(recordId), int(track.trackId.value_or(0)));
    if (!r.success) co_return Failure{OutcomeKind::Refused, r.message};
    co_return Outcome<>();
}

QCoro::Task<Outcome<>> AppFavoriteHubServices::playStreaming(FavoriteItem item, QList<FavoriteItem> queue) {
    // The service is looked up by the item's source before the item is moved into the call; C++17
    // evaluates the object expression ahead of the arguments.
    return m_s.streaming.hub(favoriteSourceName(item.source)).play(std::move(item), std::move(queue));
}

bool AppFavoriteHubServices::isStreamingSelection(const FavoriteItem& item) const {
    return isStreamingSelection(item, m_s.music, m_s.streaming);
}

bool AppFavoriteHubServices::isStreamingSelection(const FavoriteItem& item, const MusicProvider& music,
                                                  const StreamingServiceRegistry& streaming) {
    const std::optional<ThirdPartyMusicInfo>& current = music.state().app.thirdPartyMusicInfo;
    if (!current || item.resourceType != FavoriteResourceType::song) return false;
    const QString source = favoriteSourceName(item.source);
    // An empty answer means the service leaves the decision to the row marks below. A present
    // false is final, like true, and ends the search.
    if (const std::optional<bool> decided = streaming.hub(source).isPlaybackSelection(item, *current)) return *decided;
    // A title names no song: the entry is known by its id and what its service reads from its record.
    const StreamingPlaybackHooks& hooks = streaming.playbackHooks(source);
    StreamingRow row;
    row.id = item.resourceRef.collectionId;
    row.record = item.resourceRef.raw.toVariantMap();
    return RegistryRowMarks::holds(music, hooks, RegistryRowMarks::rowKeys(row, hooks));
}

bool AppFavoriteHubServices::confirmsStreamingPlayback(const FavoriteItem& item) const {
    return m_s.streaming.hub(favoriteSourceName(item.source)).waitsForPlaybackConfirmation();
}

QString AppFavoriteHubServices::streamingName(const FavoriteSource& source) const {
    const std::optional<StreamingFavoriteTab> tab = m_s.streaming.favoriteTab(source.name());
    return tab ? tab->name : QString();
}

void AppFavoriteHubServices::showPlaying(const MusicModel& track) {
    m_s.music.setCurrentPlayingMusic(track);
    m_s.music.setPlayingState(true);
}

// Null when nothing is current. The pointer leads into the provider's state and is no copy, so
// read it at once and do not keep it across a suspension.
const MusicModel* AppFavoriteHubServices::currentTrack() const {
    const std::optional<MusicModel>& current = m_s.music.state().track.currentMusic;
    return current ? &*current : nullptr;
}

const StreamingPlaybackHookSet& AppFavoriteHubServices::playbackHooks() const { return m_s.streaming.playbackHookSet(); }

const ThirdPartyMusicInfo* AppFavoriteHubServices::currentStreamingTrack() const {
    const auto& track = m_s.music.state().app.thirdPartyMusicInfo;
    return track ? &*track : nullptr;
}

bool AppFavoriteHubServices::isLocalTrackPlaying(const MusicModel& track) const {
    return m_s.music.reads().isMusicPlaying(track);
}

// Both the streaming track and the player's own track count as playback. The callback is copied
// into the first connection and moved into the second, so the two lines cannot be swapped as they
// stand.
QMetaObject::Connection AppFavoriteHubServices::watchPlayback(QObject* receiver, std::function<void()> onChange) {
    connect(&m_s.music, &MusicProvider::appTrackChanged, receiver, onChange);
    return connect(&m_s.music, &MusicProvider::trackChanged, receiver, std::move(onChange));
}
#include "moc_app_favorite_hub_services.cpp"
