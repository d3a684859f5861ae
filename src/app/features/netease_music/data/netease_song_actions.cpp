/*
 * Base answers for the song actions: the sheet, artist and album calls each give a failure without
 * reading their arguments.
 */
#include "features/netease_music/data/netease_song_actions.h"
#include "data/services/streaming/streaming_unavailable.h"

QCoro::Task<Outcome<StreamingSongSheetAnswer>> NetEaseSongActions::showSongSheet(StreamingSongSheetRequest) {
    co_return StreamingUnavailable::failure();
}

QCoro::Task<Outcome<QString>> NetEaseSongActions::showSongActionSheet(StreamingSongSheetRequest request) {
    // The call is virtual, so a subclass that overrides showSongSheet serves this one too; only
    // the favourite state is dropped.
    const Outcome<StreamingSongSheetAnswer> answer = co_await showSongSheet(std::move(request));
    if (!answer.ok()) co_return answer.failure();
    co_return QString(answer->chosen);
}
QCoro::Task<Outcome<>> NetEaseSongActions::openArtist(NetEaseQueueCard) { co_return StreamingUnavailable::failure(); }
QCoro::Task<Outcome<>> NetEaseSongActions::openAlbum(NetEaseQueueCard) { co_return StreamingUnavailable::failure(); }
