#include "features/apple_music/data/apple_music_queue_hand_over.h"
#include "data/services/streaming/streaming_unavailable.h"
#include <QDateTime>

QVariantMap AppleMusicQueueTrack::recordWith(QVariantMap shown) const {
    const AppleMusicQueueTrack& t = *this;
    shown.insert(QStringLiteral("track"),
                 QVariantMap{{"id", t.id},
                             {"type", t.type},
                             {"title", t.title},
                             {"subtitle", t.subtitle},
                             {"artistName", t.artistName},
                             {"albumName", t.albumName},
                             {"artworkUrl", t.artworkUrl},
                             {"targetUrl", t.targetUrl},
                             {"durationText", t.durationText},
                             {"durationMs", t.durationMs},
                             {"playableSongId", t.playableSongId},
                             {"playabilityKnown", t.playabilityKnown},
                             {"hasPlayParameters", t.hasPlayParameters},
                             {"isPlayable", t.isPlayable}});
    return shown;
}

std::optional<AppleMusicQueueTrack> AppleMusicQueueTrack::ofRecord(const QVariantMap& record) {
    const QVariant value = record.value(QStringLiteral("track"));
    if (!value.isValid()) return std::nullopt;
    const QVariantMap m = value.toMap();
    const auto text = [&](const char* key) { return m.value(QLatin1String(key)).toString(); };
    const auto flag = [&](const char* key) { return m.value(QLatin1String(key)).toBool(); };
    return AppleMusicQueueTrack{.id = text("id"), .type = text("type"), .title = text("title"), .subtitle = text("subtitle"),
                                .artistName = text("artistName"), .albumName = text("albumName"),
                                .artworkUrl = text("artworkUrl"), .targetUrl = text("targetUrl"),
                                .durationText = text("durationText"), .durationMs = m.value(u"durationMs"_qs).toLongLong(),
                                .playableSongId = text("playableSongId"), .playabilityKnown = flag("playabilityKnown"),
                                .hasPlayParameters = flag("hasPlayParameters"), .isPlayable = flag("isPlayable")};
}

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
