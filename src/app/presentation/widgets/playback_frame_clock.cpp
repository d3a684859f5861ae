#include "presentation/widgets/playback_frame_clock.h"
#include "providers/music_provider.h"

void PlaybackFrameClock::setMusic(MusicProvider* music) {
    if (m_music == music) return;
    if (m_music) disconnect(m_music, nullptr, this, nullptr);
    m_music = music;
    if (m_music) {
        connect(m_music, &MusicProvider::progressTimerChanged, this, &PlaybackFrameClock::refresh);
        connect(m_music, &MusicProvider::playbackProgressTicksChanged, this, &PlaybackFrameClock::onProgressTick);
        connect(m_music, &QObject::destroyed, this, &PlaybackFrameClock::refresh, Qt::QueuedConnection);
    }
    emit musicChanged();
    refresh();
}

void PlaybackFrameClock::setStepMs(int ms) {
    ms = qMax(1, ms);
    if (ms == m_stepMs) return;
    m_stepMs = ms;
    emit stepMsChanged();
    refresh();
}

void PlaybackFrameClock::setRunning(bool running) {
    if (running == m_running) return;
    m_running = running;
    emit stateChanged();
}

void PlaybackFrameClock::refresh() {
    // Only a tick at least as fast as the step, on its grid: the slow 1 s tick would hold the drift back.
    const qint64 tickMs = m_music ? m_music->progressTimerIntervalMs() : 0;
    const bool following = tickMs > 0 && tickMs <= m_stepMs && m_stepMs % tickMs == 0;
    if (following == m_following) return;
    m_following = following;
    m_gatheredMs = 0;
    emit stateChanged();
}

void PlaybackFrameClock::onProgressTick() {
    if (!m_running || !m_following || !m_music) return;
    m_gatheredMs += m_music->progressTimerIntervalMs();
    if (m_gatheredMs < m_stepMs) return;
    m_gatheredMs %= m_stepMs;
    emit step();
}

void PlaybackFrameClock::ownTick() {
    // A beat queued just before the progress tick took over is dropped.
    if (ownTimerRunning()) emit step();
}
#include "moc_playback_frame_clock.cpp"
