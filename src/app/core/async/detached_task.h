#pragma once
#include "app_export.h"
#include <QCoroTask>

namespace Async {
// Starts a task nobody waits for. Its owner checks a QPointer or a generation
// after every co_await as usual; this only makes sure an escaping exception
// is logged with what the task was for, instead of vanishing with the frame.
APP_EXPORT void startDetached(QCoro::Task<> task, const char* what);
// The same for a task whose answer nobody reads.
APP_EXPORT void startDetached(QCoro::Task<bool> task, const char* what);
}  // namespace Async
