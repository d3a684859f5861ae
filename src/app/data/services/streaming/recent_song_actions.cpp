/*
 * Ends every song action defined here, for Apple Music, NetEase and Kugou alike, with one and the
 * same failure. No argument is read and no state is touched, so the calls need no particular
 * order. Each body is a coroutine whose co_return turns the Failure into the Outcome its signature
 * names, so a caller sees it on awaiting the task.
 */
#include "data/services/streaming/recent_song_actions.h"

namespace {
// Unsupported is not among the kinds StreamingPlatformClient::mayRetry accepts, so this answer
// counts as final.
Failure notAvailable() { return Failure{OutcomeKind::Unsupported, QStringLiteral("not available")}; }
}  // namespace

QCoro::Task<Outcome<>> AppleMusicSongActions::login() { co_return notAvailable(); }
// The failure is not the same as an outcome holding false: callers must check for success before
// reading the bool.
QCoro::Task<Outcome<bool>> AppleMusicSongActions::addSongToLibrary(QString) { co_return notAvailable(); }
QCoro::Task<Outcome<QString>> AppleMusicSongActions::pickLibraryPlaylist(QString, QString, QString) {
    co_return notAvailable();
}
QCoro::Task<Outcome<bool>> AppleMusicSongActions::addSongsToLibraryPlaylist(QString, QStringList) {
    co_return notAvailable();
}
QCoro::Task<Outcome<QJsonObject>> AppleMusicSongActions::addToCurrentPlaylistFromTrack(AppleMusicQueueTrack) {
    co_return notAvailable();
}
QCoro::Task<Outcome<QList<QJsonObject>>> AppleMusicSongActions::searchCatalogAlbums(QString, int) {
    co_return notAvailable();
}
QCoro::Task<Outcome<>> AppleMusicSongActions::openArtist(QJsonObject) { co_return notAvailable(); }
QCoro::Task<Outcome<>> AppleMusicSongActions::openAlbum(QJsonObject) { co_return notAvailable(); }

QCoro::Task<Outcome<QString>> NetEaseSongActions::showSongActionSheet(StreamingSongSheetRequest) {
    co_return notAvailable();
}
QCoro::Task<Outcome<>> NetEaseSongActions::openArtist(NetEaseQueueCard) { co_return notAvailable(); }
QCoro::Task<Outcome<>> NetEaseSongActions::openAlbum(NetEaseQueueCard) { co_return notAvailable(); }

QCoro::Task<Outcome<QString>> KugouSongActions::showSongActionSheet(StreamingSongSheetRequest) {
    co_return notAvailable();
}
QCoro::Task<Outcome<>> KugouSongActions::openSinger(QString, QString, QString) { co_return notAvailable(); }
QCoro::Task<Outcome<>> KugouSongActions::openAlbum(QString, QString, QString, QString) { co_return notAvailable(); }
