/*
 * Remembers when, for whom and with what result the login was last checked, and tells whether that
 * check still counts.
 */
#include "features/kugou_music/presentation/kugou_song_login_window.h"
#include "core/async/clock.h"

bool KugouSongLoginWindow::isFresh(bool hasUserAuth, const QString& userId) const {
    const QString user = userId.trimmed();
    if (!m_checkedAtMs || !hasUserAuth || user.isEmpty() || user != m_userId) return false;
    // After a good sync 299,999 ms is still fresh and 300,000 is not; a negative difference counts
    // as stale.
    const qint64 elapsed = m_clock.nowMs() - *m_checkedAtMs;
    return elapsed >= 0 && elapsed < (m_synced ? kSyncedMs : kFailedSyncMs);
}

void KugouSongLoginWindow::remember(bool synced, const QString& userId) {
    m_checkedAtMs = m_clock.nowMs();
    m_synced = synced;
    m_userId = userId.trimmed();
}
