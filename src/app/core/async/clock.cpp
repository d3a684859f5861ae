#include "core/async/clock.h"
#include <QCoroSignal>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

namespace {

class SystemTimer final : public ClockTimer {
public:
    explicit SystemTimer(QObject* parent) : ClockTimer(parent) {
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, &ClockTimer::timeout);
    }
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
    std::unique_ptr<ClockTimer> createTimer(QObject* parent) override {
        return std::make_unique<SystemTimer>(parent);
    }

private:
    QElapsedTimer m_elapsed;
};

}  // namespace

Clock::~Clock() = default;

Clock& Clock::system() {
    static SystemClock clock;
    return clock;
}

QCoro::Task<> Clock::sleep(qint64 ms) {
    auto timer = createTimer();
    timer->setSingleShot(true);
    timer->start(ms);
    co_await qCoro(timer.get(), &ClockTimer::timeout);
}

void Clock::singleShot(qint64 ms, QObject* context, std::function<void()> fn) {
    auto* timer = createTimer().release();
    QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    timer->setSingleShot(true);
    QObject::connect(timer, &ClockTimer::timeout, timer, [timer, guard, hasContext, fn = std::move(fn)]() {
        timer->deleteLater();
        if (!hasContext || guard) fn();
    });
    if (context) QObject::connect(context, &QObject::destroyed, timer, &QObject::deleteLater);
    timer->start(ms);
}
