/*
 * Builds the fixed description of the service's favourites tab: its name, colour, search route,
 * region setting and five sections, in the order they are listed.
 */
#include "features/kugou_music/data/kugou_favorite_tab.h"

std::optional<StreamingFavoriteTab> KugouFavoriteTab::favoriteTab() const {
    using T = FavoriteResourceType;
    using R = FavoriteMembershipRole;
    const FavoriteSource source(sourceKind());
    StreamingFavoriteTab tab;
    tab.name = u"RODAZ OvAv"_qs;
    tab.titleKey = u"kugouServiceName"_qs;
    tab.accent = u"#FFD2A6"_qs;
    tab.searchRoute = u"KugouSearchPage"_qs;
    tab.entryLogo = u"assets/images/svg/icon_player_source_kugou_hifi.svg"_qs;
    tab.greaterChinaOnly = true;
    tab.greaterChinaOrder = 4;
    tab.appNamesContaining = {u"kugou"_qs, u"酷狗"_qs};
    // KugouFavoriteSource::loadSection compares these section ids as text, so renaming one here
    // without changing it there makes that section unknown. Only the self-built playlists are
    // owned; the others are saved.
    tab.sections = {
        {u"kugou_self_playlists"_qs, u"自建歌单"_qs, source, T::playlist, R::owned, u"unifiedFavoritesSectionKugouCreatedPlaylists"_qs},
        {u"kugou_songs"_qs, u"收藏单曲"_qs, source, T::song, R::saved, u"kugouFavoriteSongsLabel"_qs},
        {u"kugou_playlists"_qs, u"收藏歌单"_qs, source, T::playlist, R::saved, u"unifiedFavoritesSectionKugouSavedPlaylists"_qs},
        {u"kugou_albums"_qs, u"收藏专辑"_qs, source, T::album, R::saved, u"homeSectionAlbums"_qs},
        {u"kugou_artists"_qs, u"收藏艺人"_qs, source, T::artist, R::saved, u"homeSectionArtists"_qs}};
    return tab;
}
