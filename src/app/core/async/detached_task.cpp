/*
 * Runs a task to its end with nobody holding it and turns an escaping exception into a logged
 * warning. A bool task first goes through dropAnswer(), which discards the value but lets
 * exceptions pass on to the same handler.
 */
#include "core/async/detached_task.h"
#include <QByteArray>
#include <QDebug>
#include <exception>
#include "core/log/log_categories.h"

namespace {
// Both arguments are taken by value because the frame can outlive the call that started it, and
// with it the caller's text.
QCoro::Task<> awaitDetachedTask(QCoro::Task<> task, QByteArray what) {
    try {
        co_await std::move(task);
    } catch (const std::exception& e) {
        qCWarning(lcCore).noquote() << "[Async]" << QString::fromUtf8(what) << "failed:" << QString::fromUtf8(e.what());
    } catch (...) {
        qCWarning(lcCore).noquote() << "[Async]" << QString::fromUtf8(what) << "failed with an unknown error";
    }
}
QCoro::Task<> dropAnswer(QCoro::Task<bool> task) { co_await std::move(task); }
}  // namespace

namespace Async {
void startDetached(QCoro::Task<> task, const char* what) {
    // The frame outlives the dropped handle and frees itself when it ends.
    [[maybe_unused]] auto running = awaitDetachedTask(std::move(task), QByteArray(what));
}
void startDetached(QCoro::Task<bool> task, const char* what) { startDetached(dropAnswer(std::move(task)), what); }
}  // namespace Async
