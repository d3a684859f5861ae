#pragma once
#include "app_export.h"
#include <QString>

class StreamingServiceRegistry;

// The picture a recent play wears on its cover for the source it was played
// from: the library's for "local", else the logo of the service registered
// under that source kind. Empty for sources without one.
struct APP_EXPORT RecentSourceBadge {
    static QString assetFor(const QString& sourceKind, const StreamingServiceRegistry* services);
};
