#pragma once
#include "app_export.h"
#include <QtGlobal>

// Milliseconds since the process first asked, on the monotonic system
// clock: never jumps back when the wall clock is changed.
class APP_EXPORT MonotonicClock {
public:
    static qint64 elapsedMilliseconds();
};
