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

// The listener's lists in full, each its own route: a grid's card opens its page, a song plays.
[[maybe_unused]] const bool kNetEaseLists = StreamingListRoutes::add({
    NetEaseMineLists::over({.ask = NetEaseMineLists::createdPlaylists,
                            .label = &S::neteaseMineCreatedPlaylists,
                            .empty = &S::noPlaylistsAvailable,
                            .failed = &S::neteasePlaylistLoadFailed,
                            .cardPage = QStringLiteral("NetEasePlaylistDetailPage"),
                            .cardProperties = {{QStringLiteral("createdByUser"), true}, {QStringLiteral("initiallyCollected"), false}}},
                           {.name = QStringLiteral("NetEaseMineCreatedPlaylists"), .rowStyle = StreamingRowStyle::Playlist}),
    NetEaseMineLists::over({.ask = NetEaseMineLists::collectedPlaylists,
                            .label = &S::neteaseMineCollectedPlaylists,
                            .empty = &S::playlistNoSongs,
                            .failed = &S::neteasePlaylistLoadFailed,
                            .cardPage = QStringLiteral("NetEasePlaylistDetailPage"),
                            .cardProperties = {{QStringLiteral("createdByUser"), false}, {QStringLiteral("initiallyCollected"), true}}},
                           {.name = QStringLiteral("NetEaseMineCollectedPlaylists"), .rowStyle = StreamingRowStyle::Playlist}),
    // The service's picks: whether the listener collected one is the playlist page's to find out.
    NetEaseMineLists::over({.ask = NetEaseMineLists::recommendedPlaylists,
                            .label = &S::neteaseSectionRecommendedPlaylists,
                            .empty = &S::playlistNoSongs,
                            .failed = &S::neteasePlaylistLoadFailed,
                            .cardPage = QStringLiteral("NetEasePlaylistDetailPage"),
                            .cardProperties = {{QStringLiteral("createdByUser"), false}}},
                           {.name = QStringLiteral("NetEaseMineRecommendedPlaylists"), .rowStyle = StreamingRowStyle::Playlist}),
    NetEaseMineLists::over({.ask = NetEaseMineLists::collectedAlbums,
                            .label = &S::neteaseMineCollectedAlbums,
                            .empty = &S::noFavoriteAlbums,
                            .failed = &S::getAlbumListException,
                            .cardPage = QStringLiteral("NetEaseAlbumDetailPage"),
                            .cardProperties = {{QStringLiteral("isDailyRecommendEntry"), false}}},
                           {.name = QStringLiteral("NetEaseMineCollectedAlbums"), .rowStyle = StreamingRowStyle::Album}),
    NetEaseMineLists::over({.ask = NetEaseMineLists::followedArtists,
                            .label = &S::neteaseMineFollowedArtists,
                            .empty = &S::noFavoriteArtists,
                            .failed = &S::getArtistListException,
                            .cardPage = QStringLiteral("NetEaseArtistDetailPage")},
                           {.name = QStringLiteral("NetEaseMineFollowedArtists"), .rowStyle = StreamingRowStyle::Singer}),
    NetEaseMineLists::over({.ask = NetEaseMineLists::likedSongs,
                            .label = &S::neteaseMineLiked,
                            .empty = &S::noFavoriteSongs,
                            .failedPrefix = &S::favoriteOperationFailed,
                            .category = QStringLiteral("favorite_music"),
                            .liked = true},
                           {.name = QStringLiteral("NetEaseMineLikedSongs"), .rowStyle = StreamingRowStyle::Song}),
    NetEaseMineLists::over({.ask = NetEaseMineLists::recentSongs,
                            .label = &S::recentPlayed,
                            .empty = &S::noPlayHistory,
                            .failedPrefix = &S::loadFailed,
                            .category = QStringLiteral("recently_played")},
                           {.name = QStringLiteral("NetEaseMineRecentSongs"), .rowStyle = StreamingRowStyle::Song}),
});
}  // namespace
