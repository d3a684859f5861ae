/*
 * Answers the now-playing page's quality questions by delegating: ownership and identity go to the
 * track identity rules, badges to the badge policy, and the current key to the client. The badge
 * and qualityNeedsAsking resolve the same label and format, so a track whose own words name a
 * badge needs no request.
 */
#include "features/qq_music/data/qq_music_quality.h"
#include "features/qq_music/domain/qq_music_track_identity.h"
#include "features/qq_music/data/qq_music_client.h"
#include "features/qq_music/domain/qq_music_quality_badge_policy.h"
#include <QJsonArray>
#include <QJsonObject>

namespace {
QString qqTrimmed(const std::optional<QString>& s) { return s.value_or(QString()).trimmed(); }
}  // namespace

bool QqMusicQuality::isOwnTrack(const ThirdPartyMusicInfo& track) const { return QqMusicTrackIdentity::ownsTrack(track); }

std::optional<StreamingQualityBadge> QqMusicQuality::badge(const ThirdPartyMusicInfo& track, const QString& word,
                                                           const QString& askedQuality) const {
    using P = QqMusicQualityBadgePolicy;
    const auto type =
        P::resolve({askedQuality, track.qualityLabel.value_or(QString()), track.format.value_or(QString()), word});
    // No recognised type among the four texts means no badge at all, not a default one.
    if (!type) return std::nullopt;
    return StreamingQualityBadge{P::name(*type), P::label(*type)};
}

bool QqMusicQuality::qualityNeedsAsking(const ThirdPartyMusicInfo& track) const {
    return !QqMusicQualityBadgePolicy::resolve({track.qualityLabel.value_or(QString()), track.format.value_or(QString())});
}

QString QqMusicQuality::currentSongIdentity(const ThirdPartyMusicInfo& track) const { return trackIdentity(track); }

QString QqMusicQuality::trackIdentity(const ThirdPartyMusicInfo& track) {
    // An identity or path that is blank after trimming counts as missing, so the next source is
    // tried.
    const QString own = qqTrimmed(QqMusicTrackIdentity::songIdentity(track));
    if (!own.isEmpty()) return own;
    const QString path = qqTrimmed(track.songPath);
    if (!path.isEmpty()) return path;
    QString artist = track.artist.value_or(QString());
    // An empty artist falls back to the album artist just as an absent one does; with neither, the
    // title "Song" gives "Song|".
    if (artist.isEmpty()) artist = track.albumArtist.value_or(QString());
    return track.title.value_or(QStringLiteral("未知歌曲")) + u'|' + artist;
}

QCoro::Task<Outcome<QString>> QqMusicQuality::currentSongQuality() {
    const QqMusicClient::QualityResult state = co_await m_client.getPlaybackQuality(true);
    // Every client error becomes Refused, with only its message carried over.
    if (!state.ok()) co_return Failure{OutcomeKind::Refused, state.error().message};
    const QString key = state->currentQualityKey;
    co_return key;
}
