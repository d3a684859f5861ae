#include "live_clock.h"
#include <QCoreApplication>
#include <QList>
#include <QMutex>
#include <QThread>
#include <atomic>

class LiveClockTimer;

struct LiveClock::Core {
    Clock& real = Clock::system();
    std::atomic<qint64> pushedMs{0};
    // Timers may be made on any thread; each fires on its own.
    QMutex lock;
    QList<LiveClockTimer*> timers;

    qint64 nowMs() const { return real.nowMs() + pushedMs.load(); }
    void forget(LiveClockTimer* timer) {
        QMutexLocker hold(&lock);
        timers.removeOne(timer);
    }
};

class LiveClockTimer final : public ClockTimer {
public:
    LiveClockTimer(std::shared_ptr<LiveClock::Core> core, QObject* parent) : ClockTimer(parent), m_core(std::move(core)) {
        m_real->setSingleShot(true);
        QObject::connect(m_real.get(), &ClockTimer::timeout, this, [this] { wake(); });
    }
    ~LiveClockTimer() override { m_core->forget(this); }

    void start(qint64 intervalMs) override {
        m_interval = qMax<qint64>(0, intervalMs);
        m_due = m_core->nowMs() + m_interval;
        m_active = true;
        arm();
    }
    void stop() override {
        m_active = false;
        m_real->stop();
    }
    bool isActive() const override { return m_active; }
    void setSingleShot(bool singleShot) override { m_singleShot = singleShot; }
    qint64 intervalMs() const override { return m_interval; }

    qint64 due() const { return m_due; }
    // Fires once the due time has come, by real time or a push; else waits out the rest in real time.
    void wake() {
        if (!m_active) return;
        if (m_due > m_core->nowMs()) arm();
        else fire();
    }
    void fire() {
        if (m_singleShot) m_active = false;
        else m_due += qMax<qint64>(1, m_interval);
        arm();
        emit timeout();  // the handler may delete this timer
    }
    // The real timer set to the time left, which a push shortens.
    void arm() {
        if (!m_active) {
            m_real->stop();
            return;
        }
        m_real->start(qMax<qint64>(0, m_due - m_core->nowMs()));
    }

private:
    std::shared_ptr<LiveClock::Core> m_core;
    std::unique_ptr<ClockTimer> m_real = Clock::system().createTimer();
    qint64 m_interval = 0;
    qint64 m_due = 0;
    bool m_active = false;
    bool m_singleShot = false;
};

LiveClock::LiveClock() : m_core(std::make_shared<Core>()) {}

LiveClock::~LiveClock() = default;

qint64 LiveClock::nowMs() const { return m_core->nowMs(); }

QDateTime LiveClock::now() const { return m_core->real.now().addMSecs(m_core->pushedMs.load()); }

std::unique_ptr<ClockTimer> LiveClock::createTimer(QObject* parent) {
    auto timer = std::make_unique<LiveClockTimer>(m_core, parent);
    QMutexLocker hold(&m_core->lock);
    m_core->timers.append(timer.get());
    return timer;
}

namespace {
// This thread's active timer due soonest, no later than `untilMs`; null: none.
LiveClockTimer* nextDue(LiveClock::Core& core, qint64 untilMs) {
    QMutexLocker hold(&core.lock);
    LiveClockTimer* next = nullptr;
    for (LiveClockTimer* t : core.timers)
        if (t->thread() == QThread::currentThread() && t->isActive() && t->due() <= untilMs && (!next || t->due() < next->due()))
            next = t;
    return next;
}
}  // namespace

void LiveClock::advance(qint64 ms) {
    Core& core = *m_core;
    const qint64 push = qMax<qint64>(0, ms);
    const qint64 target = core.nowMs() + push;
    QCoreApplication::processEvents();
    while (LiveClockTimer* next = nextDue(core, target)) {
        if (const qint64 ahead = next->due() - core.nowMs(); ahead > 0) core.pushedMs += ahead;
        next->fire();
        QCoreApplication::processEvents();
    }
    // The push lands on its target: the real time the fired timers' work took is part of it, not
    // added on top, or a window just past the target would run out under a busy machine.
    if (const qint64 toTarget = target - core.real.nowMs(); core.pushedMs.load() < toTarget) core.pushedMs.store(toTarget);
    {
        // The timers still waiting have less real time left; each is set again on its own thread.
        QMutexLocker hold(&core.lock);
        for (LiveClockTimer* t : core.timers) {
            if (t->thread() == QThread::currentThread()) t->arm();
            else QMetaObject::invokeMethod(t, [t] { t->wake(); }, Qt::QueuedConnection);
        }
    }
    QCoreApplication::processEvents();
}
