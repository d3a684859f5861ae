#include "core/async/async_latch.h"
#include <utility>
#include "core/async/clock.h"
#include "core/async/queued_signal_wait.h"

std::shared_ptr<AsyncLatch> AsyncLatch::create() {
    // deleteLater: the last waiter may be resumed from this object's own signal.
    return std::shared_ptr<AsyncLatch>(new AsyncLatch, [](AsyncLatch* latch) { latch->deleteLater(); });
}

void AsyncLatch::openWith(int outcome) {
    if (m_open) return;
    m_open = true;
    m_outcome = outcome;
    emit wake();
}

QCoro::Task<bool> AsyncLatch::wait(std::shared_ptr<AsyncLatch> latch, Clock& clock, qint64 timeoutMs) {
    if (latch->m_open) co_return true;
    if (timeoutMs == 0) co_return false;
    bool timedOut = false;  // lives in this frame, which outlives the timer below
    std::unique_ptr<ClockTimer> timer;
    if (timeoutMs > 0) {
        timer = clock.createTimer();
        timer->setSingleShot(true);
        QObject::connect(timer.get(), &ClockTimer::timeout, latch.get(), [&timedOut, raw = latch.get()] {
            timedOut = true;
            emit raw->wake();
        });
        timer->start(timeoutMs);
    }
    // A time-out and an open can queue two wakes in one turn; the wait resumes once.
    while (!latch->m_open && !timedOut) co_await QueuedSignalWait(latch.get(), &AsyncLatch::wake);
    co_return std::as_const(latch->m_open);
}
#include "moc_async_latch.cpp"
