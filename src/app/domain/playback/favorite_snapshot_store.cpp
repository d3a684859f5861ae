/*
 * Keeps one time-stamped favourite value per trimmed song id; both reading and rolling back prune
 * first, so neither sees an expired value.
 */
#include "domain/playback/favorite_snapshot_store.h"

void FavoriteSnapshotStore::remember(const QString& songId, bool value, qint64 nowMs) {
    const QString id = songId.trimmed();
    if (id.isEmpty()) return;
    m_snapshots.insert(id, Snapshot{value, nowMs});
}

void FavoriteSnapshotStore::prune(qint64 nowMs) {
    for (auto it = m_snapshots.begin(); it != m_snapshots.end();) {
        // Age 300,000 ms is already expired: a value recorded at 1,000 survives at 300,999 and
        // goes at 301,000.
        if (nowMs - it->recordedAtMs >= kLifetimeMs) it = m_snapshots.erase(it);
        else ++it;
    }
}

std::optional<bool> FavoriteSnapshotStore::valueFor(const QString& songId, qint64 nowMs) {
    prune(nowMs);
    const QString id = songId.trimmed();
    if (id.isEmpty()) return std::nullopt;
    const auto it = m_snapshots.constFind(id);
    if (it == m_snapshots.cend()) return std::nullopt;
    return it->favoriteValue;
}

FavoriteSnapshotStore::RollbackOutcome FavoriteSnapshotStore::takeForRollback(const QString& songId, bool failedValue,
                                                                            qint64 nowMs) {
    prune(nowMs);
    const QString id = songId.trimmed();
    const auto it = m_snapshots.find(id);
    if (id.isEmpty() || it == m_snapshots.end()) return {};
    // If the user set true and then false, the failure of the first request finds false here and
    // leaves it in place.
    if (it->favoriteValue != failedValue) return {false, it->favoriteValue};
    m_snapshots.erase(it);
    return {true, failedValue};
}
