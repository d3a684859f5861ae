#include "data/services/streaming/streaming_service_routes.h"
#include "features/apple_music/presentation/apple_music_chart_list.h"
#include "features/apple_music/presentation/apple_music_collection_list.h"
#include "features/apple_music/presentation/apple_music_screens.h"
#include "presentation/widgets/streaming/streaming_list_route.h"

namespace {
// Apple Music's pages by route name; the app's route table merges them.
[[maybe_unused]] const bool kAppleMusicRoutes = StreamingServiceRoutes::add("com.vessany.vsnapplemusic", {
    {"AppleMusicAlbumDetailPage", "qrc:/Vessany/features/apple_music/presentation/AppleMusicAlbumDetailPage.qml"},
    {"AppleMusicArtistDetailPage", "qrc:/Vessany/features/apple_music/presentation/AppleMusicArtistDetailPage.qml"},
    {"AppleMusicGenreCollectionPage", "qrc:/Vessany/features/apple_music/presentation/AppleMusicGenreCollectionPage.qml"},
    {"AppleMusicHomeCollectionPage", "qrc:/Vessany/features/apple_music/presentation/AppleMusicHomeCollectionPage.qml"},
    {"AppleMusicLibraryCollectionPage", "qrc:/Vessany/features/apple_music/presentation/AppleMusicLibraryCollectionPage.qml"},
    {"AppleMusicLibrarySongsPage", "qrc:/Vessany/features/apple_music/presentation/AppleMusicLibrarySongsPage.qml"},
    {"AppleMusicPage", "qrc:/Vessany/features/apple_music/presentation/AppleMusicPage.qml"},
    {"AppleMusicPlaylistDetailPage", "qrc:/Vessany/features/apple_music/presentation/AppleMusicPlaylistDetailPage.qml"},
    {"AppleMusicRankingCollectionPage", "qrc:/Vessany/features/apple_music/presentation/AppleMusicRankingCollectionPage.qml"},
    {"AppleMusicRankingSongListPage", "qrc:/Vessany/features/apple_music/presentation/AppleMusicRankingSongListPage.qml"},
    {"AppleMusicSearchPage", "qrc:/Vessany/features/apple_music/presentation/AppleMusicSearchPage.qml"},
    {"AppleMusicWindowLayer", "qrc:/Vessany/features/apple_music/presentation/AppleMusicWindowLayer.qml"}
});

// Its plain lists, built by the kit's list controller.
[[maybe_unused]] const bool kAppleMusicLists = StreamingListRoutes::add({
    {.name = QStringLiteral("AppleMusicRankingSongListPage"),
     .servicesType = &AppleMusicScreens::staticMetaObject,
     .givenType = &AppleMusicChartGiven::staticMetaObject,
     .emptyKey = QStringLiteral("暂无歌曲"),
     .sources = AppleMusicChartList::sources,
     .signIn = AppleMusicChartList::checkSignIn,
     .playRow = AppleMusicChartList::playRow,
     .attach = AppleMusicChartList::attach},
    AppleMusicCollectionList::route(AppleMusicCollectionList::Kind::Home),
    AppleMusicCollectionList::route(AppleMusicCollectionList::Kind::Genre),
    AppleMusicCollectionList::route(AppleMusicCollectionList::Kind::Ranking),
    AppleMusicCollectionList::route(AppleMusicCollectionList::Kind::Library),
    AppleMusicCollectionList::route(AppleMusicCollectionList::Kind::Songs),
});
}  // namespace
