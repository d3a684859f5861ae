#include "platform/memory_release.h"
#include <QCoreApplication>
#include <QTimer>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {
QTimer* releaseTimer = nullptr;
}  // namespace

void releaseFreedMemorySoon() {
#if defined(__GLIBC__)
    auto* app = QCoreApplication::instance();
    if (!app) return;
    if (!releaseTimer) {
        releaseTimer = new QTimer(app);
        releaseTimer->setSingleShot(true);
        releaseTimer->setInterval(2000);
        QObject::connect(releaseTimer, &QTimer::timeout, [] { malloc_trim(0); });
        QObject::connect(app, &QObject::destroyed, [] { releaseTimer = nullptr; });
    }
    releaseTimer->start();
#endif
}

bool freedMemoryReleasePending() { return releaseTimer && releaseTimer->isActive(); }
