#include "features/kugou_music/data/kugou_queue_hand_over.h"
#include "data/services/streaming/streaming_unavailable.h"

QCoro::Task<Outcome<>> KugouQueueHandOver::playTrackList(QList<KugouQueueTrack>, int, KugouQueueOrigin,
                                                         KugouQueueTrack, QString, QString) {
    co_return StreamingUnavailable::failure();
}
