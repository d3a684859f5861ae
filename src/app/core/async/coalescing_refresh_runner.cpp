/*
 * Shares one refresh among its callers: the first starts passLoop(), later ones join its
 * operation, and each waits on that operation's latch and rethrows its error. A joiner's own
 * refresh function is not used. The loop holds the state and the operation by shared pointer, so
 * it can outlast the runner.
 */
#include "core/async/coalescing_refresh_runner.h"
#include "core/async/clock.h"

CoalescingRefreshRunner::CoalescingRefreshRunner() : m_state(std::make_shared<State>()) {}

bool CoalescingRefreshRunner::isRunning() const { return m_state->running != nullptr; }

QCoro::Task<> CoalescingRefreshRunner::run(bool force, Refresh refresh) {
    if (!m_state->running) {
        auto op = std::make_shared<Operation>();
        m_state->running = op;
        passLoop(m_state, op, force, std::move(refresh));  // runs on; joined below
        // Joins the local op, because a refresh that ended without suspending has already cleared
        // running.
        return join(op);
    }
    if (force) m_state->rerunRequested = true;
    return join(m_state->running);
}

QCoro::Task<> CoalescingRefreshRunner::passLoop(std::shared_ptr<State> state, std::shared_ptr<Operation> op,
                                                bool force, Refresh refresh) {
    try {
        do {
            // Cleared before the pass, so three forced requests during it leave one true flag and
            // cause one more pass.
            state->rerunRequested = false;
            co_await refresh(force);
            force = state->rerunRequested;
        } while (force);
    } catch (...) {
        op->error = std::current_exception();  // no extra pass after a failed one
    }
    // Cleared before the latch opens, so a later run() starts a new operation instead of joining
    // the finished one.
    if (state->running == op) state->running.reset();
    op->done->open();
}

QCoro::Task<> CoalescingRefreshRunner::join(std::shared_ptr<Operation> op) {
    co_await AsyncLatch::wait(op->done, Clock::system(), -1);
    if (op->error) std::rethrow_exception(op->error);
}
