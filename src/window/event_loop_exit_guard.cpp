#include "window/event_loop_exit_guard.h"
#include <QDebug>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>
#include <dlfcn.h>
#include <unistd.h>
#include "window/start_log.h"

namespace {
enum ExitGuardState { Disarmed, Armed, Ending };
std::atomic<int> g_exitGuardState{Disarmed};
// Swapped while the display's loss may be ending the process on another
// thread: a replaced function is kept until the guard ends.
std::atomic<std::function<void()>*> g_exitGuardBeforeExit{nullptr};
std::vector<std::unique_ptr<std::function<void()>>> g_exitGuardRetired;
QtMessageHandler g_exitGuardPreviousHandler = nullptr;

void endWithoutExitDestructors() {
    int armed = Armed;
    if (!g_exitGuardState.compare_exchange_strong(armed, Ending)) {
        // The display's loss reaches two threads at once (the plug-in's message
        // on its event thread, Xlib's exit() on the GUI thread): the one that
        // came second waits for the first to end the process, so exit() never
        // goes on to run destructors beside it.
        if (armed == Ending)
            for (;;) pause();
        return;
    }
    qCWarning(lcStart).noquote() << "[Main] exit requested while the event loop runs (display lost?): ending now";
    if (auto* beforeExit = g_exitGuardBeforeExit.load(); beforeExit && *beforeExit) (*beforeExit)();
    _exit(1);
}
// The platform plug-in says why it is about to call exit() on its event
// thread; ending here comes before any exit handler or global destructor,
// whichever order they were registered in, so no object with a timer is torn
// down on that thread.
void endOnDisplayLoss(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (g_exitGuardPreviousHandler) g_exitGuardPreviousHandler(type, context, message);
    if (g_exitGuardState == Armed && EventLoopExitGuard::isDisplayLoss(message)) endWithoutExitDestructors();
}
// Xlib's default I/O error handler calls exit() on the thread that used the
// display (the GUI thread, for the GL integration) while the plug-in's thread
// may be ending the process here: exit() would run the destructors of globals
// made after the guard registered, the log's masks among them, under the log's
// last flush. Its own handler ends the process the guard's way; disarmed, it
// returns and Xlib exits as it always does.
int endOnXlibIoError(void*) {
    endWithoutExitDestructors();
    return 0;
}
// Looked up, not linked: only the X11 platform plug-in loads Xlib.
void takeXlibIoErrors() {
    using Handler = int (*)(void*);
    using SetHandler = Handler (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(RTLD_DEFAULT, "XSetIOErrorHandler"))) set(endOnXlibIoError);
}
}  // namespace

EventLoopExitGuard::EventLoopExitGuard(std::function<void()> beforeExit) {
    g_exitGuardBeforeExit = new std::function<void()>(std::move(beforeExit));
    g_exitGuardState = Armed;
    g_exitGuardPreviousHandler = qInstallMessageHandler(endOnDisplayLoss);
    registerAgain();
}

EventLoopExitGuard::~EventLoopExitGuard() {
    g_exitGuardState = Disarmed;
    qInstallMessageHandler(std::exchange(g_exitGuardPreviousHandler, nullptr));
    delete g_exitGuardBeforeExit.exchange(nullptr);
    g_exitGuardRetired.clear();
}

void EventLoopExitGuard::setBeforeExit(std::function<void()> beforeExit) {
    auto* replaced = g_exitGuardBeforeExit.exchange(new std::function<void()>(std::move(beforeExit)));
    g_exitGuardRetired.emplace_back(replaced);
}

bool EventLoopExitGuard::isDisplayLoss(const QString& message) {
    return message.startsWith(QLatin1String("The X11 connection broke"));
}

void EventLoopExitGuard::registerAgain() {
    std::atexit(endWithoutExitDestructors);
    takeXlibIoErrors();
}
