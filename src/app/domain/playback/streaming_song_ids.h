#pragma once
#include "app_export.h"
#include "data/models/streaming/third_party_music_info.h"
#include "domain/streaming/streaming_playback_hooks.h"
#include <QString>
#include <optional>

// The streaming services' song ids as tracks, queue entries and favourites
// carry them: one service's song looks different in a path, a URL or a bare
// id, and only the id says two of them are the same song.
class APP_EXPORT StreamingSongIds {
public:
    using HookSet = StreamingPlaybackHookSet;

    // The package of the managed app an app track belongs to; none for others.
    static std::optional<QString> currentSource(const HookSet& hooks, const ThirdPartyMusicInfo& track,
                                                const QString& activeSource = {});
    // The song id that `package`'s rules find in one raw value; none for an unmanaged package.
    static std::optional<QString> bySource(const HookSet& hooks, const QString& package, const QString& value);
    // The song id of an app track of `package`, read from its song path.
    static std::optional<QString> ofAppTrack(const HookSet& hooks, const ThirdPartyMusicInfo& track,
                                             const QString& package);

    // The song id one service's rules find in a raw value, trimmed; none without one.
    static std::optional<QString> inValue(const StreamingPlaybackHooks& service, const QString& value);
    // Both trimmed, both non-empty and equal.
    static bool same(const QString& a, const QString& b);
};
