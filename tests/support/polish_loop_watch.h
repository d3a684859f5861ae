#pragma once
#include <QAtomicInt>
#include <QQuickWindow>
#include <QString>
#include <QTest>
#include <QtGlobal>

// Counts the "polish() loop" warnings Qt Quick prints while it lives: a
// layout that never settles, which also starves the window of frames.
class PolishLoopWatch {
public:
    PolishLoopWatch() {
        s_count = 0;
        s_previous = qInstallMessageHandler(&PolishLoopWatch::handle);
    }
    ~PolishLoopWatch() { qInstallMessageHandler(s_previous); }
    PolishLoopWatch(const PolishLoopWatch&) = delete;
    PolishLoopWatch& operator=(const PolishLoopWatch&) = delete;
    int loops() const { return int(s_count); }
    // The window still draws: a few frames swapped within `timeoutMs`.
    static bool framesKeepComing(QQuickWindow* window, int timeoutMs = 2000) {
        int frames = 0;
        const auto counted = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] { ++frames; });
        window->update();
        const bool drawn = QTest::qWaitFor([&] {
            if (frames < 3) window->update();
            return frames >= 3;
        }, timeoutMs);
        QObject::disconnect(counted);
        return drawn;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (text.contains(QLatin1String("polish() loop"))) s_count.ref();
        if (s_previous) s_previous(type, context, text);
    }
    static inline QAtomicInt s_count;
    static inline QtMessageHandler s_previous = nullptr;
};
