/*
 * Answers the library page's reads and commands for a player that isn't there, and keeps the one
 * piece of real state, a song cache by device serial. The remote calls are coroutines that finish
 * without suspending, with a failure, an empty success or NotConnected, and subclasses override
 * them. The cache and its stamps use the injected clock, the same one that createTimer draws on.
 */
#include "presentation/screens/library/library_page_services.h"
#include "core/async/clock.h"
#include "data/services/device_api/music_cover_url_builder.h"
#include "my_app.h"

LibraryPageServices* LibraryPageServices::create(QQmlEngine*, QJSEngine*) {
    return MyApp::forQml(&MyApp::libraryPageServices);
}

std::unique_ptr<ClockTimer> LibraryPageServices::createTimer(QObject* parent) { return m_clock.createTimer(parent); }

QString LibraryPageServices::coverUrl(const QString& coverArt) const {
    return MusicCoverUrlBuilder::build(coverArt, coverBaseUrl()).value_or(QString());
}

// The call succeeds but the response inside it is a failure, so checking ok() alone is not enough;
// the overview controller also tests the response's code.
QCoro::Task<ApiResult<MusicLibraryOverviewResponse>> LibraryPageServices::libraryOverview() {
    co_return ApiResult<MusicLibraryOverviewResponse>::success(MusicLibraryOverviewResponse::failure());
}

// No first song is a valid answer, not an error: a load can still succeed with it, and playLibrary
// then opens the songs tab instead of playing.
QCoro::Task<ApiResult<std::optional<MusicModel>>> LibraryPageServices::libraryFirstSong(QString) {
    co_return ApiResult<std::optional<MusicModel>>::success(std::nullopt);
}

QCoro::Task<Outcome<>> LibraryPageServices::playLibraryFrom(MusicModel) {
    co_return Outcome<>::failure(OutcomeKind::NotConnected);
}

QCoro::Task<ApiResult<MusicResponse>> LibraryPageServices::musicListPage(int, int, QString, QString, CancelToken) {
    co_return ApiResult<MusicResponse>::success(MusicResponse::defaultValue());
}

QCoro::Task<Outcome<>> LibraryPageServices::playSong(MusicModel) { co_return Outcome<>::failure(OutcomeKind::NotConnected); }

// An empty list may mean no entry or an entry stored with no songs; cachedSongsStoredAtMs tells
// them apart.
QList<MusicModel> LibraryPageServices::cachedSongs(const QString& deviceSn) const {
    const auto entry = m_cachedSongs.get(deviceSn);
    return entry ? entry->songs : QList<MusicModel>();
}

// A blank serial is refused. Trimming serves that test only: the key is stored as given, so
// readers must pass the same string. Of 350 songs the first 200 are kept.
void LibraryPageServices::setCachedSongs(const QString& deviceSn, const QList<MusicModel>& songs) {
    if (deviceSn.trimmed().isEmpty()) return;
    m_cachedSongs.put(deviceSn, {songs.mid(0, kCachedSongs),
                                 m_clock.nowMs()});
}

// The stamp comes from the clock's nowMs(), so an age must be measured against that clock, not the
// calendar. Asking also counts as a use of the entry, which affects which device is dropped first.
std::optional<qint64> LibraryPageServices::cachedSongsStoredAtMs(const QString& deviceSn) const {
    const auto entry = m_cachedSongs.get(deviceSn);
    return entry ? entry->storedAtMs : std::nullopt;
}

QCoro::Task<ApiResult<QList<DeviceAudioFormatCategory>>> LibraryPageServices::audioFormatCategories() {
    co_return ApiResult<QList<DeviceAudioFormatCategory>>::failure(ApiError::make(ApiError::Kind::Other, {}));
}

// None means unknown, which callers must keep apart from a definite false.
QCoro::Task<std::optional<bool>> LibraryPageServices::categoryPagingSupported() { co_return std::nullopt; }

QCoro::Task<ApiResult<AlbumListResponse>> LibraryPageServices::albumPage(int, int, bool, CancelToken) {
    co_return ApiResult<AlbumListResponse>::failure(ApiError::make(ApiError::Kind::Other, {}));
}

QCoro::Task<ApiResult<ArtistListResponse>> LibraryPageServices::artistPage(int, int, bool, CancelToken) {
    co_return ApiResult<ArtistListResponse>::failure(ApiError::make(ApiError::Kind::Other, {}));
}

// Success and cancellation give an empty key, which callers read as "no toast". Only Refused
// points to the connection; the other kinds, NotConnected included, give the general play failure.
QString LibraryPageServices::playSongFailureKey(const Outcome<>& played) {
    if (played || played.kind() == OutcomeKind::Cancelled) return {};
    return played.kind() == OutcomeKind::Refused ? QStringLiteral("addFailedCheckConnection")
                                                 : QStringLiteral("playFailed");
}

QCoro::Task<ApiResult<AlbumListResponse>> LibraryPageServices::albumLetterPage(int, int, QString, CancelToken) {
    co_return ApiResult<AlbumListResponse>::failure(ApiError::make(ApiError::Kind::Other, {}));
}

QCoro::Task<ApiResult<ArtistListResponse>> LibraryPageServices::artistLetterPage(int, int, QString, CancelToken) {
    co_return ApiResult<ArtistListResponse>::failure(ApiError::make(ApiError::Kind::Other, {}));
}

QCoro::Task<ApiResult<GenreCategoryList>> LibraryPageServices::genreCategories() {
    co_return ApiResult<GenreCategoryList>::failure(ApiError::make(ApiError::Kind::Other, {}));
}

QCoro::Task<ApiResult<SingerPhotoResponse>> LibraryPageServices::singerPhotos(QList<QPair<QString, QString>>,
                                                                              CancelToken) {
    co_return ApiResult<SingerPhotoResponse>::failure(ApiError::make(ApiError::Kind::Other, {}));
}

QCoro::Task<Outcome<>> LibraryPageServices::followArtist(QString, bool) {
    co_return Outcome<>::failure(OutcomeKind::NotConnected);
}

// Fails at once without waiting for the song, which performPlay reports as a failed mode switch.
QCoro::Task<Outcome<>> LibraryPageServices::shuffleWhenPlaying(QString, QString, int) {
    co_return Outcome<>::failure(OutcomeKind::NotConnected);
}

QCoro::Task<Outcome<>> LibraryPageServices::favoriteAlbum(QString, QString, bool) {
    co_return Outcome<>::failure(OutcomeKind::NotConnected);
}
#include "moc_library_page_services.cpp"
