#pragma once
#include "window/window_export.h"
#include <QString>
#include <functional>

// Qt and Xlib call exit(1) from whatever thread notices that the display went
// away, while the event loop and the render thread still run. Exit-time
// destructors would then tear down Qt's globals under those threads. While a
// guard is armed, such an exit ends the process at once (after `beforeExit`,
// e.g. a log flush) with the code Qt gives, 1; a normal end disarms it first.
// The guard also ends the process as soon as the platform plug-in logs the
// broken connection, before exit() can run anything at all.
class WINDOW_EXPORT EventLoopExitGuard {
public:
    explicit EventLoopExitGuard(std::function<void()> beforeExit);
    ~EventLoopExitGuard();
    EventLoopExitGuard(const EventLoopExitGuard&) = delete;
    EventLoopExitGuard& operator=(const EventLoopExitGuard&) = delete;

    // What runs before such an exit from now on (the program arms the guard
    // before the App library is loaded, which then adds its log's flush).
    void setBeforeExit(std::function<void()> beforeExit);

    // Exit handlers run last-registered-first: registering again once the
    // window is up puts the guard ahead of globals created since.
    void registerAgain();

    // Whether a message of the platform plug-in announces its exit() for a lost display.
    static bool isDisplayLoss(const QString& message);
};
