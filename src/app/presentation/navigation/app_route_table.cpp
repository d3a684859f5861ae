#include "presentation/navigation/app_route_table.h"
#include <QRegularExpression>
#include <QVariantMap>
#include <algorithm>
#include <iterator>

namespace {
struct AppRouteEntry {
    const char* name;
    // qrc path of the built page; null while the screen is a placeholder.
    const char* page;
    // What the page is given whenever this route opens it, so one page can
    // stand under several names; the caller's own properties win.
    QVariantMap properties = {};
};

// Sorted by name. A screen that lands fills in its page; until then only a
// streaming service's pages stand here without one. A "…Sheet" opens over
// the page that asks for it; a "…WindowLayer" is loaded once into the window.
const AppRouteEntry kAppRoutes[] = {
    {"AboutScreen", "qrc:/Vessany/presentation/screens/device/AboutScreen.qml"},
    {"AddFolderScreen", "qrc:/Vessany/presentation/screens/library/AddFolderScreen.qml"},
    {"AlbumSongsScreen", "qrc:/Vessany/presentation/screens/library/AlbumSongsScreen.qml"},
    {"AmbientLightSettingsScreen", "qrc:/Vessany/presentation/screens/device/AmbientLightSettingsScreen.qml"},
    {"AppVersionScreen", "qrc:/Vessany/presentation/screens/settings/AppVersionScreen.qml"},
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
    {"AppleMusicWindowLayer", "qrc:/Vessany/features/apple_music/presentation/AppleMusicWindowLayer.qml"},
    {"ArtistDetailScreen", "qrc:/Vessany/presentation/screens/library/ArtistDetailScreen.qml"},
    {"BleDeviceScanScreen", "qrc:/Vessany/presentation/screens/dac_setup/BleDeviceScanScreen.qml"},
    {"CdTrackListScreen", "qrc:/Vessany/presentation/screens/storage/CdTrackListScreen.qml"},
    {"CloudStorageBrowseScreen", "qrc:/Vessany/presentation/screens/storage/CloudStorageBrowseScreen.qml"},
    {"DacHomeScreen", "qrc:/Vessany/presentation/screens/dac/DacHomeScreen.qml"},
    {"DacPlayerScreen", "qrc:/Vessany/presentation/screens/dac/DacPlayerScreen.qml"},
    {"DacSettingsScreen", "qrc:/Vessany/presentation/screens/device/DacSettingsScreen.qml"},
    {"DeviceAddInitialPage", "qrc:/Vessany/presentation/screens/devices/DeviceAddInitialPage.qml"},
    {"DeviceInfoScreen", "qrc:/Vessany/presentation/screens/device/DeviceInfoScreen.qml"},
    {"DeviceModelSelectionPage", "qrc:/Vessany/presentation/screens/devices/DeviceModelSelectionPage.qml"},
    {"DeviceScreen", "qrc:/Vessany/presentation/screens/devices/DeviceScreen.qml"},
    {"DeviceSearchPage", "qrc:/Vessany/presentation/screens/devices/DeviceSearchPage.qml"},
    {"DiscoverScreen", "qrc:/Vessany/presentation/screens/discover/DiscoverScreen.qml"},
    {"DmpDeviceSettingsScreen", "qrc:/Vessany/presentation/screens/device/DmpDeviceSettingsScreen.qml"},
    {"FileFavoriteBrowseScreen", "qrc:/Vessany/presentation/screens/storage/FileFavoriteBrowseScreen.qml"},
    {"FileFavoritesScreen", "qrc:/Vessany/presentation/screens/storage/FileFavoritesScreen.qml"},
    {"FileStorageListScreen", "qrc:/Vessany/presentation/screens/storage/FileStorageListScreen.qml"},
    {"FirmwareUpgradeScreen", "qrc:/Vessany/presentation/screens/device/FirmwareUpgradeScreen.qml"},
    {"FolderMusicListScreen", "qrc:/Vessany/presentation/screens/library/FolderMusicListScreen.qml"},
    {"FullscreenPlayerScreen", "qrc:/Vessany/presentation/screens/music/fullscreen/FullscreenPlayerScreen.qml"},
    {"GenreListScreen", "qrc:/Vessany/presentation/screens/library/GenreListScreen.qml"},
    {"GenreSongsScreen", "qrc:/Vessany/presentation/screens/library/GenreSongsScreen.qml"},
    {"HomeScreen", "qrc:/Vessany/presentation/screens/home/HomeScreen.qml"},
    {"HomeSectionEditorScreen", "qrc:/Vessany/presentation/screens/home/HomeSectionEditorScreen.qml"},
    {"HomeShortcutEditorScreen", "qrc:/Vessany/presentation/screens/home/HomeShortcutEditorScreen.qml"},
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
    {"KugouSongActionWindowLayer", "qrc:/Vessany/features/kugou_music/presentation/KugouSongActionSheet.qml"},
    {"LocalStorageBrowseScreen", "qrc:/Vessany/presentation/screens/storage/LocalStorageBrowseScreen.qml"},
    {"LocalStorageScreen", "qrc:/Vessany/presentation/screens/library/LocalStorageScreen.qml"},
    {"MobileFeedbackScreen", "qrc:/Vessany/presentation/screens/settings/MobileFeedbackScreen.qml"},
    {"MusicAiEncyclopediaScreen", "qrc:/Vessany/presentation/screens/encyclopedia/MusicAiEncyclopediaScreen.qml"},
    {"MusicManagementPage", "qrc:/Vessany/presentation/screens/library/MusicManagementPage.qml"},
    {"MusicScreen", "qrc:/Vessany/presentation/screens/music/MusicScreen.qml"},
    {"MyPlaylistScreen", "qrc:/Vessany/presentation/screens/playlist/MyPlaylistScreen.qml"},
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
    {"NetEaseToplistDetailPage", "qrc:/Vessany/features/netease_music/presentation/NetEaseToplistDetailPage.qml"},
    {"NetworkServerBrowserScreen", "qrc:/Vessany/presentation/screens/library/NetworkServerBrowserScreen.qml"},
    {"NetworkServerScreen", "qrc:/Vessany/presentation/screens/library/NetworkServerScreen.qml"},
    {"NetworkSettingsScreen", "qrc:/Vessany/presentation/screens/device/NetworkSettingsScreen.qml"},
    {"NewArtistsScreen", "qrc:/Vessany/presentation/screens/library/NewArtistsScreen.qml"},
    {"ParametricEqualizerScreen", "qrc:/Vessany/presentation/screens/sound/ParametricEqualizerScreen.qml"},
    {"PcmUpsamplingSettingsScreen", "qrc:/Vessany/presentation/screens/device/PcmUpsamplingSettingsScreen.qml"},
    {"PlaylistSongsScreen", "qrc:/Vessany/presentation/screens/playlist/PlaylistSongsScreen.qml"},
    {"PrivacyPolicyScreen", "qrc:/Vessany/presentation/screens/settings/PrivacyPolicyScreen.qml"},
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
    {"QqMusicWindowLayer", "qrc:/Vessany/features/qq_music/presentation/QqMusicWindowLayer.qml"},
    {"QrScannerPage", "qrc:/Vessany/presentation/screens/devices/QrScannerPage.qml"},
    {"QuickAppsManagementScreen", "qrc:/Vessany/presentation/screens/home/QuickAppsManagementScreen.qml"},
    {"RecentPlayedListScreen", "qrc:/Vessany/presentation/screens/recent/RecentPlayedListScreen.qml"},
    {"RecentlyAddedAlbumsScreen", "qrc:/Vessany/presentation/screens/library/RecentlyAddedAlbumsScreen.qml"},
    {"RecentlyAddedSongsScreen", "qrc:/Vessany/presentation/screens/library/RecentlyAddedSongsScreen.qml"},
    {"RemoteControlScreen", "qrc:/Vessany/features/remote_screen/presentation/RemoteControlScreen.qml"},
    {"RestoreFactoryScreen", "qrc:/Vessany/presentation/screens/device/RestoreFactoryScreen.qml"},
    {"RoomCorrectionScreen", "qrc:/Vessany/features/room_correction/presentation/RoomCorrectionScreen.qml"},
    {"RoomMeasurementWizard", "qrc:/Vessany/features/room_correction/wizard/RoomMeasurementWizard.qml"},
    {"ScreensaverSettingsScreen", "qrc:/Vessany/presentation/screens/device/ScreensaverSettingsScreen.qml"},
    {"SearchHistoryScreen", "qrc:/Vessany/presentation/screens/search/SearchResultsPage.qml"},
    {"SearchMoreResultsScreen", "qrc:/Vessany/presentation/screens/search/SearchMoreResultsPage.qml"},
    {"SearchScreen", "qrc:/Vessany/presentation/screens/search/SearchScreen.qml"},
    {"ServerFileBrowserScreen", "qrc:/Vessany/presentation/screens/storage/ServerFileBrowserScreen.qml"},
    {"ServerListScreen", "qrc:/Vessany/presentation/screens/storage/ServerListScreen.qml"},
    {"SettingsScreen", "qrc:/Vessany/presentation/screens/settings/SettingsScreen.qml"},
    {"SoundOptimizationScreen", "qrc:/Vessany/presentation/screens/sound/SoundOptimizationScreen.qml"},
    {"SplashPage", "qrc:/Vessany/presentation/screens/splash/SplashPage.qml"},
    {"SpotifyAuthorizationScreen", "qrc:/Vessany/presentation/screens/discover/SpotifyAuthorizationScreen.qml"},
    {"ThemeSettingsScreen", "qrc:/Vessany/presentation/screens/settings/ThemeSettingsScreen.qml"},
    {"ToneEqualizerScreen", "qrc:/Vessany/presentation/screens/sound/ToneEqualizerScreen.qml"},
    {"UnifiedFavoritesListPage", "qrc:/Vessany/presentation/screens/favorites/UnifiedFavoritesListPage.qml"},
    {"UnifiedFavoritesScreen", "qrc:/Vessany/features/unified_favorites/presentation/UnifiedFavoritesScreen.qml"},
    {"VeLinkBrowseScreen", "qrc:/Vessany/presentation/screens/discover/VeLinkBrowseScreen.qml"},
    {"WifiNetworkListScreen", "qrc:/Vessany/presentation/screens/dac_setup/WifiNetworkListScreen.qml"},
    {"WifiPasswordScreen", "qrc:/Vessany/presentation/screens/dac_setup/WifiPasswordScreen.qml"},
};

const AppRouteEntry* findAppRoute(const QString& name) {
    const QByteArray key = name.toLatin1();
    const auto* it = std::lower_bound(std::begin(kAppRoutes), std::end(kAppRoutes), key,
                                      [](const AppRouteEntry& e, const QByteArray& k) { return qstrcmp(e.name, k.constData()) < 0; });
    return it != std::end(kAppRoutes) && key == it->name ? it : nullptr;
}
}  // namespace

