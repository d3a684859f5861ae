#pragma once
#include "core/async/clock.h"
#include <QList>
#include <QPointer>

// A clock that stands still until the test advances it. Timers fire in due
// order during advance(), each seeing nowMs() at its own due time.
class FakeClock final : public Clock {
public:
    explicit FakeClock(qint64 startMs = 1'000'000, QDateTime wallStart = QDateTime(QDate(2026, 1, 1), QTime(12, 0)));
    ~FakeClock() override;

    qint64 nowMs() const override { return m_nowMs; }
    QDateTime now() const override { return m_wallStart.addMSecs(m_nowMs - m_startMs); }
    std::unique_ptr<ClockTimer> createTimer(QObject* parent = nullptr) override;

    // Moves time forward, firing every timer that falls due on the way;
    // queued events and coroutine resumptions are processed after each.
    void advance(qint64 ms);
    // Active timers (for tests that check nothing is left scheduled).
    int activeTimerCount() const;
    // Due time of the next active timer, or -1.
    qint64 nextDueMs() const;

private:
    friend class FakeClockTimer;
    qint64 m_startMs;
    qint64 m_nowMs;
    QDateTime m_wallStart;
    QList<QPointer<ClockTimer>> m_timers;
};
