/*
 * Waits for a condition to be confirmed while its request is still current, testing at once and
 * then whenever the listened source calls back, until a time-out. Currency is tested first, so a
 * stale request yields false even when confirmed.
 */
#include "core/async/playback_confirmation_waiter.h"
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include <memory>

QCoro::Task<bool> PlaybackConfirmationWaiter::waitWith(std::function<bool()> stillCurrent,
                                                       std::function<bool()> confirmed, Listen listen) {
    if (!stillCurrent()) co_return false;
    if (confirmed()) co_return true;
    struct Wait {
        std::shared_ptr<AsyncLatch> done = AsyncLatch::create();
        bool result = false;
    };
    // Shared with every copy of check, so a callback arriving after the wait ended still finds
    // valid state.
    auto wait = std::make_shared<Wait>();
    // Only the first answer counts.
    auto check = [wait, stillCurrent, confirmed] {
        if (wait->done->isOpen()) return;
        if (!stillCurrent()) {
            wait->result = false;
            wait->done->open();
        } else if (confirmed()) {
            wait->result = true;
            wait->done->open();
        }
    };
    const QMetaObject::Connection connection = listen(check);
    // Catches a confirmation that came before listen() connected, which no later signal may
    // report.
    check();
    const bool answered = co_await AsyncLatch::wait(wait->done, m_clock, kTimeoutMs);
    QObject::disconnect(connection);
    co_return answered && wait->result;
}
