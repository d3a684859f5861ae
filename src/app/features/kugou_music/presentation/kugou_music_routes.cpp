#include "data/services/streaming/streaming_service_routes.h"
#include "features/kugou_music/presentation/kugou_catalogue_lists.h"
#include "features/kugou_music/presentation/kugou_free_songs.h"
#include "features/kugou_music/presentation/kugou_mine_lists.h"

namespace {
// A list page that stands under several names: each hands the page its own name, the name of
// its list route below.
StreamingRoute listPage(const char* name, const char* page) { return {name, page, {{"listRoute", QString::fromLatin1(name)}}}; }

// Kugou's pages by route name; the app's route table merges them.
[[maybe_unused]] const bool kKugouMusicRoutes = StreamingServiceRoutes::add("com.vessany.kugouhifi", {
    {"KugouActivityWebPage", "qrc:/Vessany/features/kugou_music/presentation/KugouActivityWebPage.qml", {},
     StreamingRoute::BottomChrome::None},
    {"KugouAlbumDetailPage", "qrc:/Vessany/features/kugou_music/presentation/KugouAlbumDetailPage.qml"},
    listPage("KugouCategoryAlbumsPage", "qrc:/Vessany/features/kugou_music/presentation/KugouCategoryListPage.qml"),
    {"KugouCategoryDetailPage", "qrc:/Vessany/features/kugou_music/presentation/KugouCategoryDetailPage.qml"},
    listPage("KugouCategorySongsPage", "qrc:/Vessany/features/kugou_music/presentation/KugouCategoryListPage.qml"),
    {"KugouFreeSongsPage", "qrc:/Vessany/features/kugou_music/presentation/KugouFreeSongsPage.qml"},
    {"KugouLoginPage", "qrc:/Vessany/features/kugou_music/presentation/KugouLoginPage.qml"},
    {"KugouMineAccountPage", "qrc:/Vessany/features/kugou_music/presentation/KugouMineAccountPage.qml"},
    listPage("KugouMineFavoriteAlbumsPage", "qrc:/Vessany/features/kugou_music/presentation/KugouMineListPage.qml"),
    listPage("KugouMineFavoriteSingersPage", "qrc:/Vessany/features/kugou_music/presentation/KugouMineListPage.qml"),
    listPage("KugouMineFavoriteSongsPage", "qrc:/Vessany/features/kugou_music/presentation/KugouMineListPage.qml"),
    listPage("KugouMinePlaylistsPage", "qrc:/Vessany/features/kugou_music/presentation/KugouMineListPage.qml"),
    {"KugouMusicPage", "qrc:/Vessany/features/kugou_music/presentation/KugouMusicPage.qml"},
    {"KugouMusicPlayerQualitySheet", "qrc:/Vessany/features/kugou_music/presentation/KugouMusicPlayerQualitySheet.qml"},
    {"KugouPlaylistDetailPage", "qrc:/Vessany/features/kugou_music/presentation/KugouPlaylistDetailPage.qml"},
    listPage("KugouRecentPlaybackPage", "qrc:/Vessany/features/kugou_music/presentation/KugouMineListPage.qml"),
    {"KugouSearchPage", "qrc:/Vessany/features/kugou_music/presentation/KugouSearchPage.qml"},
    listPage("KugouSingerAlbumsPage", "qrc:/Vessany/features/kugou_music/presentation/KugouSingerListPage.qml"),
    {"KugouSingerDetailPage", "qrc:/Vessany/features/kugou_music/presentation/KugouSingerDetailPage.qml"},
    listPage("KugouSingerSongsPage", "qrc:/Vessany/features/kugou_music/presentation/KugouSingerListPage.qml"),
    {"KugouSongActionWindowLayer", "qrc:/Vessany/features/kugou_music/presentation/KugouSongActionSheet.qml"}
});

using Kind = KugouMinePaging::Kind;
// The list routes: the account's lists (their words, row style and tabs; their roads are the
// account's, `KugouMineLists`), the catalogue's and the free-songs zone.
[[maybe_unused]] const bool kKugouMineLists = StreamingListRoutes::add({
    KugouMineLists::over({Kind::favoriteSongs},
                         {.name = QStringLiteral("KugouMineFavoriteSongsPage"),
                          .titleKey = QStringLiteral("kugouFavoriteSongsLabel"),
                          .rowStyle = StreamingRowStyle::Song,
                          .emptyText = KugouMineLists::shown(QStringLiteral("暂无收藏歌曲"))}),
    KugouMineLists::over({Kind::favoriteAlbums},
                         {.name = QStringLiteral("KugouMineFavoriteAlbumsPage"),
                          .emptyKey = QStringLiteral("noFavoriteAlbums"),
                          .rowStyle = StreamingRowStyle::Album,
                          .title = KugouMineLists::shown(QStringLiteral("收藏专辑 %1"))}),
    KugouMineLists::over({Kind::favoriteSingers},
                         {.name = QStringLiteral("KugouMineFavoriteSingersPage"),
                          .rowStyle = StreamingRowStyle::Singer,
                          .title = KugouMineLists::shown(QStringLiteral("收藏歌手(%1)")),
                          .emptyText = KugouMineLists::shown(QStringLiteral("暂无收藏歌手"))}),
    KugouMineLists::over({Kind::selfPlaylists, Kind::savedPlaylists},
                         {.name = QStringLiteral("KugouMinePlaylistsPage"),
                          .emptyKey = QStringLiteral("noPlaylists"),
                          .rowStyle = StreamingRowStyle::Playlist,
                          .tabKeys = {QStringLiteral("kugouCreatedPlaylistsWithCount"), QStringLiteral("kugouSavedPlaylistsWithCount")},
                          .title = KugouMineLists::shown(QStringLiteral("我的歌单")),
                          .tabTitle = KugouMineLists::tabTitle}),
    KugouMineLists::over({Kind::recentPlays},
                         {.name = QStringLiteral("KugouRecentPlaybackPage"),
                          .rowStyle = StreamingRowStyle::Song,
                          .title = KugouMineLists::counted(QStringLiteral("kugouRecentPlayedWithCount")),
                          .emptyText = KugouMineLists::shown(QStringLiteral("暂无最近播放"))}),
    // A category's and a singer's songs and albums, and the free-songs zone.
    KugouCatalogueLists::categoryList(QStringLiteral("KugouCategorySongsPage"), false),
    KugouCatalogueLists::categoryList(QStringLiteral("KugouCategoryAlbumsPage"), true),
    KugouCatalogueLists::singerList(QStringLiteral("KugouSingerSongsPage"), false),
    KugouCatalogueLists::singerList(QStringLiteral("KugouSingerAlbumsPage"), true),
    KugouFreeSongs::route(QStringLiteral("KugouFreeSongsPage")),
});
}  // namespace
