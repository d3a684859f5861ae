#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include <coroutine>
#include <utility>

namespace {

// Suspends until the latch's next wake, resumed through a queued call (never
// inside the emitter). Two wakes can be queued before the first is delivered
// (a time-out and an open in one turn): the handle is shared with the
// connection and cleared on the first, so a later one finds nothing to resume,
// and a waiter destroyed while suspended clears it too.
class NextWake {
public:
    explicit NextWake(AsyncLatch* latch) : m_latch(latch) {}
    NextWake(const NextWake&) = delete;
    NextWake& operator=(const NextWake&) = delete;
    ~NextWake() {
        if (m_handle) *m_handle = {};
        QObject::disconnect(m_connection);
    }
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> awaiting) {
        m_handle = std::make_shared<std::coroutine_handle<>>(awaiting);
        m_connection = QObject::connect(
            m_latch, &AsyncLatch::wake, m_latch,
            [handle = m_handle] {
                if (*handle) std::exchange(*handle, {}).resume();
            },
            Qt::QueuedConnection);
    }
    void await_resume() { QObject::disconnect(m_connection); }

private:
    AsyncLatch* m_latch;
    std::shared_ptr<std::coroutine_handle<>> m_handle;
    QMetaObject::Connection m_connection;
};

}  // namespace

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
    while (!latch->m_open && !timedOut) co_await NextWake(latch.get());
    co_return latch->m_open;
}
