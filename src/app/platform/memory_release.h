#pragma once
#include "app_export.h"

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
// True until that start-up hand-back has run (benchmarks wait on it).
APP_EXPORT bool startUpMemoryReleasePending();
// True while a hand-back asked for has not run yet (benchmarks wait on it).
APP_EXPORT bool freedMemoryReleasePending();
// How many times the engine's caches were trimmed after pages closed.
APP_EXPORT int closedPageTrims();
