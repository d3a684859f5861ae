#include "features/apple_music/domain/apple_music_playback_staging.h"
#include "features/apple_music/domain/apple_music_track_identity.h"
#include "core/log/log_categories.h"
#include "data/models/library/music_model.h"
#include "domain/playback/playback_rules.h"
#include "domain/playback/playback_text_rules.h"

using R = PlaybackTextRules;

namespace {
const QString kApplePathPrefix = QStringLiteral("external_com.vessany.vsnapplemusic:");

std::optional<QString> appleTrimmedOrNone(const std::optional<QString>& text) { return R::trimmedOrNone(text); }

QString appleFrameText(const QJsonObject& frame, const char* key) {
    const QJsonValue v = frame.value(QLatin1String(key));
    if (v.isString()) return v.toString().trimmed();
    if (v.isDouble()) return QString::number(v.toDouble(), 'g', 17);
    return {};
}

qint64 appleFrameMs(const QJsonObject& frame, const char* key) {
    const QJsonValue v = frame.value(QLatin1String(key));
    if (v.isDouble()) return qint64(v.toDouble());
    if (v.isString()) {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok, 10);
        return ok ? n : 0;
    }
    return 0;
}

enum class AppleState { preparing, playing, paused, stopped, failed, unknown };

AppleState parseAppleState(const QString& s) {
    if (s == QLatin1String("preparing")) return AppleState::preparing;
    if (s == QLatin1String("playing")) return AppleState::playing;
    if (s == QLatin1String("paused")) return AppleState::paused;
    if (s == QLatin1String("stopped")) return AppleState::stopped;
    if (s == QLatin1String("playback_error") || s == QLatin1String("network_error") || s == QLatin1String("failed") ||
        s == QLatin1String("unplayable"))
        return AppleState::failed;
    return AppleState::unknown;
}
}  // namespace

void AppleMusicPlaybackStaging::stage(const MusicModel& track, const QString& songIdIn,
                                      const std::optional<QString>& requestId) {
    const QString songId = songIdIn.trimmed();
    if (songId.isEmpty()) return;
    PlaybackState& a = m_rules.state();
    a.staging.pendingSongId = songId;
    a.staging.pendingRequestId = appleTrimmedOrNone(requestId);
    a.staging.pendingAcknowledged = false;
    a.staging.failureMessage = kTimeoutMessage;
    m_rules.startStagingConfirmation(songId, a.staging.pendingRequestId, kConfirmationTimeoutMs);

    m_rules.setActivePlaybackPackageName(kPackage);
    a.track.currentMusic.reset();
    const QString artist = track.artist.value_or(QString()).trimmed();
    const QString album = track.album.value_or(QString()).trimmed();
    const QJsonObject description{
        {QStringLiteral("title"), track.displayTitle()},
        {QStringLiteral("artist"), artist.isEmpty() ? QStringLiteral("未知艺术家") : artist},
        {QStringLiteral("album"), album.isEmpty() ? QStringLiteral("未知专辑") : album},
        {QStringLiteral("coverUrl"), track.coverArt.value_or(QString())},
        {QStringLiteral("durationMs"), track.duration.value_or(0)},
        {QStringLiteral("songId"), songId},
        {QStringLiteral("songPath"), kApplePathPrefix + songId},
        {QStringLiteral("metadata_key_source"), kPackage},
        {QStringLiteral("sourcePlatform"), kPackage}};
    a.app.thirdPartyMusicInfo = ThirdPartyMusicInfo::fromJson(description);
    a.track.isPlaying = false;
    a.track.explicitPlayingState = false;
    a.progress.storedPosition = 0;
    a.progress.totalDuration = track.duration.value_or(0) / 1000.0;
    a.progress.storedProgressPercentage = 0;
    a.track.errorMessage.reset();
    m_rules.cancelProgressTimer();
    qCDebug(lcApp).noquote() << "[AppleMusicPlayback] Apple Music 正在准备: " + track.displayTitle();
}

bool AppleMusicPlaybackStaging::matchesPending(const QString& songId, const std::optional<QString>& requestId) {
    PlaybackState& a = m_rules.state();
    const QString pending = a.staging.pendingSongId.value_or(QString()).trimmed();
    if (pending.isEmpty() || pending != songId.trimmed()) return false;
    const auto mine = appleTrimmedOrNone(a.staging.pendingRequestId);
    const auto theirs = appleTrimmedOrNone(requestId);
    return !(mine && theirs) || *mine == *theirs;
}

void AppleMusicPlaybackStaging::deferFailure(const QString& songId, const QString& message,
                                             const std::optional<QString>& requestId) {
    if (!matchesPending(songId, requestId)) return;
    PlaybackState& a = m_rules.state();
    const QString trimmed = message.trimmed();
    a.staging.failureMessage = trimmed.isEmpty() ? kPlaybackFailedMessage : trimmed;
}

void AppleMusicPlaybackStaging::markFailed(const QString& songId, const QString& message,
                                           const std::optional<QString>& requestId) {
    if (!matchesPending(songId, requestId)) return;
    PlaybackState& a = m_rules.state();
    clearPending();
    a.track.isPlaying = false;
    a.track.explicitPlayingState = false;
    m_rules.cancelProgressTimer();
    m_rules.setError(message);
}

