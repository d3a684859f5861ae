#pragma once
#include "app_export.h"
#include <QString>
#include <optional>

// The local-track path rules the records need: app source ids and web
// addresses are not file paths, and "#track=3" / "%23TRACK3" / "#3" at the
// end of a file path names a track inside a container file.
namespace LocalTrackPathRules {
// "external_…", "com.vessany.vsnplayer|…", "com.vessany.vsncd|…" (trimmed, any case).
APP_EXPORT bool isSyntheticPlaybackPath(const QString& path);
// Synthetic, or http(s)://, content://, airplay_, airplay://.
APP_EXPORT bool isExternalPath(const QString& path);
// The given id when at least 1, else the number of a track suffix of a file path.
APP_EXPORT std::optional<qint64> resolveTrackId(const QString& path, std::optional<qint64> trackId);
// The trimmed path without its track suffix (external paths only trimmed).
APP_EXPORT QString stripTrackSuffix(const QString& path);
}  // namespace LocalTrackPathRules
