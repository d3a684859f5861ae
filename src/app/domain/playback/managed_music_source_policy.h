#pragma once
#include "app_export.h"
#include "domain/playback/managed_music_source.h"
#include <QString>
#include <optional>

// Which managed app a source value, song path or now-playing report names.
// Values are compared trimmed and lower-cased; a null string counts as empty.
class APP_EXPORT ManagedMusicSourcePolicy {
public:
    struct TrackSources {
        QString actualSource;
        QString metadataKeySource;
        QString songPath;
        QString source;
    };

    static std::optional<ManagedMusicSource> resolveValue(const QString& value);
    // An active source decides alone; without one the track's values must
    // agree on one managed app, and another app's package rules them out.
    static std::optional<ManagedMusicSource> resolve(const QString& activeSource, const TrackSources& track = {});
    // A managed song path rewritten as "external_<active>:<media id>" while
    // another app is active; none when that app needs a media id we lack.
    static std::optional<QString> rebindManagedPathToActiveSource(const QString& activeSource, const QString& mediaId,
                                                                  const QString& songPath);
};
