#pragma once
#include "app_export.h"
#include <QString>

// The picture a recent play wears on its cover for the source it was played
// from ("local" or a streaming source kind). Empty for sources without one.
struct APP_EXPORT RecentSourceBadge {
    static QString assetFor(const QString& sourceKind);
};
