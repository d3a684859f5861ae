#pragma once
#include <QCoroFuture>
#include <QCoroTask>
#include <QtConcurrent/QtConcurrentRun>
#include <type_traits>
#include <utility>

namespace Async {
// Runs `work` on the global thread pool and resumes the caller on its own
// thread with the value `work` returns. `work` owns what it reads (capture
// by value): its caller may be gone by the time it ends.
template <class Work>
QCoro::Task<std::invoke_result_t<Work>> offThread(Work work) {
    co_return co_await QtConcurrent::run(std::move(work));
}
}  // namespace Async
