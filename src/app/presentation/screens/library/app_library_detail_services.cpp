/*
 * Carries out the library pages' requests on the real session by handing them to the services held
 * in m_s, reshaping arguments where a service expects another form. Playing is split into steps
 * that the caller puts in order: send a command, await readiness, then publish the song through
 * showPlaying. Whether a request is still wanted is for the caller to judge.
 */
#include "presentation/screens/library/app_library_detail_services.h"
#include "core/async/clock.h"
#include "data/services/commands/favorite_commands.h"
#include "data/services/commands/now_playing_commands.h"
#include "data/services/commands/playback_readiness_commands.h"
#include "data/models/playback/current_playlist_item.h"
#include "data/services/commands/queue_commands.h"
#include "data/services/device_api/collections_api.h"
#include "data/services/device_api/api_service.h"
#include "data/services/device_api/library_api.h"
#include "data/services/preferences/preferences_utils.h"
#include "data/services/session/current_device_source.h"
#include "providers/music_provider.h"

AppLibraryDetailServices::AppLibraryDetailServices(Services services, QObject* parent)
    : LibraryDetailServices(services.clock, parent), m_s(services) {
    // Signal is joined to signal, so pages listen to the base class alone and need not know the
    // favourite commands.
    connect(&m_s.favorites, &FavoriteCommands::collectChanged, this, &LibraryDetailServices::favoritesConfirmed);
}

bool AppLibraryDetailServices::isPrimaryControlAvailable() const { return m_s.play.isPrimaryControlAvailable(); }
QString AppLibraryDetailServices::connectionContext() const { return m_s.session.connectionHealthContext(); }
// Asked afresh on each call, like the two above, so no earlier connection's value is kept here.
QString AppLibraryDetailServices::coverBaseUrl() const { return m_s.library.transport().baseUrl(); }

QCoro::Task<std::optional<MusicModel>> AppLibraryDetailServices::currentTrack() {
    const auto item = co_await m_s.nowPlaying.getCurrentPlayingMusic(true);
    // A missing item becomes "no track" before the conversion, which needs an item to work on.
    if (!item) co_return std::nullopt;
    co_return item->toMusicModel();
}

// Not a coroutine: the service's own task is passed on for the caller to await. The page reads,
// commands and waits below do the same.
QCoro::Task<std::optional<MusicProgress>> AppLibraryDetailServices::musicProgress() { return m_s.nowPlaying.getMusicProgress(); }

QCoro::Task<ApiResult<CollectListResponse>> AppLibraryDetailServices::albumSongsPage(QString album, int page, int pageSize) {
    return m_s.collections.getAlbumMusicList(std::move(album), page, pageSize);
}

QCoro::Task<ApiResult<CollectListResponse>> AppLibraryDetailServices::favoriteSongsPage(QString name, int page, int pageSize) {
    // The page size is the fourth argument here, after a fixed third one, unlike in the album call
    // above.
    return m_s.collections.getCollectList(std::move(name), page, 1, pageSize);
}

// The only page read without a page size; the caller cannot choose how many songs a page holds.
QCoro::Task<ApiResult<CollectListResponse>> AppLibraryDetailServices::artistSongsPage(QString artist, int page) {
    return m_s.collections.getArtistMusicList(std::move(artist), page);
}

QCoro::Task<ApiResult<CollectListResponse>> AppLibraryDetailServices::artistFavoriteSongsPage(QString artist, int page,
                                                                                      int pageSize) {
    return m_s.collections.getRecentlyCollected(std::move(artist), page, pageSize);
}

QCoro::Task<ApiResult<CollectListResponse>> AppLibraryDetailServices::genreSongsPage(QString genreKey, int page, int pageSize) {
    return m_s.library.getGenreCategoryMusicList(std::move(genreKey), page, pageSize);
}

std::optional<QString> AppLibraryDetailServices::storedDeviceSn() { return m_s.preferences.getDeviceSn(); }
void AppLibraryDetailServices::savePlayType(const QString& type) { m_s.preferences.savePlayType(type); }

QCoro::Task<Outcome<>> AppLibraryDetailServices::playMusicAll(QString listName, QString listKind, MusicModel song) {
    PlayMusicAllOptions options;
    // A song without a track id is sent as track 0, here and in queueSong and playSong.
    options.trackId = int(song.trackId.value_or(0));
    return m_s.play.sendPlayMusicAllViaWebSocket(std::move(listName), std::move(listKind), song.path, options);
}

QCoro::Task<Outcome<>> AppLibraryDetailServices::queueSong(MusicModel song) {
    return m_s.queue.addSingleMusicToPlaylistViaWebSocket(song.displayTitle(), song.path, int(song.trackId.value_or(0)));
}

// The album page does not take this outcome as proof that the song plays; it awaits
// waitForPlayback next.
QCoro::Task<Outcome<>> AppLibraryDetailServices::playSong(MusicModel song) {
    PlayMusicViaWebSocketOptions options;
    options.trackId = int(song.trackId.value_or(0));
    return m_s.play.playMusicViaWebSocket(song.displayTitle(), song.path, options);
}

QCoro::Task<Outcome<>> AppLibraryDetailServices::playContext(QString name, QString type, QString requestId,
                                                             PlayMusicContextOptions options) {
    return m_s.play.playMusicContextViaHttp(std::move(name), std::move(type), std::move(requestId), std::move(options));
}

// The album page passes its own check of page, request and connection as stillWanted, and the
// larger of its loaded and given song counts as minimumCount.
QCoro::Task<Outcome<>> AppLibraryDetailServices::waitForAlbumQueue(QString album, std::function<bool()> stillWanted,
                                                                   QList<MusicModel> songs, int minimumCount) {
    return m_s.readiness.waitForAlbumPlaybackQueueReady(std::move(album), std::move(stillWanted), std::move(songs),
                                                        minimumCount);
}

// The path has to match the way the song was started: the album page gives the stripped path for
// play-all and the song's own path for a single row.
QCoro::Task<Outcome<>> AppLibraryDetailServices::waitForPlayback(QString path, QString title, int trackId) {
    return m_s.readiness.waitForLocalPlaybackReady(std::move(path), std::move(title), trackId);
}

// Takes no mode, because the readiness service sets it. The mode shown in the app changes
// separately, through showPlayMode, after this has succeeded.
QCoro::Task<Outcome<>> AppLibraryDetailServices::shuffleWhenPlaying(QString path, QString title, int trackId) {
    return m_s.readiness.setPlayModeWhenPlaybackReady(std::move(path), std::move(title), trackId);
}

// Call this only after waitForPlayback has succeeded, or the app names a song the player never
// started. The song is set first, so the playing state is not raised while the previous song is
// still current.
void AppLibraryDetailServices::showPlaying(const MusicModel& song) {
    m_s.music.setCurrentPlayingMusic(song);
    m_s.music.setPlayingState(true);
}

void AppLibraryDetailServices::showPlayMode(int mode) { m_s.music.setPlayMode(mode); }
#include "moc_app_library_detail_services.cpp"
