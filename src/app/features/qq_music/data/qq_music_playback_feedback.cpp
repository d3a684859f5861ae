/*
 * Holds at most one pending mark for a tapped song: a token plus the identities the song can be
 * recognised by. begin replaces the mark and starts a fresh single-shot timer, while the clear
 * methods test the mark first and then go through end, which drops mark and timer together and
 * emits changed. A song matches when it shares at least one identity with the mark.
 */
#include "features/qq_music/data/qq_music_playback_feedback.h"
#include "core/async/clock.h"
#include "features/qq_music/domain/qq_music_track_identity.h"

namespace {
std::optional<QString> qqFeedbackNonEmpty(const QString& s) { return s.trimmed().isEmpty() ? std::nullopt : std::optional(s); }
}  // namespace

QqMusicPlaybackFeedback::QqMusicPlaybackFeedback(Clock& clock) : m_clock(clock) {}
QqMusicPlaybackFeedback::~QqMusicPlaybackFeedback() = default;

QStringList QqMusicPlaybackFeedback::songIdentities(const QString& songId, const QString& songMid) {
    QStringList out;
    if (auto byMid = QqMusicTrackIdentity::buildSongIdentity(std::nullopt, qqFeedbackNonEmpty(songMid))) out << *byMid;
    if (auto byId = QqMusicTrackIdentity::buildSongIdentity(qqFeedbackNonEmpty(songId), std::nullopt)) out << *byId;
    return out;
}

bool QqMusicPlaybackFeedback::Pending::matches(const QString& songId, const QString& songMid) const {
    for (const QString& identity : songIdentities(songId, songMid))
        if (identities.contains(identity)) return true;
    return false;
}

std::optional<quint64> QqMusicPlaybackFeedback::begin(const QqMusicItem& item, bool allowIdentityFallback) {
    const QStringList identities = songIdentities(item.songId, item.songMid);
    if ((!item.isPlayable() && !allowIdentityFallback) || identities.isEmpty()) return std::nullopt;
    // Counting up before use makes the first token 1, so a counter of 0 read before any mark can
    // end nothing.
    const quint64 token = ++m_tokens;
    m_pending = Pending{token, identities};
    // Replacing the pointer destroys the previous mark's timer, so a second tap gets its full 30
    // s.
    m_timer = m_clock.createTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer.get(), &ClockTimer::timeout, this, [this, token] { clear(token); });
    m_timer->start(kPendingMs);
    emit changed();
    return token;
}

void QqMusicPlaybackFeedback::end() {
    m_pending.reset();
    if (m_timer) m_timer->stop();
    m_timer.reset();
    emit changed();
}

void QqMusicPlaybackFeedback::clear(quint64 token) {
    if (m_pending && m_pending->token == token) end();
}

void QqMusicPlaybackFeedback::clearUpTo(quint64 counterAtTap) {
    // With a counter of 3 read at the tap, mark 3 is ended and mark 4, set afterwards, stays.
    if (m_pending && m_pending->token <= counterAtTap) end();
}

void QqMusicPlaybackFeedback::clearAll() {
    if (m_pending) end();
}

bool QqMusicPlaybackFeedback::matches(const QString& songId, const QString& songMid) const {
    return m_pending && m_pending->matches(songId, songMid);
}

bool QqMusicPlaybackFeedback::matches(const QqMusicItem& item) const { return matches(item.songId, item.songMid); }
#include "moc_qq_music_playback_feedback.cpp"
