/*
 * Decides the mark a list row draws by comparing the row's song keys with two sets: the keys of
 * the track the player holds and the keys of the play still pending. The player's side is read
 * again on each change it reports, while the pending side is set directly or mirrored from a play
 * feedback. Marks are worked out on each request, so `changed` is what tells the rows to ask
 * again. The reading options settle which side wins when both match.
 */
#include "presentation/widgets/streaming/streaming_row_marks.h"
#include "data/services/streaming/platform/streaming_page_source.h"
#include "domain/streaming/streaming_playback_hooks.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "providers/music_provider.h"

QString StreamingRowMarks::name(Mark mark) {
    switch (mark) {
    case Mark::Preparing: return QStringLiteral("preparing");
    case Mark::Playing: return QStringLiteral("playing");
    case Mark::Paused: return QStringLiteral("paused");
    case Mark::Idle: break;
    }
    return QStringLiteral("idle");
}

namespace {
// Trimmed, blanks dropped, each once.
QStringList registryKeys(const QStringList& keys) {
    QStringList out;
    for (const QString& key : keys)
        if (const QString k = key.trimmed(); !k.isEmpty() && !out.contains(k)) out << k;
    return out;
}

// One shared key is enough; two empty lists never meet.
bool registryMeet(const QStringList& a, const QStringList& b) {
    for (const QString& key : a)
        if (b.contains(key)) return true;
    return false;
}

QStringList registryTrackKeys(const MusicProvider& music, const StreamingPlaybackHooks& hooks) {
    // No track, or one these hooks do not own, gives no keys, so no row counts as held.
    const auto& track = music.state().app.thirdPartyMusicInfo;
    return track && hooks.ownsTrack(*track) ? registryKeys(hooks.songKeys(*track)) : QStringList();
}
}  // namespace

RegistryRowMarks::RegistryRowMarks(QObject* parent) : StreamingRowMarks(parent) {}

RegistryRowMarks::RegistryRowMarks(const MusicProvider& music, const StreamingPlaybackHooks& hooks, QObject* parent)
    : StreamingRowMarks(parent) {
    useMusic(&music, &hooks);
}

void RegistryRowMarks::useMusic(const MusicProvider* music, const StreamingPlaybackHooks* hooks) {
    // Only the pointers are kept, so both objects must stay alive while they are set here.
    if (music == m_music && hooks == m_hooks) return;
    disconnect(m_follow);
    m_music = music;
    m_hooks = hooks;
    // Every change the player reports: a hand-over's confirmation changes no track, only the playing state.
    if (music) m_follow = connect(music, &MusicProvider::changed, this, &RegistryRowMarks::readPlayer);
    readPlayer();
    // Needed even when `readPlayer` found nothing new: other hooks can give the rows other keys.
    emit changed();
}

std::optional<QString> RegistryRowMarks::playingSongId() const {
    // The first key stands for the track, and a paused track counts too.
    return m_playing.isEmpty() ? std::nullopt : std::optional<QString>(m_playing.first());
}

bool RegistryRowMarks::plays(const MusicProvider& music, const StreamingPlaybackHooks& hooks, const QString& key) {
    return plays(music, hooks, QStringList{key});
}

bool RegistryRowMarks::plays(const MusicProvider& music, const StreamingPlaybackHooks& hooks, const QStringList& keys) {
    // A hand-over the player has not confirmed does not count as playing, even when the player
    // says it is.
    if (!music.isPlaying() || music.reads().isHandOverAwaitingConfirmation()) return false;
    return holds(music, hooks, keys);
}

bool RegistryRowMarks::holds(const MusicProvider& music, const StreamingPlaybackHooks& hooks, const QStringList& keys) {
    const QStringList own = registryKeys(keys);
    return !own.isEmpty() && registryMeet(own, registryTrackKeys(music, hooks));
}

// The row's id comes first, then its record's keys. An id "7" with record keys " 7" and "a9" gives
// "7", "a9".
QStringList RegistryRowMarks::rowKeys(const StreamingRow& row, const StreamingPlaybackHooks& hooks) {
    return registryKeys(QStringList{row.id} + hooks.rowSongKeys(row.record));
}

void RegistryRowMarks::readPlayer() {
    const QStringList playing = m_music && m_hooks ? registryTrackKeys(*m_music, *m_hooks) : QStringList();
    const bool isPlaying = m_music && m_music->isPlaying();
    const bool moved = playing != m_playing || isPlaying != m_isPlaying;
    m_playing = playing;
    m_isPlaying = isPlaying;
    // Runs after the new keys are stored, because it compares against them. A confirmed hand-over
    // can end the pending play while the keys and the playing state are unchanged, hence the
    // separate `ended`.
    const bool ended = endIfReached();
    if (moved || ended) emit changed();
}

