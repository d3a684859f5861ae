#pragma once
#include "app_export.h"
#include <QHash>
#include <QString>
#include <optional>

// The favourite value the app last set per streaming song id. The device keeps
// echoing the old flag for a while, so the app's value wins for 300 s
// (monotonic clock: a wall-clock step must not extend or cut it).
class APP_EXPORT FavoriteSnapshotStore {
public:
    static constexpr qint64 kLifetimeMs = 300'000;

    struct RollbackOutcome {
        bool rolledBack = false;
        std::optional<bool> storedValue;  // what was there when refused
    };

    // Ids are trimmed; a blank id is ignored.
    void remember(const QString& songId, bool value, qint64 nowMs);
    // The remembered value of a live snapshot; expired ones are removed first.
    std::optional<bool> valueFor(const QString& songId, qint64 nowMs);
    // Removes the snapshot only when it still holds `failedValue`: a newer
    // choice of the user is never undone by an older request's failure.
    RollbackOutcome takeForRollback(const QString& songId, bool failedValue, qint64 nowMs);
    void prune(qint64 nowMs);
    int size() const { return int(m_snapshots.size()); }

    bool operator==(const FavoriteSnapshotStore&) const = default;

private:
    struct Snapshot {
        bool favoriteValue = false;
        qint64 recordedAtMs = 0;
        bool operator==(const Snapshot&) const = default;
    };
    QHash<QString, Snapshot> m_snapshots;
};
