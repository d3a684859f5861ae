#include "features/kugou_music/data/kugou_song_actions.h"
#include "data/services/streaming/streaming_unavailable.h"

QCoro::Task<Outcome<QString>> KugouSongActions::showSongActionSheet(StreamingSongSheetRequest) {
    co_return StreamingUnavailable::failure();
}
QCoro::Task<Outcome<StreamingSongSheetAnswer>> KugouSongActions::showSongSheet(StreamingSongSheetRequest request) {
    const Outcome<QString> chosen = co_await showSongActionSheet(std::move(request));
    if (!chosen.ok()) co_return chosen.failure();
    co_return StreamingSongSheetAnswer{.chosen = chosen.value()};
}
QCoro::Task<Outcome<>> KugouSongActions::openSinger(QString, QString, QString) { co_return StreamingUnavailable::failure(); }
QCoro::Task<Outcome<>> KugouSongActions::openAlbum(QString, QString, QString, QString) {
    co_return StreamingUnavailable::failure();
}
