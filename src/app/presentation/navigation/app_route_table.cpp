/*
 * Answers questions about a route from its name. The app's own table and the routes of the
 * streaming services are merged into one vector, sorted on first use and unchanged afterwards, and
 * lookups go through a binary search in findAppRoute. An unknown name is not an error: pageUrl
 * gives an empty URL, properties gives back the caller's map and pageKind says Screen. Only
 * pageKind goes back to the services' own list, to learn where a route came from.
 */
#include "presentation/navigation/app_route_table.h"
#include "data/services/streaming/streaming_service_routes.h"
#include <QRegularExpression>
#include <QSet>
#include <QVariantMap>
#include <algorithm>
#include <vector>

namespace {
// Its page is the qrc path of the built page; null while the screen is a placeholder.
using AppRouteEntry = StreamingRoute;

// A screen that lands fills in its page; until then only a streaming
// service's pages stand here without one. A "…Sheet" opens over the page that
// asks for it; a "…WindowLayer" is loaded once into the window. The streaming
// services list their own pages in their folders (StreamingServiceRoutes).
const AppRouteEntry kAppRoutes[] = {
    {"AboutScreen", "qrc:/Vessany/presentation/screens/device/AboutScreen.qml"},
    {"AddFolderScreen", "qrc:/Vessany/presentation/screens/library/AddFolderScreen.qml"},
    {"AlbumSongsScreen", "qrc:/Vessany/presentation/screens/library/AlbumSongsScreen.qml"},
    {"AmbientLightSettingsScreen", "qrc:/Vessany/presentation/screens/device/AmbientLightSettingsScreen.qml"},
    {"AppVersionScreen", "qrc:/Vessany/presentation/screens/settings/AppVersionScreen.qml"},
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
    {"LocalStorageBrowseScreen", "qrc:/Vessany/presentation/screens/storage/LocalStorageBrowseScreen.qml"},
    {"LocalStorageScreen", "qrc:/Vessany/presentation/screens/library/LocalStorageScreen.qml"},
    {"MobileFeedbackScreen", "qrc:/Vessany/presentation/screens/settings/MobileFeedbackScreen.qml"},
    {"MusicAiEncyclopediaScreen", "qrc:/Vessany/presentation/screens/encyclopedia/MusicAiEncyclopediaScreen.qml"},
    {"MusicManagementPage", "qrc:/Vessany/presentation/screens/library/MusicManagementPage.qml"},
    {"MusicScreen", "qrc:/Vessany/presentation/screens/music/MusicScreen.qml"},
    {"MyPlaylistScreen", "qrc:/Vessany/presentation/screens/playlist/MyPlaylistScreen.qml"},
    {"NetworkServerBrowserScreen", "qrc:/Vessany/presentation/screens/library/NetworkServerBrowserScreen.qml"},
    {"NetworkServerScreen", "qrc:/Vessany/presentation/screens/library/NetworkServerScreen.qml"},
    {"NetworkSettingsScreen", "qrc:/Vessany/presentation/screens/device/NetworkSettingsScreen.qml"},
    {"NewArtistsScreen", "qrc:/Vessany/presentation/screens/library/NewArtistsScreen.qml"},
    {"ParametricEqualizerScreen", "qrc:/Vessany/presentation/screens/sound/ParametricEqualizerScreen.qml"},
    {"PcmUpsamplingSettingsScreen", "qrc:/Vessany/presentation/screens/device/PcmUpsamplingSettingsScreen.qml"},
    {"PlaylistSongsScreen", "qrc:/Vessany/presentation/screens/playlist/PlaylistSongsScreen.qml"},
    {"PrivacyPolicyScreen", "qrc:/Vessany/presentation/screens/settings/PrivacyPolicyScreen.qml"},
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

// The app's routes and every service's, sorted by name.
const std::vector<AppRouteEntry>& appRoutes() {
    // The lambda runs once, on the first call, and the language makes that initialisation
    // thread-safe. Since nothing changes the vector later, the raw pointers findAppRoute hands out
    // stay valid until the static is destroyed at exit.
    static const std::vector<AppRouteEntry> routes = [] {
        std::vector<AppRouteEntry> all(std::begin(kAppRoutes), std::end(kAppRoutes));
        // The services' routes land behind the app's, whatever their names, so the vector is not
        // searchable until the sort below has run.
        for (const StreamingRoute& route : StreamingServiceRoutes::all()) all.push_back(route);
        // This must be the same order that findAppRoute searches by. qstrcmp compares bytes, so
        // capitals come before small letters; a locale-aware or case-blind order here would make
        // lookups miss entries that exist. The sort is also why kAppRoutes need not be kept in
        // order by hand. It is not stable, so if two routes shared a name, which of them a lookup
        // finds would be unspecified.
        std::sort(all.begin(), all.end(),
                  [](const AppRouteEntry& a, const AppRouteEntry& b) { return qstrcmp(a.name, b.name) < 0; });
        return all;
    }();
    return routes;
}

const AppRouteEntry* findAppRoute(const QString& name) {
    // The table's names are plain char strings, so the key is brought to the same form once, for
    // both the search and the equality check at the end.
    const QByteArray key = name.toLatin1();
    const auto& routes = appRoutes();
    const auto it = std::lower_bound(routes.begin(), routes.end(), key, [](const AppRouteEntry& e, const QByteArray& k) {
        return qstrcmp(e.name, k.constData()) < 0;
    });
    // lower_bound gives the first entry not less than the key, which need not be the key itself:
    // among the app's own entries, "DeviceScan" would land on "DeviceScreen". Hence the equality
    // check, and before it the check for the end, which must not be dereferenced.
    return it != routes.end() && key == it->name ? &*it : nullptr;
}
}  // namespace

// Also true for a route whose page is null, so a true result does not promise that pageUrl has
// something to load.
bool AppRouteTable::contains(const QString& name) { return findAppRoute(name) != nullptr; }

QStringList AppRouteTable::names() {
    QStringList out;
    // The names come out in the table's byte order, with routes that have no page among them.
    for (const auto& e : appRoutes()) out << QString::fromLatin1(e.name);
    return out;
}

QUrl AppRouteTable::pageUrl(const QString& name) {
    const auto* entry = findAppRoute(name);
    // An empty URL has two causes: the name is not held, or it is held without a page. Use
    // contains to tell them apart.
    return entry && entry->page ? QUrl(QString::fromLatin1(entry->page)) : QUrl();
}

QVariantMap AppRouteTable::properties(const QString& name, const QVariantMap& given) {
    const auto* entry = findAppRoute(name);
    // This is a copy, so merging the caller's values below leaves the table's entry as it was for
    // the next push.
    QVariantMap out = entry ? entry->properties : QVariantMap();
    // Inserting a map replaces the values of keys that both hold. With {a: 1, b: 2} from the route
    // and {b: 3} from the caller, the page gets {a: 1, b: 3}.
    out.insert(given);
    return out;
}

AppRouteRules::PageKind AppRouteTable::pageKind(const QString& name) {
    // The merged table uses one entry type for both sources, so this set is what tells a service's
    // route from one of the app's. It is built once, from the services' list alone.
    static const QSet<QString> services = [] {
        QSet<QString> names;
        for (const StreamingRoute& route : StreamingServiceRoutes::all()) names.insert(QString::fromLatin1(route.name));
        return names;
    }();
    // The app's own screens and unknown names both leave here. As Screen, they let
    // AppRouteRules::bottomBarBehaviorOf follow the bar behaviour the caller gave.
    if (!services.contains(name)) return AppRouteRules::PageKind::Screen;
    const auto* entry = findAppRoute(name);
    // A missing entry counts as Kept, so the pointer is never followed when null and the result is
    // a plain ServicePage.
    switch (entry ? entry->bottomChrome : StreamingRoute::BottomChrome::Kept) {
    case StreamingRoute::BottomChrome::HidesOnScroll: return AppRouteRules::PageKind::ServicePageHidingBar;
    case StreamingRoute::BottomChrome::None: return AppRouteRules::PageKind::WholeWindowPage;
    case StreamingRoute::BottomChrome::Kept: break;
    }
    return AppRouteRules::PageKind::ServicePage;
}

QString AppRouteTable::displayName(const QString& name) {
    QString base = name;
    // Both suffixes are tried in turn on what is left, so "FooPageScreen" loses both and becomes
    // "Foo", while "FooScreenPage" loses only "Page". The size check keeps a name that is nothing
    // but a suffix, such as "Screen", from becoming empty.
    for (const auto* suffix : {"Screen", "Page"})
        if (base.endsWith(QLatin1String(suffix)) && base.size() > int(qstrlen(suffix))) base.chop(int(qstrlen(suffix)));
    // Both alternatives match a position and no characters, so splitting loses no letters. The
    // first cuts between a small letter or digit and a capital: "CdTrackList" becomes "Cd Track
    // List". The second cuts before the last capital of a run when a small letter follows:
    // "XMLReader" becomes "XML Reader".
    static const QRegularExpression boundary(QStringLiteral("(?<=[a-z0-9])(?=[A-Z])|(?<=[A-Z])(?=[A-Z][a-z])"));
    return base.split(boundary).join(QLatin1Char(' '));
}

// The name's ending alone selects a layer, so renaming a route can add it to this list or drop it.
// None of kAppRoutes ends this way, so the layers come from the services' routes, in name order. A
// route without a page is skipped.
QList<QUrl> AppRouteTable::windowLayerUrls() {
    QList<QUrl> out;
    for (const auto& e : appRoutes())
        if (e.page && QLatin1String(e.name).endsWith(QLatin1String("WindowLayer"))) out << QUrl(QString::fromLatin1(e.page));
    return out;
}

// pageUrl does not fall back to this page by itself; it returns an empty URL and leaves the choice
// to its caller.
QUrl AppRouteTable::placeholderUrl() {
    return QUrl(QStringLiteral("qrc:/Vessany/presentation/navigation/ScreenPlaceholderPage.qml"));
}
