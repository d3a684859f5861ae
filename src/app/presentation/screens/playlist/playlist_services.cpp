#include "presentation/screens/playlist/playlist_services.h"
#include "my_app.h"

PlaylistServices* PlaylistServices::create(QQmlEngine*, QJSEngine*) { return MyApp::forQml(&MyApp::playlistServices); }

namespace {
ApiError playlistNoDevice() {
    ApiError e;
    e.kind = ApiError::Kind::EndpointUnavailable;
    e.message = QStringLiteral("no device");
    return e;
}
Outcome<> playlistNotConnected() { return Outcome<>::failure(OutcomeKind::NotConnected); }
}  // namespace

QCoro::Task<ApiResult<PlaylistResponse>> PlaylistServices::playlists() {
    co_return ApiResult<PlaylistResponse>::failure(playlistNoDevice());
}
QCoro::Task<ApiResult<CollectListResponse>> PlaylistServices::playlistPage(QString, QString, int) {
    co_return ApiResult<CollectListResponse>::failure(playlistNoDevice());
}
QCoro::Task<Outcome<>> PlaylistServices::updatePlaylist(QString, QString, QString, QString) { co_return playlistNotConnected(); }
QCoro::Task<Outcome<>> PlaylistServices::playPlaylistFrom(QString, QString) { co_return playlistNotConnected(); }
QCoro::Task<Outcome<>> PlaylistServices::playSong(QString, QString, int) { co_return playlistNotConnected(); }
QCoro::Task<Outcome<>> PlaylistServices::waitForPlayback(QString, QString, int) { co_return playlistNotConnected(); }
QCoro::Task<Outcome<>> PlaylistServices::shuffleWhenReady(QString, QString, int) { co_return playlistNotConnected(); }
QCoro::Task<Outcome<>> PlaylistServices::addToQueue(QString, QString, int) { co_return playlistNotConnected(); }
QCoro::Task<Outcome<>> PlaylistServices::removeFromPlaylist(QString, int) { co_return playlistNotConnected(); }
QCoro::Task<Outcome<>> PlaylistServices::collectSong(bool, QString, QString, std::optional<qint64>, std::optional<qint64>) {
    co_return playlistNotConnected();
}
#include "moc_playlist_services.cpp"
