/*
 * Follows one Apple Music song from the moment it is staged until a device frame settles it, and
 * mirrors the result in the shared playback state. Staging records a pending song and request,
 * shows the track as not playing and arms a one-shot timer. State frames are then matched against
 * the pending pair, or for errors the confirmed pair, before they change anything. Playing,
 * paused, stopped and failed frames end the pending phase, while a preparing frame keeps it. The
 * fields live in MusicProvider, so the methods here finish a visible change through the provider's
 * own calls.
 */
#include "providers/music/apple_music_playback_staging.h"
#include "core/async/clock.h"
#include "core/log/log_categories.h"
#include "data/models/library/music_model.h"
#include "providers/music/kugou_hifi_hand_over.h"
#include "providers/music/music_provider_frame_access.h"
#include "providers/music/playback_text_rules.h"
#include <QPointer>

using R = PlaybackTextRules;

namespace {
const QString kApplePathPrefix = QStringLiteral("external_com.vessany.vsnapplemusic:");

std::optional<QString> appleTrimmedOrNone(const std::optional<QString>& text) { return R::trimmedOrNone(text); }

// Ids may arrive as JSON strings or numbers. Seventeen significant digits keep a numeric id free
// of an exponent, so 1440833098 becomes "1440833098". A missing key or another type gives an empty
// string, which callers treat as absent.
QString appleFrameText(const QJsonObject& frame, const char* key) {
    const QJsonValue v = frame.value(QLatin1String(key));
    if (v.isString()) return v.toString().trimmed();
    if (v.isDouble()) return QString::number(v.toDouble(), 'g', 17);
    return {};
}

// Accepts a number, whose fraction is cut off, or a string holding a whole decimal number. " 61500
// " gives 61500, while "61.5" does not parse and gives 0, the same as a missing key.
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

// Several device error words collapse into failed. The unknown value makes handleStateFrame drop
// the frame before it touches any state.
enum class AppleState { preparing, playing, paused, stopped, failed, unknown };

// Comparison is case-sensitive, so the caller lower-cases the text first.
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

// A blank id returns before anything changes, so an earlier pending song and its timer survive.
// Otherwise the new song replaces the pending one, including when the same song is staged again.
void AppleMusicPlaybackStaging::stage(const MusicModel& track, const QString& songIdIn,
                                      const std::optional<QString>& requestId) {
    const QString songId = songIdIn.trimmed();
    if (songId.isEmpty()) return;
    MusicProviderFrameAccess a(m_provider);
    // The old timer is stopped before the pending ids change, so it cannot fire against the new
    // song.
    if (auto& timer = a.appleMusicConfirmationTimer()) timer->stop();
    a.pendingAppleMusicSongId() = songId;
    a.pendingAppleMusicRequestId() = appleTrimmedOrNone(requestId);
    a.appleMusicPendingAcknowledged() = false;
    a.appleMusicFailureMessage() = kTimeoutMessage;

    auto timer = a.clock().createTimer(&m_provider);
    timer->setSingleShot(true);
    const std::optional<QString> request = a.pendingAppleMusicRequestId();
    // The song and request are captured by value, because the provider's fields may describe
    // another song when the timer fires. The failure message is read at that moment instead, since
    // deferFailure may have replaced it while waiting.
    QObject::connect(timer.get(), &ClockTimer::timeout, &m_provider, [provider = QPointer(&m_provider), songId, request] {
        if (!provider) return;
        MusicProviderFrameAccess access(*provider);
        // A song staged later replaced this one: its own timer decides.
        if (access.pendingAppleMusicSongId() != songId) return;
        provider->markAppleMusicPlaybackFailed(songId, access.appleMusicFailureMessage(), request);
    });
    timer->start(kConfirmationTimeoutMs);
    // The assignment destroys the earlier timer, stopped above, and makes the provider's field the
    // owner of the new one.
    a.appleMusicConfirmationTimer() = std::move(timer);

    m_provider.setActivePlaybackPackageName(kPackage);
    a.currentMusic().reset();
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
    a.info() = ThirdPartyMusicInfo::fromJson(description);
    a.isPlaying() = false;
    a.explicitPlayingState() = false;
    a.storedPosition() = 0;
    // The description keeps the duration in milliseconds, while the provider counts in seconds:
    // 215000 becomes 215.0. An unknown duration becomes 0.
    a.totalDuration() = track.duration.value_or(0) / 1000.0;
    a.storedProgressPercentage() = 0;
    a.errorMessage().reset();
    m_provider.cancelProgressTimer();
    qCDebug(lcApp).noquote() << "Apple Music 正在准备: " + track.displayTitle();
    m_provider.notifyListeners();
}

// The song ids must be equal and nothing matches when no song is pending. Request ids are compared
// only if both sides have one: with song A and request r1 pending, a frame for A without a request
// matches, but A with r2 does not.
bool AppleMusicPlaybackStaging::matchesPending(const QString& songId, const std::optional<QString>& requestId) {
    MusicProviderFrameAccess a(m_provider);
    const QString pending = a.pendingAppleMusicSongId().value_or(QString()).trimmed();
    if (pending.isEmpty() || pending != songId.trimmed()) return false;
    const auto mine = appleTrimmedOrNone(a.pendingAppleMusicRequestId());
    const auto theirs = appleTrimmedOrNone(requestId);
    return !(mine && theirs) || *mine == *theirs;
}

// Records the message without ending the pending phase: the ids and the running timer stay as they
// are, so a later playing frame can still confirm the song.
void AppleMusicPlaybackStaging::deferFailure(const QString& songId, const QString& message,
                                             const std::optional<QString>& requestId) {
    if (!matchesPending(songId, requestId)) return;
    MusicProviderFrameAccess a(m_provider);
    const QString trimmed = message.trimmed();
    a.appleMusicFailureMessage() = trimmed.isEmpty() ? kPlaybackFailedMessage : trimmed;
    m_provider.notifyListeners();
}

void AppleMusicPlaybackStaging::markFailed(const QString& songId, const QString& message,
                                           const std::optional<QString>& requestId) {
    // A late failure for a replaced song or request must not stop the song that is pending now.
    if (!matchesPending(songId, requestId)) return;
    MusicProviderFrameAccess a(m_provider);
    clearPending();
    a.isPlaying() = false;
    a.explicitPlayingState() = false;
    m_provider.cancelProgressTimer();
    m_provider.setError(message);
}

// Leaves the confirmed ids alone, which lets the playing branch set them before calling this. The
// message goes back to the timeout text so that a deferred one does not carry over to the next
// song.
void AppleMusicPlaybackStaging::clearPending() {
    MusicProviderFrameAccess a(m_provider);
    if (auto& timer = a.appleMusicConfirmationTimer()) {
        timer->stop();
        timer.reset();
    }
    a.pendingAppleMusicSongId().reset();
    a.pendingAppleMusicRequestId().reset();
    a.appleMusicPendingAcknowledged() = false;
    a.appleMusicFailureMessage() = kTimeoutMessage;
}

void AppleMusicPlaybackStaging::handleStateFrame(const QJsonObject& frame) {
    MusicProviderFrameAccess a(m_provider);
    const QString stateText = appleFrameText(frame, "state").toLower();
    const AppleState state = parseAppleState(stateText);
    if (state == AppleState::unknown) return;
    const QString songId = appleFrameText(frame, "songId");
    const QString requestId = appleFrameText(frame, "requestId");
    const bool pending = a.pendingAppleMusicSongId().has_value();

    if (state == AppleState::stopped) {
        // While a song is pending, a stopped frame must name it. One without a song id may belong
        // to the track that was just replaced, and applying it would cancel the new song. With
        // nothing pending, any stopped frame is applied.
        if (pending && (songId.isEmpty() || !matchesPending(songId, requestId))) {
            qCDebug(lcApp).noquote() << "[MusicProvider] Apple Music准备期间忽略无关联的stopped状态";
            return;
        }
        clearPending();
        a.confirmedAppleMusicSongId().reset();
        a.confirmedAppleMusicRequestId().reset();
        a.isPlaying() = false;
        a.explicitPlayingState() = false;
        m_provider.cancelProgressTimer();
        m_provider.notifyListeners();
        return;
    }
    if (songId.isEmpty()) return;
    if (pending && !matchesPending(songId, requestId)) {
        qCDebug(lcApp).noquote() << QStringLiteral("[MusicProvider] 忽略旧Apple Music状态: state=%1, songId=%2, requestId=%3")
                                        .arg(stateText, songId, requestId);
        return;
    }
    // With nothing pending, an error is checked against the confirmed song and then its request.
    // The request check needs an id on both sides, and if no song is confirmed the error goes
    // through.
    if (state == AppleState::failed && !pending) {
        const auto& confirmed = a.confirmedAppleMusicSongId();
        if (confirmed && *confirmed != songId) {
            qCDebug(lcApp).noquote() << "[MusicProvider] 忽略非当前歌曲的Apple Music错误: " + songId;
            return;
        }
        const QString confirmedRequest = a.confirmedAppleMusicRequestId().value_or(QString());
        if (!confirmedRequest.isEmpty() && !requestId.isEmpty() && confirmedRequest != requestId) {
            qCDebug(lcApp).noquote() << "[MusicProvider] 忽略旧请求的Apple Music错误: " + requestId;
            return;
        }
    }

    QJsonObject described = frame;
    // Qt removes a key when an undefined value is inserted, so a frame without artworkUrl ends up
    // without coverUrl too.
    described.insert(QStringLiteral("coverUrl"), frame.value(QStringLiteral("artworkUrl")));
    described.insert(QStringLiteral("songPath"), kApplePathPrefix + songId);
    described.insert(QStringLiteral("metadata_key_source"), kPackage);
    described.insert(QStringLiteral("sourcePlatform"), kPackage);
    ThirdPartyMusicInfo description = ThirdPartyMusicInfo::fromJson(described);
    const auto& current = a.info();
    // Further frames for the song already shown are merged with its entry, so details they omit
    // can be kept. For a different song nothing is carried over, and a frame with nothing to
    // display gets a placeholder that still holds the song id in its path.
    if (current && current->isAppleMusic() && current->appleMusicSongId() == std::optional<QString>(songId)) {
        description = KugouHifiHandOver(m_provider).merge(description, current, kPackage);
    } else if (!description.hasDisplayableInfo()) {
        ThirdPartyMusicInfo placeholder;
        placeholder.title = QStringLiteral("Apple Music");
        placeholder.metadataKeySource = kPackage;
        placeholder.songPath = kApplePathPrefix + songId;
        description = placeholder;
    }
    // The variable current refers to this same field, so the merge above has to be finished before
    // the assignment.
    a.info() = description;
    a.currentMusic().reset();
    m_provider.setActivePlaybackPackageName(kPackage);
    // A negative or unreadable position becomes 0, and 61500 ms becomes 61.5 s. A duration that is
    // missing or not positive leaves the known total in place.
    a.storedPosition() = std::max<qint64>(0, appleFrameMs(frame, "positionMs")) / 1000.0;
    if (const qint64 duration = appleFrameMs(frame, "durationMs"); duration > 0) a.totalDuration() = duration / 1000.0;
    m_provider.updateProgressPercentage();

    switch (state) {
    // Takes over the frame's ids but keeps a stored request id when the frame has none. A timer
    // armed by stage keeps running, as the device has acknowledged the song but not yet played it.
    case AppleState::preparing:
        a.pendingAppleMusicSongId() = songId;
        if (!requestId.isEmpty()) a.pendingAppleMusicRequestId() = requestId;
        a.appleMusicPendingAcknowledged() = true;
        a.isPlaying() = false;
        a.explicitPlayingState() = false;
        a.errorMessage().reset();
        m_provider.cancelProgressTimer();
        break;
    case AppleState::playing:
        a.confirmedAppleMusicSongId() = songId;
        a.confirmedAppleMusicRequestId() = requestId.isEmpty() ? std::nullopt : std::optional<QString>(requestId);
        clearPending();
        a.isPlaying() = true;
        a.explicitPlayingState() = true;
        a.errorMessage().reset();
        m_provider.startProgressTimer();
        break;
    case AppleState::failed: {
        clearPending();
        // The failed song can be a pending one while another is confirmed. If B is confirmed and
        // pending A fails, the ids of B stay.
        if (a.confirmedAppleMusicSongId() == std::optional<QString>(songId)) {
            a.confirmedAppleMusicSongId().reset();
            a.confirmedAppleMusicRequestId().reset();
        }
        a.isPlaying() = false;
        a.explicitPlayingState() = false;
        const QString message = appleFrameText(frame, "errorMessage");
        a.errorMessage() = message.isEmpty() ? kPlaybackFailedMessage : message;
        m_provider.cancelProgressTimer();
        break;
    }
    // Stopped and unknown have already returned, so paused is the one state left. It ends the wait
    // for confirmation but does not change the confirmed ids.
    default:  // paused
        clearPending();
        a.isPlaying() = false;
        a.explicitPlayingState() = false;
        m_provider.cancelProgressTimer();
        break;
    }
    m_provider.notifyListeners();
}
