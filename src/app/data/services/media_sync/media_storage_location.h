#pragma once
#include "app_export.h"
#include <QString>
#include <optional>

class PathProviderPlugin;

// The folder under which cover and artist-photo files live: the platform's
// external storage when it has one, else the application documents folder.
struct APP_EXPORT MediaStorageLocation {
    QString base;
    bool external = false;

    // `overrideBase` (tests, settings) wins when set; none when the platform
    // cannot say (no path provider given, or it has no folder).
    static std::optional<MediaStorageLocation> resolve(const PathProviderPlugin* paths,
                                                       const QString& overrideBase = {});
};