bool AppRouteTable::contains(const QString& name) { return findAppRoute(name) != nullptr; }

QStringList AppRouteTable::names() {
    QStringList out;
    for (const auto& e : kAppRoutes) out << QString::fromLatin1(e.name);
    return out;
}

QUrl AppRouteTable::pageUrl(const QString& name) {
    const auto* entry = findAppRoute(name);
    return entry && entry->page ? QUrl(QString::fromLatin1(entry->page)) : QUrl();
}

QVariantMap AppRouteTable::properties(const QString& name, const QVariantMap& given) {
    const auto* entry = findAppRoute(name);
    QVariantMap out = entry ? entry->properties : QVariantMap();
    out.insert(given);
    return out;
}

QString AppRouteTable::displayName(const QString& name) {
    QString base = name;
    for (const auto* suffix : {"Screen", "Page"})
        if (base.endsWith(QLatin1String(suffix)) && base.size() > int(qstrlen(suffix))) base.chop(int(qstrlen(suffix)));
    static const QRegularExpression boundary(QStringLiteral("(?<=[a-z0-9])(?=[A-Z])|(?<=[A-Z])(?=[A-Z][a-z])"));
    return base.split(boundary).join(QLatin1Char(' '));
}

QList<QUrl> AppRouteTable::windowLayerUrls() {
    QList<QUrl> out;
    for (const auto& e : kAppRoutes)
        if (e.page && QLatin1String(e.name).endsWith(QLatin1String("WindowLayer"))) out << QUrl(QString::fromLatin1(e.page));
    return out;
}

QUrl AppRouteTable::placeholderUrl() {
    return QUrl(QStringLiteral("qrc:/Vessany/presentation/navigation/ScreenPlaceholderPage.qml"));
}
