#pragma once
#include "app_export.h"
#include "core/async/async_latch.h"
#include <memory>

// Handed to each command the latest-wins scheduler runs: its signal
// completes once a newer different command arrived, the scheduler was
// disposed, or the run ended, so the command can give up obsolete work.
class APP_EXPORT LatestWinsExecutionContext {
public:
    LatestWinsExecutionContext() : m_signal(AsyncLatch::create()) {}

    bool isCompleted() const { return m_signal->isOpen(); }
    const std::shared_ptr<AsyncLatch>& signal() const { return m_signal; }
    void complete() { m_signal->open(); }

private:
    std::shared_ptr<AsyncLatch> m_signal;
};
