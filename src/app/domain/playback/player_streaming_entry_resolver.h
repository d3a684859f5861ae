#pragma once
#include "app_export.h"
#include "domain/playback/player_streaming_entry.h"
#include <QString>
#include <optional>

// Which in-app streaming service a source value belongs to.
class APP_EXPORT PlayerStreamingEntryResolver {
public:
    static std::optional<PlayerStreamingEntry> resolve(const QString& value);
    // The service's entry page, and back.
    static QString routeName(PlayerStreamingEntry entry);
    static std::optional<PlayerStreamingEntry> ofRoute(const QString& routeName);
};
