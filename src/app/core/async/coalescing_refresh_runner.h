#pragma once
#include "app_export.h"
#include "core/async/async_latch.h"
#include <QCoroTask>
#include <exception>
#include <functional>
#include <memory>

// Lets a list be refreshed at any time: a request during a refresh joins it,
// and forced requests during a pass cause exactly one more forced pass.
class APP_EXPORT CoalescingRefreshRunner {
public:
    using Refresh = std::function<QCoro::Task<>(bool force)>;

    CoalescingRefreshRunner();

    // Completes with the refresh in progress (or a new one); fails for every
    // joined caller when a pass throws.
    QCoro::Task<> run(bool force, Refresh refresh);
    bool isRunning() const;

private:
    struct Operation {
        std::shared_ptr<AsyncLatch> done = AsyncLatch::create();
        std::exception_ptr error;
    };
    struct State {
        std::shared_ptr<Operation> running;
        bool rerunRequested = false;
    };

    static QCoro::Task<> passLoop(std::shared_ptr<State> state, std::shared_ptr<Operation> op, bool force,
                                  Refresh refresh);
    static QCoro::Task<> join(std::shared_ptr<Operation> op);

    std::shared_ptr<State> m_state;
};
