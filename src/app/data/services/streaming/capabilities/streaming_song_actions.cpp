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
