#pragma once
#include "app_export.h"
#include <QString>
#include <optional>

class StreamingPlaybackHookSet;
struct NowPlayingCapabilities;
struct ThirdPartyMusicInfo;

// Whether the player's favourite button is enabled; `hooks` say which
// streaming apps the player manages.
class APP_EXPORT FavoriteActionPolicy {
public:
    static bool isEnabled(const StreamingPlaybackHookSet& hooks, const QString& activeSource, const std::optional<NowPlayingCapabilities>& capabilities,
                          bool isFavorite, bool nowPlayingV2, bool localSource,
                          const ThirdPartyMusicInfo* thirdPartyInfo = nullptr);
};
