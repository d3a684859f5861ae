#include "domain/favorites/favorite_action_policy.h"
#include "domain/playback/managed_music_source_policy.h"
#include "data/models/playback/now_playing_capabilities.h"
#include "data/models/streaming/third_party_music_info.h"

bool FavoriteActionPolicy::isEnabled(const StreamingPlaybackHookSet& hooks, const QString& activeSource,
                                     const std::optional<NowPlayingCapabilities>& capabilities, bool isFavorite,
                                     bool nowPlayingV2, bool localSource, const ThirdPartyMusicInfo* thirdPartyInfo) {
    if (nowPlayingV2) return capabilities && (isFavorite ? capabilities->canUnfavorite : capabilities->canFavorite);
    if (localSource) return true;
    if (!thirdPartyInfo) return false;
    // Apps the device does not manage get no favourite button.
    const auto text = [](const std::optional<QString>& v) { return v.value_or(QString()); };
    return ManagedMusicSourcePolicy::resolve(hooks, activeSource,
                                             {.actualSource = text(thirdPartyInfo->actualSource()),
                                              .metadataKeySource = text(thirdPartyInfo->metadataKeySource),
                                              .songPath = text(thirdPartyInfo->songPath),
                                              .source = text(thirdPartyInfo->source)}) != nullptr;
}
