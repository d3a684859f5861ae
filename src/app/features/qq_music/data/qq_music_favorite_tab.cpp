/*
 * Builds the fixed description of the QQ Music tab: names, look, search route and the sections it
 * offers.
 */
#include "features/qq_music/data/qq_music_favorite_tab.h"

std::optional<StreamingFavoriteTab> QqMusicFavoriteTab::favoriteTab() const {
    using T = FavoriteResourceType;
    using R = FavoriteMembershipRole;
    const FavoriteSource source(sourceKind());
    StreamingFavoriteTab tab;
    tab.name = u"QQ音乐"_qs;
    tab.otherTitle = u"QQ Music"_qs;
    tab.accent = u"#00F285"_qs;
    tab.searchRoute = u"QqMusicSearchPage"_qs;
    tab.entryLogo = u"assets/images/apps/app_icon_qq_music.svg"_qs;
    tab.greaterChinaOnly = true;
    tab.greaterChinaOrder = 1;
    tab.needsApp = false;
    tab.appNamesContaining = {u"qq音乐"_qs, u"qq music"_qs, u"qqmusic"_qs};
    // The ids must match the literals that QqMusicFavoriteSource::loadSection compares; an id
    // added or renamed only here ends in its unknown-section result. The resource type matters
    // there too: it decides whether itemOf may mark an entry playable.
    tab.sections = {
        {u"qq_created_playlists"_qs, u"自建歌单"_qs, source, T::playlist, R::owned, u"unifiedFavoritesSectionKugouCreatedPlaylists"_qs},
        {u"qq_liked_songs"_qs, u"我喜欢的音乐"_qs, source, T::song, R::liked, u"unifiedFavoritesSectionNetEaseLikedSongs"_qs},
        {u"qq_collected_playlists"_qs, u"收藏歌单"_qs, source, T::playlist, R::saved, u"unifiedFavoritesSectionKugouSavedPlaylists"_qs},
        {u"qq_albums"_qs, u"收藏专辑"_qs, source, T::album, R::saved, u"homeSectionAlbums"_qs},
        {u"qq_artists"_qs, u"关注歌手"_qs, source, T::artist, R::saved, u"favoriteSectionFollowedArtists"_qs}};
    return tab;
}
