#pragma once
#include "app_export.h"
#include "data/models/streaming/third_party_music_info.h"
#include <optional>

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
    // already resolved favourite flag; `sameKugouSong` whether both name the
    // same Kugou HiFi song (a preview window only carries over within it).
    static Info merge(const Info& incoming, const std::optional<Info>& previous, const Text& metadataKeySource,
                      bool preserveArtwork, std::optional<bool> collect, bool sameKugouSong);

    // A usable cover never replaces another usable one, except a device
    // metadata cover over a NetEase CDN one.
    static bool shouldApplyArtworkUpdate(const Text& newUrl, const Text& oldUrl);
    static int audioMetadataScore(const Info& info);
    static bool isAudioMetadataRicher(const Info& incoming, const Info& current);
    static bool isAudioMetadataDifferent(const Info& a, const Info& b);

    static std::optional<bool> preferKugouAuditionState(const Info& incoming, const std::optional<Info>& previous,
                                                        bool sameKugouSong);
    static bool shouldKeepPreviousKugouAudition(const Info& incoming, const std::optional<Info>& previous,
                                                bool sameKugouSong);
    static bool shouldKeepPreviousKugouTrialWindow(const Info& incoming, const std::optional<Info>& previous,
                                                   bool sameKugouSong);
};
