/*
 * Gives the album, artist and genre pages a set of answers that hold with no player present. Cover
 * addresses and time are really worked out, from the virtual coverBaseUrl() and the injected
 * clock. The page reads, plays and waits are coroutines that finish without suspending: reads end
 * in a failure or nothing, commands in NotConnected. A subclass overrides the ones it can serve,
 * and callers handle both through the same result types.
 */
#include "presentation/screens/library/library_detail_services.h"
#include "core/async/clock.h"
#include "data/services/device_api/music_cover_url_builder.h"
#include "my_app.h"

LibraryDetailServices* LibraryDetailServices::create(QQmlEngine*, QJSEngine*) {
    return MyApp::forQml(&MyApp::libraryDetailServices);
}

// coverBaseUrl() is virtual, so a subclass's player address is used here without overriding this
// method. When the builder yields no address the result is an empty string, not an error.
QString LibraryDetailServices::coverUrl(const QString& coverArt) const {
    return MusicCoverUrlBuilder::build(coverArt, coverBaseUrl()).value_or(QString());
}

qint64 LibraryDetailServices::wallMicros() const { return m_clock.uniqueWallMicros(); }
qint64 LibraryDetailServices::nowMs() const { return m_clock.nowMs(); }
QCoro::Task<> LibraryDetailServices::sleep(qint64 ms) { return m_clock.sleep(ms); }
QCoro::Task<std::optional<MusicModel>> LibraryDetailServices::currentTrack() { co_return std::nullopt; }
QCoro::Task<std::optional<MusicProgress>> LibraryDetailServices::musicProgress() { co_return std::nullopt; }

namespace {
// A failure rather than a successful empty page, so callers can tell "could not be read" from "has
// no songs".
ApiResult<CollectListResponse> noList() {
    return ApiResult<CollectListResponse>::failure(ApiError::make(ApiError::Kind::Other, {}));
}
}  // namespace

QCoro::Task<ApiResult<CollectListResponse>> LibraryDetailServices::albumSongsPage(QString, int, int) { co_return noList(); }
QCoro::Task<ApiResult<CollectListResponse>> LibraryDetailServices::favoriteSongsPage(QString, int, int) { co_return noList(); }
QCoro::Task<ApiResult<CollectListResponse>> LibraryDetailServices::artistSongsPage(QString, int) { co_return noList(); }
QCoro::Task<ApiResult<CollectListResponse>> LibraryDetailServices::artistFavoriteSongsPage(QString, int, int) {
    co_return noList();
}
QCoro::Task<ApiResult<CollectListResponse>> LibraryDetailServices::genreSongsPage(QString, int, int) { co_return noList(); }

QCoro::Task<Outcome<>> LibraryDetailServices::playMusicAll(QString, QString, MusicModel) {
    co_return Outcome<>::failure(OutcomeKind::NotConnected);
}
QCoro::Task<Outcome<>> LibraryDetailServices::queueSong(MusicModel) { co_return Outcome<>::failure(OutcomeKind::NotConnected); }
QCoro::Task<Outcome<>> LibraryDetailServices::playSong(MusicModel) { co_return Outcome<>::failure(OutcomeKind::NotConnected); }
QCoro::Task<Outcome<>> LibraryDetailServices::playContext(QString, QString, QString, PlayMusicContextOptions) {
    co_return Outcome<>::failure(OutcomeKind::NotConnected);
}
// Answers at once: no time limit runs and stillWanted is not called, so a caller can't count on
// the callback having been consulted.
QCoro::Task<Outcome<>> LibraryDetailServices::waitForAlbumQueue(QString, std::function<bool()>, QList<MusicModel>, int) {
    co_return Outcome<>::failure(OutcomeKind::NotConnected);
}
QCoro::Task<Outcome<>> LibraryDetailServices::waitForPlayback(QString, QString, int) {
    co_return Outcome<>::failure(OutcomeKind::NotConnected);
}
QCoro::Task<Outcome<>> LibraryDetailServices::shuffleWhenPlaying(QString, QString, int) {
    co_return Outcome<>::failure(OutcomeKind::NotConnected);
}
#include "moc_library_detail_services.cpp"
