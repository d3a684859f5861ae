#pragma once
#include <QString>

// The favourites hub's sources, item kinds and memberships, in declaration order.
enum class FavoriteSource { local, recent, netease, appleMusic, kugou, qqMusic };
enum class FavoriteResourceType { song, playlist, album, artist };
enum class FavoriteMembershipRole { liked, owned, recent, recentlyAdded, saved };

// One section of a source, as the hub defines it.
struct FavoriteSectionDefinition {
    QString id;
    QString defaultTitle;  // Simplified Chinese
    FavoriteSource source = FavoriteSource::local;
    FavoriteResourceType resourceType = FavoriteResourceType::song;
    FavoriteMembershipRole role = FavoriteMembershipRole::saved;
};
