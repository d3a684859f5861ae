/*
 * The base answers for both plays: a failure straight away, with the cards, start index and flag
 * left unread.
 */
#include "features/netease_music/data/netease_queue_hand_over.h"
#include "data/services/streaming/streaming_unavailable.h"

QCoro::Task<Outcome<>> NetEaseQueueHandOver::playListFromCards(QList<NetEaseQueueCard>, int, bool) {
    co_return StreamingUnavailable::failure();
}

QCoro::Task<Outcome<>> NetEaseQueueHandOver::playSingleFromCard(NetEaseQueueCard) {
    co_return StreamingUnavailable::failure();
}