void AppleMusicPlaybackStaging::clearPending() {
    PlaybackState& a = m_rules.state();
    m_rules.stopStagingConfirmation();
    a.staging.pendingSongId.reset();
    a.staging.pendingRequestId.reset();
    a.staging.pendingAcknowledged = false;
    a.staging.failureMessage = kTimeoutMessage;
}

void AppleMusicPlaybackStaging::handleStateFrame(const QJsonObject& frame) {
    PlaybackState& a = m_rules.state();
    const QString stateText = appleFrameText(frame, "state").toLower();
    const AppleState state = parseAppleState(stateText);
    if (state == AppleState::unknown) return;
    const QString songId = appleFrameText(frame, "songId");
    const QString requestId = appleFrameText(frame, "requestId");
    const bool pending = a.staging.pendingSongId.has_value();

    if (state == AppleState::stopped) {
        if (pending && (songId.isEmpty() || !matchesPending(songId, requestId))) {
            qCDebug(lcApp).noquote() << "[MusicProvider] Apple Music准备期间忽略无关联的stopped状态";
            return;
        }
        clearPending();
        a.staging.confirmedSongId.reset();
        a.staging.confirmedRequestId.reset();
        a.track.isPlaying = false;
        a.track.explicitPlayingState = false;
        m_rules.cancelProgressTimer();
        return;
    }
    if (songId.isEmpty()) return;
    if (pending && !matchesPending(songId, requestId)) {
        qCDebug(lcApp).noquote() << QStringLiteral("[MusicProvider] 忽略旧Apple Music状态: state=%1, songId=%2, requestId=%3")
                                        .arg(stateText, songId, requestId);
        return;
    }
    if (state == AppleState::failed && !pending) {
        const auto& confirmed = a.staging.confirmedSongId;
        if (confirmed && *confirmed != songId) {
            qCDebug(lcApp).noquote() << "[MusicProvider] 忽略非当前歌曲的Apple Music错误: " + songId;
            return;
        }
        const QString confirmedRequest = a.staging.confirmedRequestId.value_or(QString());
        if (!confirmedRequest.isEmpty() && !requestId.isEmpty() && confirmedRequest != requestId) {
            qCDebug(lcApp).noquote() << "[MusicProvider] 忽略旧请求的Apple Music错误: " + requestId;
            return;
        }
    }

    QJsonObject described = frame;
    described.insert(QStringLiteral("coverUrl"), frame.value(QStringLiteral("artworkUrl")));
    described.insert(QStringLiteral("songPath"), kApplePathPrefix + songId);
    described.insert(QStringLiteral("metadata_key_source"), kPackage);
    described.insert(QStringLiteral("sourcePlatform"), kPackage);
    ThirdPartyMusicInfo description = ThirdPartyMusicInfo::fromJson(described);
    const auto& current = a.app.thirdPartyMusicInfo;
    if (current && AppleMusicTrackIdentity::ownsTrack(*current) && AppleMusicTrackIdentity::songId(*current) == std::optional<QString>(songId)) {
        description = m_rules.mergeFrame(description, current, kPackage);
    } else if (!description.hasDisplayableInfo()) {
        ThirdPartyMusicInfo placeholder;
        placeholder.title = QStringLiteral("Apple Music");
        placeholder.metadataKeySource = kPackage;
        placeholder.songPath = kApplePathPrefix + songId;
        description = placeholder;
    }
    a.app.thirdPartyMusicInfo = description;
    a.track.currentMusic.reset();
    m_rules.setActivePlaybackPackageName(kPackage);
    a.progress.storedPosition = std::max<qint64>(0, appleFrameMs(frame, "positionMs")) / 1000.0;
    if (const qint64 duration = appleFrameMs(frame, "durationMs"); duration > 0) a.progress.totalDuration = duration / 1000.0;
    m_rules.updateProgressPercentage();

    switch (state) {
    case AppleState::preparing:
        a.staging.pendingSongId = songId;
        if (!requestId.isEmpty()) a.staging.pendingRequestId = requestId;
        a.staging.pendingAcknowledged = true;
        a.track.isPlaying = false;
        a.track.explicitPlayingState = false;
        a.track.errorMessage.reset();
        m_rules.cancelProgressTimer();
        break;
    case AppleState::playing:
        a.staging.confirmedSongId = songId;
        a.staging.confirmedRequestId = requestId.isEmpty() ? std::nullopt : std::optional<QString>(requestId);
        clearPending();
        a.track.isPlaying = true;
        a.track.explicitPlayingState = true;
        a.track.errorMessage.reset();
        m_rules.startProgressTimer();
        break;
    case AppleState::failed: {
        clearPending();
        if (a.staging.confirmedSongId == std::optional<QString>(songId)) {
            a.staging.confirmedSongId.reset();
            a.staging.confirmedRequestId.reset();
        }
        a.track.isPlaying = false;
        a.track.explicitPlayingState = false;
        const QString message = appleFrameText(frame, "errorMessage");
        a.track.errorMessage = message.isEmpty() ? kPlaybackFailedMessage : message;
        m_rules.cancelProgressTimer();
        break;
    }
    default:  // paused
        clearPending();
        a.track.isPlaying = false;
        a.track.explicitPlayingState = false;
        m_rules.cancelProgressTimer();
        break;
    }
}
