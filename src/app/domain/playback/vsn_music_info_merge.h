#pragma once
#include "app_export.h"
#include "data/models/streaming/third_party_music_info.h"
#include <optional>

class StreamingPlaybackHookSet;

// How a new description of the playing app track is named and folded into
// the current one: the device sends the same track several times, sparse
// first and richer later, and a sparse repeat must not wipe what is known.
class APP_EXPORT VsnMusicInfoMerge {
public:
    using Info = ThirdPartyMusicInfo;
    using Text = std::optional<QString>;

    // Empty, or one of the names the local player uses for its inputs.
    static bool isVsnLocalSourceAlias(const Text& text);
    // Device-player frames: an app package in `source` names the app, a
    // local alias becomes the device's local player.
    static Info normalizeVsnMetadataSource(Info frame);
    // Streaming-app frames: the first package that names the playing app.
    static Text deriveEffectiveThirdPartyMetadataKeySource(const Info& frame, const std::optional<Info>& current,
                                                           const Text& lastPackage);

    // Field-by-field merge of `incoming` over `previous`. `collect` is the
    // already resolved favourite flag; `sameSong` whether a service says both
    // name the same song (a preview window only carries over within it);
    // `hooks` tell which tracks play a service's preview.
    static Info merge(const Info& incoming, const std::optional<Info>& previous, const Text& metadataKeySource,
                      bool preserveArtwork, std::optional<bool> collect, bool sameSong,
                      const StreamingPlaybackHookSet& hooks);

    // A usable cover never replaces another usable one, except a device
    // metadata cover over a streaming service's CDN one.
    static bool shouldApplyArtworkUpdate(const Text& newUrl, const Text& oldUrl);
    static int audioMetadataScore(const Info& info, const StreamingPlaybackHookSet& hooks);
    static bool isAudioMetadataRicher(const Info& incoming, const Info& current, const StreamingPlaybackHookSet& hooks);
    static bool isAudioMetadataDifferent(const Info& a, const Info& b);

    // A sparse frame of the song whose preview plays keeps the preview's window and flag.
    static bool shouldKeepPreviousPreviewWindow(const Info& incoming, const std::optional<Info>& previous,
                                                bool sameSong, const StreamingPlaybackHookSet& hooks);
    static std::optional<bool> preferPreviewState(const Info& incoming, const std::optional<Info>& previous,
                                                  bool sameSong, const StreamingPlaybackHookSet& hooks);
};
