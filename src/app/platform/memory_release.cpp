/*
 * Gathers requests to give back freed memory and serves them from one single-shot timer. The open
 * page count and the engine of the last closed page are file-wide state; if no page is open when
 * the timer fires, release() clears engine and window caches and runs the registered callbacks
 * before trimming the heap. The start-up path uses a separate timer and trims only the heap.
 */
#include "platform/memory_release.h"
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>
#include <algorithm>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {
QTimer* releaseTimer = nullptr;
bool startUpReleasePending = false;
int openPages = 0;
// A weak pointer: an engine destroyed during the wait reads as null and its trim is skipped.
QPointer<QQmlEngine> closedPagesEngine;
int engineTrims = 0;
struct ClosedPagesRelease {
    QPointer<QObject> owner;
    std::function<void()> release;
};
std::vector<ClosedPagesRelease>& closedPagesReleases() {
    static std::vector<ClosedPagesRelease> releases;
    return releases;
}

// Freed heap pages go back to the system, not only to the allocator.
void giveHeapBack() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void release() {
    // If a page opened during the wait, only the heap is trimmed and the engine stays noted for a
    // later run.
    if (openPages == 0 && closedPagesEngine) {
        // The closed pages' objects go first; the types they alone used go with them.
        closedPagesEngine->collectGarbage();
        closedPagesEngine->trimComponentCache();
        // The pictures only those pages drew sit in Qt Quick's cache until it fills; a later
        // visit decodes its few covers again.
        for (QWindow* window : QGuiApplication::topLevelWindows())
            if (auto* quick = qobject_cast<QQuickWindow*>(window)) quick->releaseResources();
        auto& releases = closedPagesReleases();
        std::erase_if(releases, [](const ClosedPagesRelease& r) { return !r.owner; });
        // Loops over a copy, since a callback may register another one and so reallocate the list.
        for (const ClosedPagesRelease& r : std::vector(releases)) r.release();
        // Forgotten now, so later requests trim only the heap until another page closes.
        closedPagesEngine = nullptr;
        ++engineTrims;
    }
    giveHeapBack();
}
}  // namespace

void releaseFreedMemorySoon() {
    auto* app = QCoreApplication::instance();
    if (!app) return;
    if (!releaseTimer) {
        releaseTimer = new QTimer(app);
        releaseTimer->setSingleShot(true);
        releaseTimer->setInterval(2000);
        QObject::connect(releaseTimer, &QTimer::timeout, release);
        // The timer is the application's child and dies with it; clearing the pointer keeps it
        // from dangling.
        QObject::connect(app, &QObject::destroyed, [] { releaseTimer = nullptr; });
    }
    // Starting a running timer restarts it: requests at 0 and 1500 ms give one release at about
    // 3500 ms.
    releaseTimer->start();
}

void releaseWithClosedPages(QObject* owner, std::function<void()> release) {
    if (owner && release) closedPagesReleases().push_back({owner, std::move(release)});
}

void releaseStartUpMemoryAfter(int delayMs) {
    auto* app = QCoreApplication::instance();
    if (!app) return;
    startUpReleasePending = true;
    QTimer::singleShot(delayMs, app, [] {
        startUpReleasePending = false;
        giveHeapBack();
    });
}

bool startUpMemoryReleasePending() { return startUpReleasePending; }

void notePageOpened() { ++openPages; }

void notePageClosed(QQmlEngine* engine) {
    // Stops at zero, so an unmatched close cannot make the count negative and block the page trim.
    openPages = std::max(0, openPages - 1);
    if (engine) closedPagesEngine = engine;
    releaseFreedMemorySoon();
}

bool freedMemoryReleasePending() { return releaseTimer && releaseTimer->isActive(); }

int closedPageTrims() { return engineTrims; }
