#pragma once
#include "app_export.h"
#include "domain/streaming/streaming_playback_hooks.h"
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

    using Hooks = StreamingPlaybackHooks;
    using HookSet = StreamingPlaybackHookSet;

    // The managed app's hooks a source name or song path names; null for none.
    static const Hooks* resolveValue(const HookSet& hooks, const QString& value);
    // An active source decides alone; without one the track's values must
    // agree on one managed app, and another app's package rules them out.
    static const Hooks* resolve(const HookSet& hooks, const QString& activeSource, const TrackSources& track = {});
    // The package of the managed app either names; empty for none.
    static QString packageOfValue(const HookSet& hooks, const QString& value);
    static QString packageOf(const HookSet& hooks, const QString& activeSource, const TrackSources& track = {});
    // A managed song path rewritten as "external_<active>:<media id>" while
    // another app is active; none when that app needs a media id we lack.
    static std::optional<QString> rebindManagedPathToActiveSource(const HookSet& hooks, const QString& activeSource,
                                                                  const QString& mediaId, const QString& songPath);
};
