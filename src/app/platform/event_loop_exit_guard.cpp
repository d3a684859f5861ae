#include "platform/event_loop_exit_guard.h"
#include <QDebug>
#include <atomic>
#include <cstdlib>
#include <utility>
#include <unistd.h>
#include "core/log/log_categories.h"

namespace {
std::atomic<bool> g_exitGuardArmed{false};
std::function<void()>* g_exitGuardBeforeExit = nullptr;
QtMessageHandler g_exitGuardPreviousHandler = nullptr;

void endWithoutExitDestructors() {
    if (!g_exitGuardArmed.exchange(false)) return;
    qCWarning(lcPlatform).noquote() << "[Main] exit requested while the event loop runs (display lost?): ending now";
    if (g_exitGuardBeforeExit && *g_exitGuardBeforeExit) (*g_exitGuardBeforeExit)();
    _exit(1);
}
// The platform plug-in says why it is about to call exit() on its event
// thread; ending here comes before any exit handler or global destructor,
// whichever order they were registered in, so no object with a timer is torn
// down on that thread.
void endOnDisplayLoss(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (g_exitGuardPreviousHandler) g_exitGuardPreviousHandler(type, context, message);
    if (g_exitGuardArmed && EventLoopExitGuard::isDisplayLoss(message)) endWithoutExitDestructors();
}
}  // namespace

EventLoopExitGuard::EventLoopExitGuard(std::function<void()> beforeExit) {
    g_exitGuardBeforeExit = new std::function<void()>(std::move(beforeExit));
    g_exitGuardArmed = true;
    g_exitGuardPreviousHandler = qInstallMessageHandler(endOnDisplayLoss);
    registerAgain();
}

EventLoopExitGuard::~EventLoopExitGuard() {
    g_exitGuardArmed = false;
    qInstallMessageHandler(std::exchange(g_exitGuardPreviousHandler, nullptr));
    delete std::exchange(g_exitGuardBeforeExit, nullptr);
}

bool EventLoopExitGuard::isDisplayLoss(const QString& message) {
    return message.startsWith(QLatin1String("The X11 connection broke"));
}

void EventLoopExitGuard::registerAgain() { std::atexit(endWithoutExitDestructors); }
