/*
 * Carries out the player page's song actions by passing them to the command families, the
 * streaming services, the library repository and the device API. It keeps no state beyond the
 * references in m_services. Where one command is enough, its task is handed back, through
 * wentThrough where the page needs only a bool; a coroutine is used where the reply has to be
 * examined or reshaped first. Questions about a streaming track go to the registry's services in
 * turn, and the first one that claims the track answers.
 */
#include "presentation/screens/music/device_player_song_actions.h"
#include "data/services/device_api/collections_api.h"
#include "data/repositories/music_repository.h"
#include "data/services/commands/device_command_transport.h"
#include "data/services/commands/favorite_commands.h"
#include "data/services/commands/library_edit_commands.h"
#include "data/services/commands/now_playing_commands.h"
#include "data/services/commands/queue_commands.h"
#include "data/services/device_api/api_service.h"
#include "my_app.h"
#include "core/log/log_categories.h"
#include "data/services/streaming/capabilities/streaming_song_actions.h"
#include "data/services/session/current_device_source.h"
#include "data/services/streaming/capabilities/streaming_quality.h"
#include "data/services/streaming/streaming_service.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "domain/streaming/streaming_playback_hooks.h"

DevicePlayerSongActions::DevicePlayerSongActions(Services services, QObject* parent)
    : PlayerSongActions(parent), m_services(services) {
    // Favourite results also arrive as signals of the shared command object, so they are passed on
    // as this object's own signals.
    connect(&m_services.favorites, &FavoriteCommands::collectSuccess, this, &PlayerSongActions::collectSucceeded);
    connect(&m_services.favorites, &FavoriteCommands::collectFailure, this, &PlayerSongActions::collectFailed);
}

// QML gets the object that MyApp provides; none is built here.
DevicePlayerSongActions* DevicePlayerSongActions::create(QQmlEngine*, QJSEngine*) {
    return MyApp::forQml(&MyApp::playerSongActions);
}

// The calls hand back the command's own task: no coroutine frame of ours
// outlives the page that awaits it.
QCoro::Task<std::optional<bool>> DevicePlayerSongActions::externalFavorite(ExternalFavorite f) {
    // A service with a favourite route of its own takes the change; the others go the player's shared way.
    const Outcome<bool> own = co_await m_services.streaming.songActions(f.package).setPlayingSongFavorite(f.songId, f.collect);
    if (own.ok()) co_return *own;
    // Only Unsupported falls through to the shared way. Any other failure means the service has
    // such a route and it failed, so the change is not tried a second time by another path.
    if (own.failure().kind != OutcomeKind::Unsupported) {
        qCInfo(lcUi).noquote() << QStringLiteral("[PlayerSongActions] the service refused the favourite: ") +
                                      QString::number(int(own.failure().kind));
        // nullopt tells the caller that no new favourite state is known, which differs from a
        // definite false.
        co_return std::nullopt;
    }
    co_return co_await m_services.favorites.externalFavoriteViaHttp(f.album, f.artist, f.coverUrl, f.collect ? 1 : 0,
                                                                    f.songId, f.title, f.songPath, f.package);
}

QCoro::Task<bool> DevicePlayerSongActions::collectSong(bool collect, QString title, QString path,
                                                       std::optional<qint64> startOffset,
                                                       std::optional<qint64> trackId) {
    // The command takes the wanted state as a number: 1 adds the song to the favourites, 0 removes
    // it.
    return wentThrough(m_services.favorites.collectSongViaWebSocket(collect ? 1 : 0, title, path, startOffset, trackId));
}

QCoro::Task<bool> DevicePlayerSongActions::addToQueue(QString title, QString path, int trackId) {
    return wentThrough(m_services.queue.addMusicToPlaylistViaWebSocket(title, path, trackId));
}

QCoro::Task<bool> DevicePlayerSongActions::addToCustomPlaylist(int playlistId, QString path, int trackId) {
    return wentThrough(m_services.libraryEdit.addMusicToCustomPlaylist(playlistId, path, trackId));
}

