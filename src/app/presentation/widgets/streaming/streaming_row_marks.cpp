#include "presentation/widgets/streaming/streaming_row_marks.h"
#include "data/services/streaming/platform/streaming_page_source.h"
#include "domain/streaming/streaming_playback_hooks.h"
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

RegistryRowMarks::RegistryRowMarks(const MusicProvider& music, const StreamingPlaybackHooks& hooks, QObject* parent)
    : StreamingRowMarks(parent), m_music(&music), m_hooks(hooks) {
    connect(&music, &MusicProvider::trackChanged, this, &RegistryRowMarks::follow);
    connect(&music, &MusicProvider::appTrackChanged, this, &RegistryRowMarks::follow);
    follow();
}

std::optional<QString> RegistryRowMarks::playingSongId() const { return m_playing; }

void RegistryRowMarks::follow() {
    std::optional<QString> playing;
    bool isPlaying = false;
    if (m_music) {
        isPlaying = m_music->isPlaying();
        if (const auto& track = m_music->state().app.thirdPartyMusicInfo; track && m_hooks.ownsTrack(*track))
            if (auto id = m_hooks.songId(*track); id && !id->trimmed().isEmpty()) playing = id->trimmed();
    }
    // The player reports the pending song: the hand-over is done.
    if (m_pending && playing && *m_pending == *playing) m_pending.reset();
    if (playing == m_playing && isPlaying == m_isPlaying) return;
    m_playing = playing;
    m_isPlaying = isPlaying;
    emit changed();
}

void RegistryRowMarks::setPending(std::optional<QString> songId) {
    if (songId) *songId = songId->trimmed();
    if (songId == m_pending) return;
    m_pending = songId;
    emit changed();
}

void RegistryRowMarks::setShowsPaused(bool shows) {
    if (shows == m_showsPaused) return;
    m_showsPaused = shows;
    emit changed();
}

StreamingRowMarks::Mark RegistryRowMarks::markFor(const StreamingRow& row) const {
    const QString id = row.id.trimmed();
    if (id.isEmpty()) return Mark::Idle;
    if (m_pending && *m_pending == id) return Mark::Preparing;
    // A tap on another song ends the old one's bars: only the hand-over is marked.
    if (!m_playing || *m_playing != id || m_pending) return Mark::Idle;
    if (m_isPlaying) return Mark::Playing;
    return m_showsPaused ? Mark::Paused : Mark::Idle;
}
#include "moc_streaming_row_marks.cpp"
