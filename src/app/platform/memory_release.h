#pragma once
#include "app_export.h"

// After a large release (a closed page's rows, a long list's far pages) the
// allocator keeps the freed pages; this gives them back to the system once
// the event loop has been quiet for a moment. Repeated calls coalesce.
APP_EXPORT void releaseFreedMemorySoon();
// True while a hand-back asked for has not run yet (benchmarks wait on it).
APP_EXPORT bool freedMemoryReleasePending();
