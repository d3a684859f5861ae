#pragma once
#include "core/result/outcome.h"
#include <QString>

// A failure as the log shows it: its kind and status, never the user's words alone.
inline QString neteaseFailureText(const Failure& failure) {
    return QStringLiteral("kind=%1 status=%2").arg(int(failure.kind)).arg(failure.status);
}
