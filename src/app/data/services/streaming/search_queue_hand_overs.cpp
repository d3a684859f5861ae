/*
 * Gives the queue hand-over interfaces their default behaviour: playback, song sheet, page and
 * login calls end in an Unsupported failure without reading their arguments. The methods are
 * virtual, so a subclass replaces them one by one and keeps this answer for the rest. Only the
 * request id does real work, using a counter held in its object.
 */
#include "data/services/streaming/search_queue_hand_overs.h"
#include <QDateTime>

namespace {
Failure notAvailable() { return Failure{OutcomeKind::Unsupported, QStringLiteral("not available")}; }
}  // namespace

QCoro::Task<Outcome<>> NetEaseQueueHandOver::playListFromCards(QList<NetEaseQueueCard>, int, bool) {
    co_return notAvailable();
}

QCoro::Task<Outcome<>> KugouQueueHandOver::playTrackList(QList<KugouQueueTrack>, int, KugouQueueOrigin,
                                                         KugouQueueTrack, QString, QString) {
    co_return notAvailable();
}

QCoro::Task<Outcome<QJsonObject>> QqMusicQueueHandOver::playPlaylist(QList<QJsonObject>, int) {
    co_return notAvailable();
}

QCoro::Task<Outcome<QqMusicSongSheetChoice>> QqMusicQueueHandOver::showSongActionSheet(QJsonObject) {
    co_return notAvailable();
}

QCoro::Task<Outcome<>> QqMusicQueueHandOver::openAlbum(QJsonObject) { co_return notAvailable(); }
QCoro::Task<Outcome<>> QqMusicQueueHandOver::openArtist(QJsonObject) { co_return notAvailable(); }

// Fails instead of returning LoggedOut or Unknown, so an unavailable check is not taken for a
// sign-in state.
QCoro::Task<Outcome<AppleMusicLoginStatus>> AppleMusicQueueHandOver::checkLogin() { co_return notAvailable(); }

// The clock gives milliseconds, so the scaled number always ends in 000 and the counter tells
// apart ids made within one millisecond: at 1700000000123 a new object gives
// am-1700000000123000-1, then am-1700000000123000-2.
QString AppleMusicQueueHandOver::nextRequestId() {
    return QStringLiteral("am-%1-%2").arg(QDateTime::currentMSecsSinceEpoch() * 1000).arg(++m_requests);
}

QCoro::Task<Outcome<QJsonObject>> AppleMusicQueueHandOver::playPlaylistFromTracks(QList<AppleMusicQueueTrack>,
                                                                                 QString, int, QString) {
    co_return notAvailable();
}
