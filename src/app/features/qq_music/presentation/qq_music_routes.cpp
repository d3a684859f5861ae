#include "data/services/streaming/streaming_service_routes.h"
#include "features/qq_music/presentation/qq_music_library_list.h"
#include "features/qq_music/presentation/qq_music_new_content_filters.h"
#include "features/qq_music/presentation/qq_music_new_content_list.h"
#include "features/qq_music/presentation/qq_music_page_services.h"
#include "presentation/widgets/streaming/streaming_list_route.h"

namespace {
// QQ Music's pages by route name; the app's route table merges them.
[[maybe_unused]] const bool kQqMusicRoutes = StreamingServiceRoutes::add("com.vessany.qqmusic", {
    {"QqMusicArtistDetailPage", "qrc:/Vessany/features/qq_music/presentation/QqMusicArtistDetailPage.qml"},
    {"QqMusicAudiobookListingPage", "qrc:/Vessany/features/qq_music/presentation/QqMusicAudiobookListingPage.qml"},
    {"QqMusicCollectedPage", "qrc:/Vessany/features/qq_music/presentation/QqMusicCollectedPage.qml"},
    {"QqMusicContentDetailPage", "qrc:/Vessany/features/qq_music/presentation/QqMusicContentDetailPage.qml"},
    {"QqMusicFollowedArtistsPage", "qrc:/Vessany/features/qq_music/presentation/QqMusicFollowedArtistsPage.qml"},
    {"QqMusicIntroductionPage", "qrc:/Vessany/features/qq_music/presentation/QqMusicIntroductionPage.qml"},
    {"QqMusicMinePlaylistsPage", "qrc:/Vessany/features/qq_music/presentation/QqMusicMinePlaylistsPage.qml"},
    {"QqMusicNewContentPage", "qrc:/Vessany/features/qq_music/presentation/QqMusicNewContentPage.qml"},
    {"QqMusicPage", "qrc:/Vessany/features/qq_music/presentation/QqMusicPage.qml"},
    {"QqMusicPlayerQualitySheet", "qrc:/Vessany/features/qq_music/presentation/QqMusicPlayerQualitySheet.qml"},
    {"QqMusicPurchasedPage", "qrc:/Vessany/features/qq_music/presentation/QqMusicPurchasedPage.qml"},
    {"QqMusicRankPage", "qrc:/Vessany/features/qq_music/presentation/QqMusicRankPage.qml"},
    {"QqMusicSearchPage", "qrc:/Vessany/features/qq_music/presentation/QqMusicSearchPage.qml"},
    {"QqMusicSongCollectionPage", "qrc:/Vessany/features/qq_music/presentation/QqMusicSongCollectionPage.qml"},
    {"QqMusicWindowLayer", "qrc:/Vessany/features/qq_music/presentation/QqMusicWindowLayer.qml"}
});

// Its plain lists, built by the kit's list controller.
[[maybe_unused]] const bool kQqMusicLists = StreamingListRoutes::add({
    {.name = QStringLiteral("QqMusicNewContentPage"),
     .servicesType = &QqMusicPageServices::staticMetaObject,
     .givenType = &QqMusicNewContentGiven::staticMetaObject,
     .sources = QqMusicNewContentList::sources,
     .signIn = QqMusicNewContentList::checkSignIn,
     .playRow = QqMusicNewContentList::playRow,
     .attach = QqMusicNewContentList::attach,
     .title = QqMusicNewContentList::title,
     .openRow = QqMusicNewContentList::openRow},
    QqMusicLibraryList::route(QStringLiteral("collected")),
    QqMusicLibraryList::route(QStringLiteral("purchased")),
    QqMusicLibraryList::route(QStringLiteral("playlists")),
    QqMusicLibraryList::route(QStringLiteral("liked")),
    QqMusicLibraryList::route(QStringLiteral("recent")),
    QqMusicLibraryList::route(QStringLiteral("audiobooks")),
    QqMusicLibraryList::route(QStringLiteral("followed")),
});
}  // namespace
