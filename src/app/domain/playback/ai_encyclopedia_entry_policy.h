#pragma once
#include "app_export.h"
#include "data/models/library/music_model.h"
#include "data/models/streaming/third_party_music_info.h"
#include "domain/streaming/streaming_playback_hooks.h"
#include <QString>
#include <optional>

// What the AI encyclopedia is opened with from the player: which title and
// artist name the track, and the keys its cache uses.
class APP_EXPORT AiEncyclopediaEntryPolicy {
public:
    using Track = std::optional<MusicModel>;
    using Info = std::optional<ThirdPartyMusicInfo>;

    // Trimmed text, none for empty text and the usual placeholders.
    static std::optional<QString> normalize(const std::optional<QString>& text);
    using HookSet = StreamingPlaybackHookSet;

    // A service whose hooks say so names its track first; otherwise the library track does.
    static bool isManagedExternal(const HookSet& hooks, const Info& info);
    static std::optional<QString> songTitle(const HookSet& hooks, const Track& track, const Info& info);
    // `localArtist`: the library track's artist as the UI shows it (through the artist localisation).
    static std::optional<QString> artistName(const HookSet& hooks, const std::optional<QString>& localArtist,
                                             const Track& track, const Info& info);
    static QString trackIdentity(const HookSet& hooks, const Track& track, const Info& info);

    // "sn:<serial>" or "endpoint:<address>:<port>".
    static QString deviceKey(const std::optional<QString>& capabilitySerial, const std::optional<QString>& deviceSerial,
                             const std::optional<QString>& address, int port);
    static QString language(const std::optional<QString>& deviceLanguage);
};
