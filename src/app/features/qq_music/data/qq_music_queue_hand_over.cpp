/*
 * Supplies the default answers for the hand-over interface: each operation finishes with the
 * unavailable failure and ignores its arguments, so a subclass has to override the ones it can
 * serve.
 */
#include "features/qq_music/data/qq_music_queue_hand_over.h"
#include "data/services/streaming/streaming_unavailable.h"

QCoro::Task<Outcome<QJsonObject>> QqMusicQueueHandOver::playPlaylist(QList<QJsonObject>, int) {
    co_return StreamingUnavailable::failure();
}

QCoro::Task<Outcome<QqMusicSongSheetChoice>> QqMusicQueueHandOver::showSongActionSheet(QJsonObject) {
    co_return StreamingUnavailable::failure();
}

QCoro::Task<Outcome<>> QqMusicQueueHandOver::openAlbum(QJsonObject) { co_return StreamingUnavailable::failure(); }
QCoro::Task<Outcome<>> QqMusicQueueHandOver::openArtist(QJsonObject) { co_return StreamingUnavailable::failure(); }
