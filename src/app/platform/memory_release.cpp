#include "platform/memory_release.h"
#include <QCoreApplication>
#include <QTimer>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

void releaseFreedMemorySoon() {
#if defined(__GLIBC__)
    auto* app = QCoreApplication::instance();
    if (!app) return;
    static QTimer* timer = nullptr;
    if (!timer) {
        timer = new QTimer(app);
        timer->setSingleShot(true);
        timer->setInterval(2000);
        QObject::connect(timer, &QTimer::timeout, [] { malloc_trim(0); });
        QObject::connect(app, &QObject::destroyed, [] { timer = nullptr; });
    }
    timer->start();
#endif
}
