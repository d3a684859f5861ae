#pragma once
#include "app_export.h"
#include "data/models/streaming/third_party_music_info.h"
#include <optional>

class StreamingPlaybackHookSet;
struct MusicModel;

// Tells which Kugou HiFi song is really playing when the metadata misleads:
// the local player taking over a DSD stream (D2P hand-off), late frames of
// the previous song, and frames without real audio parameters.
class APP_EXPORT KugouFrameIdentityGuards {
public:
    using Info = ThirdPartyMusicInfo;
    using Text = std::optional<QString>;

    static Text songIdFromD2pPath(const Text& text);
    static bool looksLikeDsdMetadata(const Info& info);
    static bool isD2pHandoffFrame(const Info& frame, const std::optional<Info>& current);
    // The hand-off frame, already merged over current, keeps current's identity.
    static Info keepD2pIdentity(const Info& merged, const Info& frame, const Info& current);
    // The HTTP poll names one of the device's own players while this is
    // still the D2P hand-off of the current Kugou HiFi song.
    static bool shouldPreserveForInternalHttpPlayback(const std::optional<Info>& current, const Text& artist,
                                                      const std::optional<MusicModel>& localTrack, const Text& mediaId,
                                                      const QString& packageName, const Text& title);

    static bool isPlaceholderVsnFrame(const Info& info);
    static bool isWeakVsnFrame(const Info& info);
    // `hooks` tell whose song paths make a description rich.
    static bool isWeakThirdPartyFrame(const Info& info, const StreamingPlaybackHookSet& hooks);
    static bool shouldAnchorWeakFrameToCurrentSong(const Info& frame, const std::optional<Info>& current,
                                                   const StreamingPlaybackHookSet& hooks);

    struct RollbackInputs {
        QString frameIdentifier;
        QString currentIdentifier;
        bool recentDescription = false;  // last description applied at most 5 s away
        bool durationConflict = false;   // fresh progress of the same app disagrees with the duration
        std::optional<qint64> progressDurationMs;
        bool isDevicePlayerFrame = false;
    };
    // True drops the frame; `logLine` then says why.
    static bool isStaleRollback(const Info& frame, const std::optional<Info>& current, const RollbackInputs& in,
                                const StreamingPlaybackHookSet& hooks, QString* logLine = nullptr);
};
