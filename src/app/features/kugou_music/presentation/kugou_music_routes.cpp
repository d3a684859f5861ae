#include "data/services/streaming/streaming_service_routes.h"
#include <QVariantList>

namespace {
// Kugou's pages by route name; the app's route table merges them. One list page stands under
// several names, each route handing it what that list is.
[[maybe_unused]] const bool kKugouMusicRoutes = StreamingServiceRoutes::add("com.vessany.kugouhifi", {
    {"KugouActivityWebPage", "qrc:/Vessany/features/kugou_music/presentation/KugouActivityWebPage.qml"},
    {"KugouAlbumDetailPage", "qrc:/Vessany/features/kugou_music/presentation/KugouAlbumDetailPage.qml"},
    {"KugouCategoryAlbumsPage", "qrc:/Vessany/features/kugou_music/presentation/KugouCategoryListPage.qml",
     {{"mode", "albums"}}},
    {"KugouCategoryDetailPage", "qrc:/Vessany/features/kugou_music/presentation/KugouCategoryDetailPage.qml"},
    {"KugouCategorySongsPage", "qrc:/Vessany/features/kugou_music/presentation/KugouCategoryListPage.qml",
     {{"mode", "songs"}}},
    {"KugouFreeSongsPage", "qrc:/Vessany/features/kugou_music/presentation/KugouFreeSongsPage.qml"},
    {"KugouLoginPage", "qrc:/Vessany/features/kugou_music/presentation/KugouLoginPage.qml"},
    {"KugouMineAccountPage", "qrc:/Vessany/features/kugou_music/presentation/KugouMineAccountPage.qml"},
    {"KugouMineFavoriteAlbumsPage", "qrc:/Vessany/features/kugou_music/presentation/KugouMineListPage.qml",
     {{"objectName", "kugou-mine-favorite-albums-page"}, {"lists", QVariantList{QVariantMap{{"kind", "favoriteAlbums"}}}},
      {"title", "收藏专辑 %1"}, {"rowStyle", "album"}, {"emptyKey", "noFavoriteAlbums"}, {"rowSpacing", 14}}},
    {"KugouMineFavoriteSingersPage", "qrc:/Vessany/features/kugou_music/presentation/KugouMineListPage.qml",
     {{"objectName", "kugou-mine-favorite-singers-page"}, {"lists", QVariantList{QVariantMap{{"kind", "favoriteSingers"}}}},
      {"title", "收藏歌手(%1)"}, {"rowStyle", "singer"}, {"emptyText", "暂无收藏歌手"}, {"rowSpacing", 12}}},
    {"KugouMineFavoriteSongsPage", "qrc:/Vessany/features/kugou_music/presentation/KugouMineListPage.qml",
     {{"objectName", "kugou-mine-favorite-songs-page"}, {"lists", QVariantList{QVariantMap{{"kind", "favoriteSongs"}}}},
      {"titleKey", "kugouFavoriteSongsLabel"}, {"rowStyle", "song"}, {"emptyText", "暂无收藏歌曲"}, {"bottomSpace", 104}}},
    {"KugouMinePlaylistsPage", "qrc:/Vessany/features/kugou_music/presentation/KugouMineListPage.qml",
     {{"objectName", "kugou-mine-playlists-page"},
      {"lists", QVariantList{QVariantMap{{"kind", "selfPlaylists"}, {"mode", "self"}, {"makes", true}, {"total", "selfTotal"}, {"tab", "kugouCreatedPlaylistsWithCount"}},
                             QVariantMap{{"kind", "savedPlaylists"}, {"mode", "favorite"}, {"total", "favoriteTotal"}, {"tab", "kugouSavedPlaylistsWithCount"}}}},
      {"title", "我的歌单"}, {"rowStyle", "playlist"}, {"emptyKey", "noPlaylists"}}},
    {"KugouMusicPage", "qrc:/Vessany/features/kugou_music/presentation/KugouMusicPage.qml"},
    {"KugouMusicPlayerQualitySheet", "qrc:/Vessany/features/kugou_music/presentation/KugouMusicPlayerQualitySheet.qml"},
    {"KugouPlaylistDetailPage", "qrc:/Vessany/features/kugou_music/presentation/KugouPlaylistDetailPage.qml"},
    {"KugouRecentPlaybackPage", "qrc:/Vessany/features/kugou_music/presentation/KugouRecentPlaybackPage.qml"},
    {"KugouSearchPage", "qrc:/Vessany/features/kugou_music/presentation/KugouSearchPage.qml"},
    {"KugouSingerAlbumsPage", "qrc:/Vessany/features/kugou_music/presentation/KugouSingerListPage.qml",
     {{"mode", "albums"}}},
    {"KugouSingerDetailPage", "qrc:/Vessany/features/kugou_music/presentation/KugouSingerDetailPage.qml"},
    {"KugouSingerSongsPage", "qrc:/Vessany/features/kugou_music/presentation/KugouSingerListPage.qml",
     {{"mode", "songs"}}},
    {"KugouSongActionWindowLayer", "qrc:/Vessany/features/kugou_music/presentation/KugouSongActionSheet.qml"}
});
}  // namespace
