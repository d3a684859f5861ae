#pragma once
#include "app_export.h"
#include <QString>
#include <functional>
#include <optional>

// A track's cover reference as a URL: remote URLs pass through, device paths
// go to the current device's cover route.
class APP_EXPORT MusicCoverUrlBuilder {
public:
    // `baseUrl` is the device API client's base URL (empty: no device).
    static std::optional<QString> build(const std::optional<QString>& path, const QString& baseUrl);
};
