#pragma once
#include "app_export.h"
#include <functional>

class QObject;
class QQmlEngine;

// After a large release (a closed page's rows, a long list's far pages) the
// allocator keeps the freed pages; this gives them back to the system once
// the event loop has been quiet for a moment. Repeated calls coalesce.
APP_EXPORT void releaseFreedMemorySoon();
// Pushed pages open and closed. Once the last one has closed, the same
// hand-back first has the engine collect and drop the types it built for
// pages no longer shown, and the windows drop the pictures nobody draws;
// never while a page is open, where it would stall that page and drop what
// it may build again.
APP_EXPORT void notePageOpened();
APP_EXPORT void notePageClosed(QQmlEngine* engine);
// What start-up built and dropped (QML compilation, first replies) goes back
// to the system once the first screen has settled, `delayMs` after the call.
APP_EXPORT void releaseStartUpMemoryAfter(int delayMs);
// A cache that keeps what only closed pages showed (the covers of a list
// scrolled through) empties itself with that same hand-back, once the last
// pushed page has closed; it stops being asked when `owner` is destroyed.
APP_EXPORT void releaseWithClosedPages(QObject* owner, std::function<void()> release);
// True until that start-up hand-back has run (benchmarks wait on it).
APP_EXPORT bool startUpMemoryReleasePending();
// True while a hand-back asked for has not run yet (benchmarks wait on it).
APP_EXPORT bool freedMemoryReleasePending();
// How many times the engine's caches were trimmed after pages closed.
APP_EXPORT int closedPageTrims();
