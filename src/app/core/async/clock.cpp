/*
 * Implements the process clock on Qt's timers and elapsed counter, and builds waits, one-shot
 * callbacks and unique stamps on the Clock interface. Both sleep() and singleShot() take their
 * timer from createTimer(), so they follow whichever clock they are called on. Monotonic time
 * counts from the construction of the system clock, while wall time is read afresh at each call.
 */
#include "core/async/clock.h"
#include "core/async/queued_signal_wait.h"
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <chrono>

namespace {

class SystemTimer final : public ClockTimer {
public:
    explicit SystemTimer(QObject* parent) : ClockTimer(parent) {
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, &ClockTimer::timeout);
    }
    // Clamped before narrowing to int: -5 starts the timer with 0, and 3000000000 with 2147483647.
    void start(qint64 intervalMs) override { m_timer.start(static_cast<int>(qBound<qint64>(qint64(0), intervalMs, qint64(INT_MAX)))); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }
    void setSingleShot(bool singleShot) override { m_timer.setSingleShot(singleShot); }
    qint64 intervalMs() const override { return m_timer.interval(); }

private:
    QTimer m_timer;
};

class SystemClock final : public Clock {
public:
    SystemClock() { m_elapsed.start(); }
    qint64 nowMs() const override { return m_elapsed.elapsed(); }
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    qint64 wallMicros() const override {
        using namespace std::chrono;
        return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    }
    std::unique_ptr<ClockTimer> createTimer(QObject* parent) override {
        return std::make_unique<SystemTimer>(parent);
    }

private:
    QElapsedTimer m_elapsed;
};

}  // namespace

Clock::~Clock() = default;

qint64 Clock::uniqueWallMicros() const {
    static std::atomic<qint64> last{0};
    const qint64 now = wallMicros();
    qint64 previous = last.load();
    qint64 next = 0;
    // A failed exchange reloads previous, so next is worked out again. With last at 1000, a
    // reading of 990 or 1000 gives 1001, and 1005 gives 1005.
    do {
        next = now > previous ? now : previous + 1;
    } while (!last.compare_exchange_weak(previous, next));
    return next;
}

Clock& Clock::system() {
    static SystemClock clock;
    return clock;
}

QCoro::Task<> Clock::sleep(qint64 ms) {
    auto timer = createTimer();
    timer->setSingleShot(true);
    timer->start(ms);
    co_await QueuedSignalWait(timer.get(), &ClockTimer::timeout);
}

void Clock::singleShot(qint64 ms, QObject* context, std::function<void()> fn) {
    auto* timer = createTimer().release();
    QPointer<QObject> guard(context);
    // Kept apart from the guard, which is null both without a context and after the context died;
    // only the second case drops fn.
    const bool hasContext = context != nullptr;
    timer->setSingleShot(true);
    QObject::connect(timer, &ClockTimer::timeout, timer, [timer, guard, hasContext, fn = std::move(fn)]() {
        // Nothing else owns the released timer, and its own signal is still being delivered here,
        // so the deletion must wait.
        timer->deleteLater();
        if (!hasContext || guard) fn();
    });
    if (context) QObject::connect(context, &QObject::destroyed, timer, &QObject::deleteLater);
    timer->start(ms);
}
#include "moc_clock.cpp"
