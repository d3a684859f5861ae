/*
 * enter() gives each new turn the latch its predecessor opens on destruction, so the tail belongs
 * to the newest turn.
 */
#include "core/async/serial_task_queue.h"

QCoro::Task<> SerialTaskQueue::Turn::wait(Clock& clock) const {
    if (m_previous && !m_previous->isOpen()) co_await AsyncLatch::wait(m_previous, clock, -1);
}

SerialTaskQueue::Turn SerialTaskQueue::enter() {
    auto mine = AsyncLatch::create();
    Turn turn(m_tail, mine);
    m_tail = std::move(mine);
    return turn;
}
