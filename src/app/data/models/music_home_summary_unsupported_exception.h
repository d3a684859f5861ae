#pragma once
#include "app_export.h"
#include <QString>
#include <optional>

// The device does not offer the home summary route; the caller falls back to
// the older requests. Carried as a value in results, not thrown.
struct APP_EXPORT MusicHomeSummaryUnsupportedException {
    std::optional<int> statusCode;  // HTTP status of the refusing reply

    QString toString() const {
        return QStringLiteral("music_home_summary_unsupported(") +
               (statusCode ? QString::number(*statusCode) : QStringLiteral("null")) + u')';
    }
};
