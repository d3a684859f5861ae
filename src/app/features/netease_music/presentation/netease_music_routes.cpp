#include "data/services/streaming/streaming_service_routes.h"
#include "features/netease_music/presentation/netease_mine_lists.h"
#include "features/netease_music/presentation/netease_music_screens.h"

namespace {
// NetEase Cloud Music's pages by route name; the app's route table merges them.
[[maybe_unused]] const bool kNetEaseRoutes = StreamingServiceRoutes::add("com.vessany.vsncloudmusic", {
    {"NetEaseAlbumDetailPage", "qrc:/Vessany/features/netease_music/presentation/NetEaseAlbumDetailPage.qml"},
    {"NetEaseArtistDetailPage", "qrc:/Vessany/features/netease_music/presentation/NetEaseArtistDetailPage.qml"},
    {"NetEaseMineAlbumCollectionPage", "qrc:/Vessany/features/netease_music/presentation/NetEaseMineAlbumCollectionPage.qml"},
    {"NetEaseMineArtistCollectionPage", "qrc:/Vessany/features/netease_music/presentation/NetEaseMineArtistCollectionPage.qml"},
    {"NetEaseMinePlaylistCollectionPage", "qrc:/Vessany/features/netease_music/presentation/NetEaseMinePlaylistCollectionPage.qml"},
    {"NetEaseMineRecentPlayPage", "qrc:/Vessany/features/netease_music/presentation/NetEaseMineRecentPlayPage.qml"},
    {"NetEaseMusicPage", "qrc:/Vessany/features/netease_music/presentation/NetEaseMusicPage.qml"},
    {"NetEaseMusicPlayerQualitySheet", "qrc:/Vessany/features/netease_music/presentation/NetEaseMusicPlayerQualitySheet.qml"},
    {"NetEasePlaylistDetailPage", "qrc:/Vessany/features/netease_music/presentation/NetEasePlaylistDetailPage.qml"},
    {"NetEaseSearchPage", "qrc:/Vessany/features/netease_music/presentation/NetEaseSearchPage.qml"},
    {"NetEaseSongActionWindowLayer", "qrc:/Vessany/features/netease_music/presentation/NetEaseSongActionSheet.qml"},
    {"NetEaseToplistDetailPage", "qrc:/Vessany/features/netease_music/presentation/NetEaseToplistDetailPage.qml", {},
     StreamingRoute::BottomChrome::HidesOnScroll}
});

// The listener's lists in full, their kind handed by the opener: a grid's card opens its page, a song plays.
[[maybe_unused]] const bool kNetEaseLists = StreamingListRoutes::add({
    {.name = QStringLiteral("NetEaseMineList"),
     .servicesType = &NetEaseMusicScreens::staticMetaObject,
     .givenType = &NetEaseMineListGiven::staticMetaObject,
     .sources = NetEaseMineLists::sources,
     .signIn = NetEaseMineLists::checkSignIn,
     .playRow = NetEaseMineLists::playRow,
     .playList = NetEaseMineLists::playList,
     .attach = NetEaseMineLists::attach,
     .title = NetEaseMineLists::title,
     .emptyText = NetEaseMineLists::emptyText,
     .errorText = NetEaseMineLists::errorText,
     .openRow = NetEaseMineLists::openRow,
     .sheetRow = NetEaseMineLists::sheetRow,
     .sheetAnswered = NetEaseMineLists::sheetAnswered},
});
}  // namespace
