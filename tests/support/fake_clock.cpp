/*
 * Timers made here are registered with the clock through weak pointers, and their owners keep
 * them. advance() repeatedly picks the earliest one due, moves the time to it, fires it and drains
 * the event loop, so work set off by one timer can schedule another within the same advance.
 */
#include "fake_clock.h"
#include <QCoreApplication>
#include <limits>

class FakeClockTimer final : public ClockTimer {
public:
    FakeClockTimer(FakeClock& clock, QObject* parent) : ClockTimer(parent), m_clock(clock) {}
    void start(qint64 intervalMs) override {
        m_interval = qMax<qint64>(0, intervalMs);
        m_due = m_clock.nowMs() + m_interval;
        m_active = true;
    }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }
    void setSingleShot(bool singleShot) override { m_singleShot = singleShot; }
    qint64 intervalMs() const override { return m_interval; }

    qint64 due() const { return m_due; }
    void fire() {
        // The state changes before the signal, so a handler may restart or stop the timer and have
        // that last. A repeating timer moves on by at least 1 ms; with a step of 0 it would stay
        // due and advance() would never finish.
        if (m_singleShot) m_active = false;
        else m_due += qMax<qint64>(1, m_interval);
        emit timeout();
    }

private:
    FakeClock& m_clock;
    qint64 m_interval = 0;
    qint64 m_due = 0;
    bool m_active = false;
    bool m_singleShot = false;
};

FakeClock::FakeClock(qint64 startMs, QDateTime wallStart)
    : m_startMs(startMs), m_nowMs(startMs), m_wallStart(std::move(wallStart)) {}

FakeClock::~FakeClock() = default;

std::unique_ptr<ClockTimer> FakeClock::createTimer(QObject* parent) {
    auto timer = std::make_unique<FakeClockTimer>(*this, parent);
    m_timers.append(QPointer<ClockTimer>(timer.get()));
    return timer;
}

qint64 FakeClock::nextDueMs() const {
    qint64 best = -1;
    for (const auto& t : m_timers) {
        auto* ft = static_cast<FakeClockTimer*>(t.data());
        if (ft && ft->isActive() && (best < 0 || ft->due() < best)) best = ft->due();
    }
    return best;
}

int FakeClock::activeTimerCount() const {
    int n = 0;
    for (const auto& t : m_timers)
        if (t && t->isActive()) ++n;
    return n;
}

// A repeating 40 ms timer started at 0 fires at 40 and 80 during advance(100), and the clock ends
// at 100. A negative amount counts as 0.
void FakeClock::advance(qint64 ms) {
    const qint64 target = m_nowMs + qMax<qint64>(0, ms);
    // Events already queued run first, so timers they start count towards this advance.
    QCoreApplication::processEvents();
    for (;;) {
        // Destroyed timers are dropped on every round, which lets the search below use the
        // pointers unchecked.
        m_timers.removeIf([](const QPointer<ClockTimer>& t) { return t.isNull(); });
        FakeClockTimer* next = nullptr;
        for (const auto& t : m_timers) {
            auto* ft = static_cast<FakeClockTimer*>(t.data());
            // The strict comparison lets the timer created first win when two are due together.
            if (ft->isActive() && ft->due() <= target && (!next || ft->due() < next->due())) next = ft;
        }
        if (!next) break;
        m_nowMs = qMax(m_nowMs, next->due());
        next->fire();
        QCoreApplication::processEvents();
    }
    // A handler may have advanced the clock past this target from inside a
    // timer or the event loop: time never runs back.
    m_nowMs = qMax(m_nowMs, target);
    QCoreApplication::processEvents();
}
