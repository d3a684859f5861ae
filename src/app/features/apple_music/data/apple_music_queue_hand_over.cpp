#include "features/apple_music/data/apple_music_queue_hand_over.h"
#include "data/services/streaming/streaming_unavailable.h"

QCoro::Task<Outcome<AppleMusicLoginStatus>> AppleMusicQueueHandOver::checkLogin() {
    co_return StreamingUnavailable::failure();
}

// The stand-in's ids reach no player (it answers "not available"), so a count tells them apart.
QString AppleMusicQueueHandOver::nextRequestId() { return QStringLiteral("am-%1").arg(++m_requests); }

QCoro::Task<Outcome<QJsonObject>> AppleMusicQueueHandOver::playPlaylistFromTracks(QList<AppleMusicQueueTrack>,
                                                                                 QString, int, QString) {
    co_return StreamingUnavailable::failure();
}
