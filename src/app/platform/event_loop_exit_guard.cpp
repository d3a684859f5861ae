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

void endWithoutExitDestructors() {
    if (!g_exitGuardArmed.exchange(false)) return;
    qCWarning(lcPlatform).noquote() << "[Main] exit requested while the event loop runs (display lost?): ending now";
    if (g_exitGuardBeforeExit && *g_exitGuardBeforeExit) (*g_exitGuardBeforeExit)();
    _exit(1);
}
}  // namespace

EventLoopExitGuard::EventLoopExitGuard(std::function<void()> beforeExit) {
    g_exitGuardBeforeExit = new std::function<void()>(std::move(beforeExit));
    g_exitGuardArmed = true;
    registerAgain();
}

EventLoopExitGuard::~EventLoopExitGuard() {
    g_exitGuardArmed = false;
    delete std::exchange(g_exitGuardBeforeExit, nullptr);
}

void EventLoopExitGuard::registerAgain() { std::atexit(endWithoutExitDestructors); }
