#include "data/services/streaming/capabilities/streaming_song_actions.h"
#include "data/services/streaming/streaming_unavailable.h"

QCoro::Task<Outcome<StreamingSongActionStep>> StreamingSongActions::openRecentSong(QPointer<QObject>, StreamingRecentSong) {
    co_return StreamingUnavailable::failure();
}

QCoro::Task<Outcome<StreamingSongActionStep>> StreamingSongActions::chooseRecentEntry(QPointer<QObject>, StreamingRecentSong,
                                                                                      QString) {
    co_return StreamingUnavailable::failure();
}

QCoro::Task<Outcome<bool>> StreamingSongActions::setPlayingSongFavorite(QString, bool) {
    co_return StreamingUnavailable::failure();
}

StreamingSongSheetRequest StreamingSongActions::songSheetRequest(const StreamingRow& row, StreamingSongSheetPlace place) const {
    StreamingSongSheetRequest request;
    request.songId = row.id.trimmed();
    request.title = row.title;
    request.artist = row.subtitle.trimmed();
    request.artwork = row.cover.trimmed();
    request.isFavorite = row.favourite;
    request.showFavoriteAction = place.offersFavourite;
    request.offersArtist = !request.artist.isEmpty();
    request.offersRemove = place.offersRemove;
    return request;
}

QCoro::Task<Outcome<StreamingSongSheetAnswer>> StreamingSongActions::openSongSheet(QPointer<QObject>, StreamingRow,
                                                                                   StreamingSongSheetPlace) {
    co_return StreamingUnavailable::failure();
}
