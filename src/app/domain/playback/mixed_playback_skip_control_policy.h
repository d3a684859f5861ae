#pragma once
#include "app_export.h"
#include "domain/playback/mixed_playback_skip_command_route.h"
#include "domain/streaming/streaming_playback_hooks.h"
#include <QList>
#include <QString>
#include <optional>

// Skip rules for a play queue that mixes the device's own files with tracks
// of streaming apps. Sources are compared as canonical app packages.
class APP_EXPORT MixedPlaybackSkipControlPolicy {
public:
    using HookSet = StreamingPlaybackHookSet;

    static std::optional<QString> normalizePlaylistSource(const HookSet& hooks, const QString& value);
    static std::optional<QString> resolvePlaylistItemSource(const HookSet& hooks, const QString& songPath,
                                                            const QString& sourcePlatform);
    static bool hasMixedPlaylistSources(const HookSet& hooks, const QList<std::optional<QString>>& sources);
    static bool isManagedSkipSource(const HookSet& hooks, const QString& value);
    static MixedPlaybackSkipCommandRoute resolveCommandRoute(const HookSet& hooks, const QString& currentSource,
                                                             bool queueIsMixed);
    static bool isSkipControlEnabled(const HookSet& hooks, bool queueBrowsable, bool controlsAvailable,
                                     bool nowPlayingV2, bool localSource, bool queueIsMixed, bool directionAllowed,
                                     const QString& currentSource);

    // The same rule once the caller knows whether the queue is mixed and its
    // current source one whose skips the player takes (`mixedManagedSkip`).
    static bool isSkipControlEnabled(bool queueBrowsable, bool controlsAvailable, bool nowPlayingV2, bool localSource,
                                     bool mixedManagedSkip, bool directionAllowed);
};
