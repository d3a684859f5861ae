#pragma once
#include "window/window_export.h"
#include <QLoggingCategory>

// What runs before the App library is loaded logs here (the program's
// start, its window, the single-instance lock); line texts keep their [Tag].
WINDOW_EXPORT Q_DECLARE_LOGGING_CATEGORY(lcStart)
