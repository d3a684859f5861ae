#include "features/apple_music/data/apple_music_queue_hand_over.h"
#include "data/services/streaming/streaming_unavailable.h"
#include <QDateTime>

QCoro::Task<Outcome<AppleMusicLoginStatus>> AppleMusicQueueHandOver::checkLogin() {
    co_return StreamingUnavailable::failure();
}

QString AppleMusicQueueHandOver::nextRequestId() {
    return QStringLiteral("am-%1-%2").arg(QDateTime::currentMSecsSinceEpoch() * 1000).arg(++m_requests);
}

QCoro::Task<Outcome<QJsonObject>> AppleMusicQueueHandOver::playPlaylistFromTracks(QList<AppleMusicQueueTrack>,
                                                                                 QString, int, QString) {
    co_return StreamingUnavailable::failure();
}
