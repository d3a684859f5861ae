#include "screen_capture.h"
#include "quick_items.h"
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QQuickWindow>
#include <QTest>

namespace ScreenCapture {

QString folder() {
    QString dir = qEnvironmentVariable("VSN_SCREENSHOT_DIR");
    if (dir.isEmpty()) dir = QDir::current().filePath(QStringLiteral("screenshots"));
    QDir().mkpath(dir);
    return dir;
}

QString save(QQuickWindow* window, const QString& name, int settleMs) {
    if (!window) return {};
    if (!window->isExposed() && !QTest::qWaitForWindowExposed(window, 5000)) return {};
    // What is already queued (bindings, layouts, deletions) runs first.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Real time on purpose: the render loop and animations run on it; the
    // cap only keeps a window with an endless animation from holding the shot.
    if (settleMs > 0)
        (void)QTest::qWaitFor([window] {
            return QuickItems::runningAnimations(window).isEmpty() && QuickItems::runningAnimations(window->contentItem()).isEmpty() &&
                   QuickItems::moving(window).isEmpty();
        }, settleMs);
    const QImage image = window->grabWindow();
    if (image.isNull()) return {};
    const QString path = QDir(folder()).filePath(name + QStringLiteral(".png"));
    // zlib's fastest level: a screen test saves dozens of these, and the default level's
    // deflate was a noticeable share of a screen test's CPU on a two-core machine. Qt maps
    // quality 90 and above to level 0, which stores the pixels as they are: 5 MB a window,
    // 14 GB a suite's run, where level 1 writes about 50 KB in the same time.
    return image.save(path, "PNG", 89) ? path : QString();
}

}  // namespace ScreenCapture
