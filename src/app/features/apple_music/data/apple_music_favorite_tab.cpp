/*
 * Fills in the fixed description of the Apple Music tab: its looks, search route, app names and
 * sections. Nothing is fetched here, and the result always holds a value.
 */
#include "features/apple_music/data/apple_music_favorite_tab.h"

std::optional<StreamingFavoriteTab> AppleMusicFavoriteTab::favoriteTab() const {
    using T = FavoriteResourceType;
    using R = FavoriteMembershipRole;
    const FavoriteSource source(sourceKind());
    StreamingFavoriteTab tab;
    tab.name = u"Apple Music"_qs;
    tab.accent = u"#FB213E"_qs;
    tab.searchRoute = u"AppleMusicSearchPage"_qs;
    tab.entryLogo = u"assets/images/third_party/app_icon_applemusic.svg"_qs;
    tab.greaterChinaOnly = false;
    tab.greaterChinaOrder = 3;
    // Only the joined spelling sits in the containing list; a containment test on the spaced name
    // would also take in "apple music classical".
    tab.appNamesContaining = {u"applemusic"_qs};
    tab.appNames = {u"apple music"_qs};
    tab.sections = {
        {u"apple_playlists"_qs, u"播放列表"_qs, source, T::playlist, R::saved, u"unifiedFavoritesSectionApplePlaylists"_qs},
        {u"apple_songs"_qs, u"歌曲"_qs, source, T::song, R::saved, u"unifiedFavoritesSectionAppleSongs"_qs},
        {u"apple_recently_added"_qs, u"最近添加"_qs, source, T::album, R::recentlyAdded, u"unifiedFavoritesSectionAppleRecentlyAdded"_qs},
        {u"apple_albums"_qs, u"专辑"_qs, source, T::album, R::saved, u"albumsTab"_qs},
        {u"apple_artists"_qs, u"艺人"_qs, source, T::artist, R::saved, u"artistsTab"_qs}};
    return tab;
}
