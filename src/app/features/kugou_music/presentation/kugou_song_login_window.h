#pragma once
#include "app_export.h"
#include <QString>
#include <optional>

class Clock;

// The song sheet's last full login check: within 300 s of a check whose
// player sync went through (30 s when it failed), for the same signed-in
// user, the sheet does not check again. One per app, on the monotonic clock.
class APP_EXPORT KugouSongLoginWindow {
public:
    static constexpr qint64 kSyncedMs = 300'000;
    static constexpr qint64 kFailedSyncMs = 30'000;

    explicit KugouSongLoginWindow(Clock& clock) : m_clock(clock) {}

    bool isFresh(bool hasUserAuth, const QString& userId) const;
    void remember(bool synced, const QString& userId);

private:
    Clock& m_clock;
    std::optional<qint64> m_checkedAtMs;
    bool m_synced = false;
    QString m_userId;
};