bool DevicePlayerSongActions::supportsEditSongInformation() const {
    return m_services.libraryEdit.supportsEditSongInformation();
}

QCoro::Task<std::optional<bool>> DevicePlayerSongActions::probeEditSongInformation() {
    CurrentDeviceSource& session = m_services.session;  // lives as long as the root, like this object
    const auto probe = co_await session.resolveServiceCapabilities(true);
    // Without capabilities the question stays open: nullopt means not known, while false means the
    // device answered and lacks the feature.
    if (!probe.capabilities) co_return std::nullopt;
    co_return probe.capabilities->supportsHttpEditSongInformationV1();
}

QCoro::Task<bool> DevicePlayerSongActions::editSongInformation(SongEdit e, QString path, int trackId) {
    // The command's order differs from this method's: the path stands between genre and title, and
    // swapped strings would still compile.
    return wentThrough(m_services.libraryEdit.editSongInformation(e.album, e.artist, e.genre, path, e.title, trackId));
}

QCoro::Task<std::optional<CurrentPlaylistItem>> DevicePlayerSongActions::currentPlayingMusic() {
    return m_services.nowPlaying.getCurrentPlayingMusic();
}

QCoro::Task<Outcome<QString>> DevicePlayerSongActions::currentSongQuality(ThirdPartyMusicInfo track) {
    if (StreamingQuality* quality = streamingQuality(track)) return quality->currentSongQuality();
    return m_services.streaming.quality(QString()).currentSongQuality();  // the shared "not available"
}

// Returns the quality part of the first service that claims the track; services without one are
// skipped. Null means no service claims it, and currentSongQuality then takes the shared answer.
StreamingQuality* DevicePlayerSongActions::streamingQuality(const ThirdPartyMusicInfo& track) const {
    for (StreamingService* service : m_services.streaming.services())
        if (StreamingQuality* quality = service->quality(); quality && quality->isOwnTrack(track)) return quality;
    return nullptr;
}

bool DevicePlayerSongActions::setsOwnFavorite(const ThirdPartyMusicInfo& track) const {
    for (StreamingService* service : m_services.streaming.services()) {
        const StreamingPlaybackHooks* hooks = service->playbackHooks();
        // Ownership is asked of the playback hooks, so a service without hooks is passed over and
        // the search goes on.
        if (!hooks || !hooks->ownsTrack(track)) continue;
        const StreamingSongActions* actions = service->songActions();
        // The owner's answer is final: if it has no song actions the result is false, and later
        // services are not asked.
        return actions && actions->setsPlayingSongFavorite();
    }
    return false;
}

std::optional<QString> DevicePlayerSongActions::localCoverPath(const QString& name, const QString& path) {
    // The repository quotes the device's table name; values are bound.
    const auto answer = m_services.repository.getLocalCoverPath(name, path);
    // A failed lookup and a song without a cover look the same to the caller: both give nullopt.
    return answer.ok() ? *answer.value : std::nullopt;
}

QCoro::Task<PlaylistListSource::Reply> DevicePlayerSongActions::customPlaylists(bool includeCatalogRevision) {
    // Lives in the coroutine frame, so it is still there when the awaited request finishes.
    CollectionsApi collections(m_services.api);
    const ApiResult<PlaylistResponse> result = co_await collections.getPlaylistList(includeCatalogRevision);
    if (result.ok()) co_return PlaylistListSource::Reply{*result, {}};
    // A failed request reads as the device's failure reply, shown as it stands.
    PlaylistResponse failed = PlaylistResponse::defaultValue();
    // The caller gets a Reply in either case and tells failure by the code. The remaining fields
    // come from defaultValue, so none is left unset.
    failed.code = -1;
    failed.message = QStringLiteral("获取歌单列表失败");
    co_return PlaylistListSource::Reply{failed, {}};
}

QString DevicePlayerSongActions::deviceBaseUrl() const { return m_services.api.baseUrl(); }
#include "moc_device_player_song_actions.cpp"
