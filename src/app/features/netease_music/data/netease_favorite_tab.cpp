#include "features/netease_music/data/netease_favorite_tab.h"

std::optional<StreamingFavoriteTab> NetEaseFavoriteTab::favoriteTab() const {
    using T = FavoriteResourceType;
    using R = FavoriteMembershipRole;
    const FavoriteSource source(sourceKind());
    StreamingFavoriteTab tab;
    tab.name = u"网易云音乐"_qs;
    tab.titleKey = u"unifiedFavoritesSourceNetEase"_qs;
    tab.accent = u"#E5484D"_qs;
    tab.searchRoute = u"NetEaseSearchPage"_qs;
    tab.entryLogo = u"assets/images/third_party/app_icon_wangyicloud.svg"_qs;
    tab.greaterChinaOnly = true;
    tab.greaterChinaOrder = 2;
    tab.appNamesContaining = {u"网易云"_qs, u"netease"_qs};
    tab.sections = {
        {u"netease_created_playlists"_qs, u"我创建的歌单"_qs, source, T::playlist, R::owned, u"unifiedFavoritesSectionNetEaseCreatedPlaylists"_qs},
        {u"netease_liked_songs"_qs, u"我喜欢的音乐"_qs, source, T::song, R::liked, u"unifiedFavoritesSectionNetEaseLikedSongs"_qs},
        {u"netease_collected_playlists"_qs, u"我收藏的歌单"_qs, source, T::playlist, R::saved, u"unifiedFavoritesSectionNetEaseSavedPlaylists"_qs},
        {u"netease_albums"_qs, u"我收藏的专辑"_qs, source, T::album, R::saved, u"unifiedFavoritesSectionLocalSavedAlbums"_qs},
        {u"netease_artists"_qs, u"我收藏的歌手"_qs, source, T::artist, R::saved, u"unifiedFavoritesSectionNetEaseSavedArtists"_qs}};
    return tab;
}
