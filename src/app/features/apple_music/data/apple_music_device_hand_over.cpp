#include "features/apple_music/data/apple_music_device_hand_over.h"
#include "features/apple_music/data/apple_music_device_control.h"

AppleMusicTrackItem AppleMusicDeviceHandOver::trackOf(const AppleMusicQueueTrack& q) {
    AppleMusicTrackItem t;
    t.id = q.id;
    t.type = q.type;
    t.title = q.title;
    t.subtitle = q.subtitle;
    t.artistName = q.artistName;
    t.albumName = q.albumName;
    t.artworkUrl = q.artworkUrl;
    t.targetUrl = q.targetUrl;
    t.durationText = q.durationText;
    t.durationMs = q.durationMs;
    t.playableSongId = q.playableSongId;
    t.playabilityKnown = q.playabilityKnown;
    t.hasPlayParameters = q.hasPlayParameters;
    t.isPlayable = q.isPlayable;
    return t;
}

AppleMusicQueueTrack AppleMusicDeviceHandOver::queueTrackOf(const AppleMusicTrackItem& t) {
    const QString artist = t.artistName.trimmed().isEmpty() ? t.subtitle.trimmed() : t.artistName.trimmed();
    return AppleMusicQueueTrack{.id = t.id, .type = t.type, .title = t.title, .subtitle = t.subtitle,
                                .artistName = artist, .albumName = t.albumName, .artworkUrl = t.artworkUrl,
                                .targetUrl = t.targetUrl, .durationText = t.durationText, .durationMs = t.durationMs,
                                .playableSongId = t.playableSongId, .playabilityKnown = t.playabilityKnown,
                                .hasPlayParameters = t.hasPlayParameters, .isPlayable = t.isPlayable};
}

AppleMusicQueueTrack AppleMusicDeviceHandOver::queueTrackOf(const AppleMusicItem& s, const QString& artist) {
    return AppleMusicQueueTrack{.id = s.id, .type = s.type, .title = s.title, .subtitle = s.subtitle,
                                .artistName = artist.trimmed(), .albumName = s.title, .artworkUrl = s.artworkUrl,
                                .targetUrl = s.url, .playableSongId = s.playableSongId,
                                .playabilityKnown = s.playabilityKnown, .hasPlayParameters = s.hasPlayParameters,
                                .isPlayable = s.isPlayable};
}

QCoro::Task<Outcome<AppleMusicLoginStatus>> AppleMusicDeviceHandOver::checkLogin() {
    using S = AppleMusicDeviceControlService::LoginStatus;
    const auto reply = co_await m_control.login(kLoginCheckMs);
    switch (AppleMusicDeviceControlService::resolveDeviceLoginStatus(reply)) {
    case S::loggedIn: co_return AppleMusicLoginStatus::LoggedIn;
    case S::loggedOut: co_return AppleMusicLoginStatus::LoggedOut;
    case S::timeout: co_return AppleMusicLoginStatus::Timeout;
    case S::unknown: break;
    }
    co_return AppleMusicLoginStatus::Unknown;
}

QString AppleMusicDeviceHandOver::nextRequestId() { return m_control.nextRequestId(); }

QCoro::Task<Outcome<QJsonObject>> AppleMusicDeviceHandOver::playPlaylistFromTracks(QList<AppleMusicQueueTrack> tracks,
                                                                                  QString source, int startIndex,
                                                                                  QString requestId) {
    QList<AppleMusicTrackItem> items;
    for (const auto& t : tracks) items.append(trackOf(t));
    AppleMusicDeviceControlService::ListPlay how;
    how.source = source;
    how.startIndex = startIndex;
    how.requestId = requestId;
    const auto reply = co_await m_control.playPlaylistFromTracks(items, how);
    if (!reply) co_return Outcome<QJsonObject>::failure(OutcomeKind::Failed, QString());
    co_return *reply;
}
