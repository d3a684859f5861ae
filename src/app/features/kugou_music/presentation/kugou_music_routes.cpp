#include "data/services/streaming/streaming_service_routes.h"
#include "features/kugou_music/presentation/kugou_mine_lists.h"

namespace {
// Kugou's pages by route name; the app's route table merges them. One list page stands under
// several names, each route handing it the name of its list route below.
[[maybe_unused]] const bool kKugouMusicRoutes = StreamingServiceRoutes::add("com.vessany.kugouhifi", {
    {"KugouActivityWebPage", "qrc:/Vessany/features/kugou_music/presentation/KugouActivityWebPage.qml", {},
     StreamingRoute::BottomChrome::None},
    {"KugouAlbumDetailPage", "qrc:/Vessany/features/kugou_music/presentation/KugouAlbumDetailPage.qml"},
    {"KugouCategoryAlbumsPage", "qrc:/Vessany/features/kugou_music/presentation/KugouCategoryListPage.qml",
     {{"mode", "albums"}}},
    {"KugouCategoryDetailPage", "qrc:/Vessany/features/kugou_music/presentation/KugouCategoryDetailPage.qml"},
    {"KugouCategorySongsPage", "qrc:/Vessany/features/kugou_music/presentation/KugouCategoryListPage.qml",
     {{"mode", "songs"}}},
    {"KugouFreeSongsPage", "qrc:/Vessany/features/kugou_music/presentation/KugouFreeSongsPage.qml"},
    {"KugouLoginPage", "qrc:/Vessany/features/kugou_music/presentation/KugouLoginPage.qml"},
    {"KugouMineAccountPage", "qrc:/Vessany/features/kugou_music/presentation/KugouMineAccountPage.qml"},
    {"KugouMineFavoriteAlbumsPage", "qrc:/Vessany/features/kugou_music/presentation/KugouMineListPage.qml", {{"listRoute", "KugouMineFavoriteAlbumsPage"}}},
    {"KugouMineFavoriteSingersPage", "qrc:/Vessany/features/kugou_music/presentation/KugouMineListPage.qml", {{"listRoute", "KugouMineFavoriteSingersPage"}}},
    {"KugouMineFavoriteSongsPage", "qrc:/Vessany/features/kugou_music/presentation/KugouMineListPage.qml", {{"listRoute", "KugouMineFavoriteSongsPage"}}},
    {"KugouMinePlaylistsPage", "qrc:/Vessany/features/kugou_music/presentation/KugouMineListPage.qml", {{"listRoute", "KugouMinePlaylistsPage"}}},
    {"KugouMusicPage", "qrc:/Vessany/features/kugou_music/presentation/KugouMusicPage.qml"},
    {"KugouMusicPlayerQualitySheet", "qrc:/Vessany/features/kugou_music/presentation/KugouMusicPlayerQualitySheet.qml"},
    {"KugouPlaylistDetailPage", "qrc:/Vessany/features/kugou_music/presentation/KugouPlaylistDetailPage.qml"},
    {"KugouRecentPlaybackPage", "qrc:/Vessany/features/kugou_music/presentation/KugouMineListPage.qml", {{"listRoute", "KugouRecentPlaybackPage"}}},
    {"KugouSearchPage", "qrc:/Vessany/features/kugou_music/presentation/KugouSearchPage.qml"},
    {"KugouSingerAlbumsPage", "qrc:/Vessany/features/kugou_music/presentation/KugouSingerListPage.qml",
     {{"mode", "albums"}}},
    {"KugouSingerDetailPage", "qrc:/Vessany/features/kugou_music/presentation/KugouSingerDetailPage.qml"},
    {"KugouSingerSongsPage", "qrc:/Vessany/features/kugou_music/presentation/KugouSingerListPage.qml",
     {{"mode", "songs"}}},
    {"KugouSongActionWindowLayer", "qrc:/Vessany/features/kugou_music/presentation/KugouSongActionSheet.qml"}
});

using Kind = KugouMinePaging::Kind;
// The account's lists: their words, row style and tabs; their roads are the account's (`KugouMineLists`).
[[maybe_unused]] const bool kKugouMineLists = StreamingListRoutes::add({
    KugouMineLists::over({Kind::favoriteSongs},
                         {.name = QStringLiteral("KugouMineFavoriteSongsPage"),
                          .titleKey = QStringLiteral("kugouFavoriteSongsLabel"),
                          .rowStyle = QStringLiteral("song"),
                          .emptyText = KugouMineLists::shown(QStringLiteral("暂无收藏歌曲"))}),
    KugouMineLists::over({Kind::favoriteAlbums},
                         {.name = QStringLiteral("KugouMineFavoriteAlbumsPage"),
                          .emptyKey = QStringLiteral("noFavoriteAlbums"),
                          .rowStyle = QStringLiteral("album"),
                          .title = KugouMineLists::shown(QStringLiteral("收藏专辑 %1"))}),
    KugouMineLists::over({Kind::favoriteSingers},
                         {.name = QStringLiteral("KugouMineFavoriteSingersPage"),
                          .rowStyle = QStringLiteral("singer"),
                          .title = KugouMineLists::shown(QStringLiteral("收藏歌手(%1)")),
                          .emptyText = KugouMineLists::shown(QStringLiteral("暂无收藏歌手"))}),
    KugouMineLists::over({Kind::selfPlaylists, Kind::savedPlaylists},
                         {.name = QStringLiteral("KugouMinePlaylistsPage"),
                          .emptyKey = QStringLiteral("noPlaylists"),
                          .rowStyle = QStringLiteral("playlist"),
                          .tabKeys = {QStringLiteral("kugouCreatedPlaylistsWithCount"), QStringLiteral("kugouSavedPlaylistsWithCount")},
                          .title = KugouMineLists::shown(QStringLiteral("我的歌单")),
                          .tabTitle = KugouMineLists::tabTitle}),
    KugouMineLists::over({Kind::recentPlays},
                         {.name = QStringLiteral("KugouRecentPlaybackPage"),
                          .rowStyle = QStringLiteral("song"),
                          .title = KugouMineLists::counted(QStringLiteral("kugouRecentPlayedWithCount")),
                          .emptyText = KugouMineLists::shown(QStringLiteral("暂无最近播放"))}),
});
}  // namespace
