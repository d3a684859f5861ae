#pragma once
#include "core/async/async_latch.h"
#include "core/async/detached_task.h"
#include <QCoroTask>
#include <memory>
#include <optional>

namespace Async {
namespace detail {
template <class T>
QCoro::Task<> fillSlot(QCoro::Task<T> task, std::shared_ptr<std::optional<T>> slot, std::shared_ptr<AsyncLatch> done) {
    *slot = co_await std::move(task);
    done->open();
}
}  // namespace detail

// The task's value, or none when `timeoutMs` passes on `clock` first. The
// task is not stopped: it runs on and its late value is dropped, so it must
// hold only what it owns (or check its owner) after each of its own awaits.
template <class T>
QCoro::Task<std::optional<T>> withTimeout(QCoro::Task<T> task, Clock& clock, qint64 timeoutMs) {
    auto slot = std::make_shared<std::optional<T>>();
    auto done = AsyncLatch::create();
    startDetached(detail::fillSlot(std::move(task), slot, done), "timed task");
    if (!done->isOpen() && !co_await AsyncLatch::wait(done, clock, timeoutMs)) co_return std::nullopt;
    co_return std::move(*slot);
}
}  // namespace Async
