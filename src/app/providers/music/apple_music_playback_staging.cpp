#include "providers/music/apple_music_playback_staging.h"
#include "core/async/clock.h"

namespace {
std::optional<QString> trimmedOrNoneForApple(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    const QString t = text->trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}
}  // namespace

AppleMusicPlaybackStaging::AppleMusicPlaybackStaging(Clock& clock, QObject* parent) : QObject(parent), m_clock(clock) {}

AppleMusicPlaybackStaging::~AppleMusicPlaybackStaging() = default;

AppleMusicPlaybackStaging::State AppleMusicPlaybackStaging::parseState(const QString& text) {
    const QString s = text.trimmed().toLower();
    if (s == QLatin1String("preparing")) return State::preparing;
    if (s == QLatin1String("playing")) return State::playing;
    if (s == QLatin1String("paused")) return State::paused;
    if (s == QLatin1String("stopped")) return State::stopped;
    if (s == QLatin1String("playback_error") || s == QLatin1String("network_error") || s == QLatin1String("failed") ||
        s == QLatin1String("unplayable"))
        return State::failed;
    return State::unknown;
}

bool AppleMusicPlaybackStaging::stage(const QString& songId, const std::optional<QString>& requestId) {
    const QString id = songId.trimmed();
    if (id.isEmpty()) return false;
    stopTimer();
    m_pendingSongId = id;
    m_pendingRequestId = trimmedOrNoneForApple(requestId);
    m_acknowledged = false;
    m_failureMessage = kTimeoutMessage;
    m_timer = m_clock.createTimer(this);
    m_timer->setSingleShot(true);
    const std::optional<QString> request = m_pendingRequestId;
    connect(m_timer.get(), &ClockTimer::timeout, this, [this, id, request] {
        // Only the song this timer was started for can fail by it.
        if (m_pendingSongId == id) emit confirmationTimedOut(id, m_failureMessage, request);
    });
    m_timer->start(kConfirmationTimeoutMs);
    return true;
}

bool AppleMusicPlaybackStaging::matchesPending(const QString& songId, const std::optional<QString>& requestId) const {
    const QString pending = m_pendingSongId.value_or(QString()).trimmed();
    if (pending.isEmpty() || pending != songId.trimmed()) return false;
    const auto mine = trimmedOrNoneForApple(m_pendingRequestId);
    const auto theirs = trimmedOrNoneForApple(requestId);
    if (mine && theirs) return *mine == *theirs;
    return true;
}

bool AppleMusicPlaybackStaging::defer(const QString& songId, const QString& message,
                                      const std::optional<QString>& requestId) {
    if (!matchesPending(songId, requestId)) return false;
    const QString trimmed = message.trimmed();
    m_failureMessage = trimmed.isEmpty() ? kPlaybackFailedMessage : trimmed;
    return true;
}

void AppleMusicPlaybackStaging::clearPending() {
    stopTimer();
    m_pendingSongId.reset();
    m_pendingRequestId.reset();
    m_acknowledged = false;
    m_failureMessage = kTimeoutMessage;
}

AppleMusicPlaybackStaging::FrameVerdict AppleMusicPlaybackStaging::assessStateFrame(const QString& stateText,
                                                                                    const QString& songId,
                                                                                    const QString& requestId) const {
    const State state = parseState(stateText);
    if (state == State::unknown) return {};
    const bool pending = m_pendingSongId.has_value();
    if (state == State::stopped) {
        if (!pending || (!songId.isEmpty() && matchesPending(songId, requestId))) return {true, {}};
        return {false, QStringLiteral("[MusicProvider] Apple Music准备期间忽略无关联的stopped状态")};
    }
    if (songId.isEmpty()) return {};
    if (pending && !matchesPending(songId, requestId))
        return {false, QStringLiteral("[MusicProvider] 忽略旧Apple Music状态: state=%1, songId=%2, requestId=%3")
                           .arg(stateText.trimmed().toLower(), songId, requestId)};
    if (state == State::failed && !pending) {
        if (m_confirmedSongId && *m_confirmedSongId != songId)
            return {false, QStringLiteral("[MusicProvider] 忽略非当前歌曲的Apple Music错误: ") + songId};
        const QString confirmedRequest = m_confirmedRequestId.value_or(QString());
        if (!confirmedRequest.isEmpty() && !requestId.isEmpty() && confirmedRequest != requestId)
            return {false, QStringLiteral("[MusicProvider] 忽略旧请求的Apple Music错误: ") + requestId};
    }
    return {true, {}};
}

void AppleMusicPlaybackStaging::onPreparing(const QString& songId, const QString& requestId) {
    m_pendingSongId = songId;
    if (!requestId.isEmpty()) m_pendingRequestId = requestId;
    m_acknowledged = true;
}

void AppleMusicPlaybackStaging::onPlaying(const QString& songId, const QString& requestId) {
    m_confirmedSongId = songId;
    m_confirmedRequestId = requestId.isEmpty() ? std::nullopt : std::optional<QString>(requestId);
    clearPending();
}

void AppleMusicPlaybackStaging::onError(const QString& songId) {
    clearPending();
    if (m_confirmedSongId == songId) {
        m_confirmedSongId.reset();
        m_confirmedRequestId.reset();
    }
}

void AppleMusicPlaybackStaging::onStopped() {
    clearPending();
    m_confirmedSongId.reset();
    m_confirmedRequestId.reset();
}

void AppleMusicPlaybackStaging::confirmPending() {
    m_confirmedSongId = m_pendingSongId;
    m_confirmedRequestId = m_pendingRequestId;
    clearPending();
}

bool AppleMusicPlaybackStaging::isTimerRunning() const { return m_timer && m_timer->isActive(); }

void AppleMusicPlaybackStaging::stopTimer() {
    if (!m_timer) return;
    m_timer->stop();
    m_timer.reset();
}