bool RegistryRowMarks::endIfReached() {
    for (const QString& key : std::as_const(m_pending)) {
        if (!m_playing.contains(key)) continue;
        // Asks the player afresh instead of using `m_isPlaying`, which does not know of a
        // hand-over awaiting confirmation. Until that is settled the pending keys stay, and a
        // later player change tries again.
        if (m_reading.pendingEndsWhenPlaying && (!m_music || !m_hooks || !plays(*m_music, *m_hooks, key))) return false;
        m_pending.clear();
        emit pendingReached(key);
        return true;
    }
    return false;
}

void RegistryRowMarks::setReading(Reading reading) {
    m_reading = reading;
    // The new options may let a play that is already pending end now. The result is not needed, as
    // `changed` follows either way.
    endIfReached();
    emit changed();
}

void RegistryRowMarks::setPending(std::optional<QString> songId) {
    setPendingKeys(songId ? QStringList{*songId} : QStringList());
}

void RegistryRowMarks::setPendingKeys(QStringList keys) {
    // Cleaned before the comparison, so keys differing only in blanks or repeats count as no
    // change.
    keys = registryKeys(keys);
    if (keys == m_pending) return;
    m_pending = keys;
    // When the player outranks, a tap on the song it already holds need not wait for the player's
    // next change. Otherwise the pending keys stay at least until then.
    if (m_reading.playerOutranksPending) endIfReached();
    emit changed();
}

void RegistryRowMarks::followFeedback(StreamingPlayFeedback* feedback) {
    if (feedback == m_feedback) return;
    // The two objects are connected in both directions, so both sides are cut; otherwise the
    // former feedback would go on changing the pending keys.
    if (m_feedback) {
        disconnect(m_feedback, nullptr, this, nullptr);
        disconnect(this, &RegistryRowMarks::pendingReached, m_feedback, nullptr);
    }
    m_feedback = feedback;
    const auto mirror = [this] {
        const QString id = m_feedback ? m_feedback->pendingId() : QString();
        // The same tap told again (its service's play path joined it) keeps the row's keys.
        if (!id.isEmpty() && id == m_pendedRowId) return;
        // A different play, or none, ends the hold of the row's wider key set, and the feedback's
        // single id takes its place.
        m_pendedRowId.clear();
        setPendingKeys(id.isEmpty() ? QStringList() : QStringList{id});
    };
    if (feedback) {
        connect(feedback, &StreamingPlayFeedback::changed, this, mirror);
        // The feedback's own id: the player plays the tapped song, its window ends.
        connect(this, &RegistryRowMarks::pendingReached, feedback, [feedback] {
            // The key that was reached may be another key of the same song, which `followPlayer`
            // would not match, so the feedback gets its own id back. With nothing pending the call
            // is skipped, since an empty id would clear its playing mark.
            if (!feedback->pendingId().isEmpty()) feedback->followPlayer(feedback->pendingId());
        });
    }
    // Takes over a play already pending in the new feedback; a null feedback clears the pending
    // keys.
    mirror();
}

void RegistryRowMarks::pendRow(const StreamingRow& row) {
    // Works only after the feedback has begun this very row; for any other row the call does
    // nothing.
    if (!m_reading.pendingByRowKeys || !m_hooks || !m_feedback || row.id.isEmpty() || m_feedback->pendingId() != row.id) return;
    // Set before the keys, because setting them can end the play at once, and the mirror then has
    // to find this id and clear it.
    m_pendedRowId = row.id;
    setPendingKeys(rowKeys(row, *m_hooks));
}

void RegistryRowMarks::setShowsPaused(bool shows) {
    const Mark mark = shows ? Mark::Paused : Mark::Idle;
    if (mark == m_reading.heldPaused) return;
    m_reading.heldPaused = mark;
    emit changed();
}

QStringList RegistryRowMarks::keysOf(const StreamingRow& row) const {
    // Without hooks only the row's id can be compared, not the keys of its record.
    return m_hooks ? rowKeys(row, *m_hooks) : registryKeys({row.id});
}

StreamingRowMarks::Mark RegistryRowMarks::markFor(const StreamingRow& row) const {
    const QStringList keys = keysOf(row);
    if (keys.isEmpty()) return Mark::Idle;
    // If a row is both pending and playing, it draws Playing when `playerOutranksPending` is set
    // and Preparing when it is not. A row that is held but paused draws Preparing while pending,
    // whatever that option says.
    const bool pending = registryMeet(keys, m_pending);
    const bool held = registryMeet(keys, m_playing);
    // What the player reports stays drawn while another play is pending: a tap is no proof it will start.
    if (held && m_isPlaying && (!pending || m_reading.playerOutranksPending)) return Mark::Playing;
    if (pending) return Mark::Preparing;
    if (!held) return Mark::Idle;
    return m_isPlaying ? Mark::Playing : m_reading.heldPaused;
}
#include "moc_streaming_row_marks.cpp"
