#pragma once
#include <QElapsedTimer>
#include <QRect>

class EventLoopExitGuard;
class QQmlApplicationEngine;
class QQuickWindow;
class QuitSignalWatcher;

// What the program hands to the App library, loaded once the window's first
// frame is on screen. The App takes the engine (and with it the window): it
// must end before the App's root, whose objects its QML uses.
struct AppStart {
    QQmlApplicationEngine* engine = nullptr;
    QQuickWindow* window = nullptr;
    QuitSignalWatcher* quitWatcher = nullptr;
    EventLoopExitGuard* exitGuard = nullptr;
    QRect restoredGeometry;   // the stored normal geometry the window opened with; invalid for none
    QElapsedTimer sinceMain;  // started as `main` was entered
    qint64 firstFrameMs = -1;  // after `main`; -1 while the window has drawn none
};

// The program's one window, from the window library's QML module.
inline constexpr char kAppWindowUrl[] = "qrc:/VessanyWindow/AppWindow.qml";

// The one symbol of the library the program loads: runs the app to its end
// and answers the process's exit code.
using AppEntry = int (*)(AppStart* start);
inline constexpr char kAppEntryLibrary[] = "libVessanyAppEntry.so";
inline constexpr char kAppEntrySymbol[] = "vsnRunApp";
