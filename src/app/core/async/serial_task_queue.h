#pragma once
#include "app_export.h"
#include "core/async/async_latch.h"
#include <memory>

// Runs operations one after another in the order they asked for a turn; a
// failed or dropped operation still hands the turn on, so it never blocks the
// next one.
class APP_EXPORT SerialTaskQueue {
public:
    // One place in the queue: wait for `previous`, then run; the turn passes
    // on when the Turn is destroyed (the end of the coroutine that holds it).
    class Turn {
    public:
        Turn(std::shared_ptr<AsyncLatch> previous, std::shared_ptr<AsyncLatch> mine)
            : m_previous(std::move(previous)), m_mine(std::move(mine)) {}
        Turn(Turn&&) = default;
        Turn& operator=(Turn&&) = delete;
        ~Turn() {
            if (m_mine) m_mine->open();
        }
        QCoro::Task<> wait(Clock& clock) const;

    private:
        std::shared_ptr<AsyncLatch> m_previous;
        std::shared_ptr<AsyncLatch> m_mine;
    };

    Turn enter();
    // Opens once everything queued so far has finished.
    std::shared_ptr<AsyncLatch> tail() const { return m_tail; }

private:
    std::shared_ptr<AsyncLatch> m_tail;
};
