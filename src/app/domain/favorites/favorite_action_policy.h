#pragma once
#include "app_export.h"
#include <QString>
#include <optional>

struct NowPlayingCapabilities;
struct ThirdPartyMusicInfo;

// Whether the player's favourite button is enabled.
class APP_EXPORT FavoriteActionPolicy {
public:
    static bool isEnabled(const QString& activeSource, const std::optional<NowPlayingCapabilities>& capabilities,
                          bool isFavorite, bool nowPlayingV2, bool localSource,
                          const ThirdPartyMusicInfo* thirdPartyInfo = nullptr);
};
