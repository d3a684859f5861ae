#include "features/netease_music/data/netease_song_actions.h"
#include "data/services/streaming/streaming_unavailable.h"

QCoro::Task<Outcome<QString>> NetEaseSongActions::showSongActionSheet(StreamingSongSheetRequest) {
    co_return StreamingUnavailable::failure();
}
QCoro::Task<Outcome<>> NetEaseSongActions::openArtist(NetEaseQueueCard) { co_return StreamingUnavailable::failure(); }
QCoro::Task<Outcome<>> NetEaseSongActions::openAlbum(NetEaseQueueCard) { co_return StreamingUnavailable::failure(); }
