#pragma once
#include "app_export.h"
#include "providers/locale_provider.h"
#include <QJSEngine>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>

class ApiService;
class AppClock;
class AppVersionSource;
class DiscoverAppSource;
class VeLinkBrowserSource;
class DacExternalAppLauncher;
class UrlSchemeLauncher;
class AppNavigator;
class AppRootServices;
class AppRootState;
class ConnectivityPlugin;
class AppOrientationMode;
class AiEncyclopediaMemoryCache;
class AppUpdateService;
class Clock;
class ConnectionDiagnosticSheetHost;
class CoverArtworkSource;
class CoverPaletteExtractor;
class DeviceCoverArtworkSource;
class DeviceCurrentPlayerLink;
class DeviceLyricSource;
class DevicePlayerSongActions;
class DevicePlayerDisplay;
class DevicePlayerTransportCommands;
class DevicePlayerRemoteCommands;
class DevicePlayQueueSource;
class DevicePlayerVolume;
class CoverSyncService;
class DacDeviceProvider;
class DacNetRemoteClient;
class DatabaseHelper;
class DeviceArtworkService;
class DeviceConnectingStatus;
class AppDevicesGateway;
class DevicesServices;
class WifiNetworkNameReader;
class DeviceCommandTransport;
class FavoriteCommands;
class LibraryScanCommands;
class PlayerDisplayCommands;
class RemoteKeyCommands;
class StreamingAppCommands;
struct DeviceApiClients;
class DeviceMusicHomeSummaryApi;
class DeviceRepository;
class DeviceVeLinkRepository;
class DiagnosticLogService;
class ForegroundDevicePoll;
class DualMdnsScanner;
class DeviceSession;
class DeviceSettingsProvider;
class SoundProcessingProvider;
class MdnsDeviceProvider;
class MdnsForegroundPollSession;
class NetworkDiagnosticService;
class FavoriteRepository;
class GenreClassificationService;
class LibraryEditCommands;
class LyricService;
class MediaSyncManager;
class MobileSupportCooldownStore;
class MobileSupportService;
class MusicHomeSummaryRepository;
class MusicProvider;
class MusicProviderPollSink;
class NowPlayingArtworkSource;
class NowPlayingArtworkProcessing;
class NowPlayingVisualProvider;
class MultiRoomProvider;
class MultiRoomRepository;
class MultiRoomService;
class MusicRepository;
class NowPlayingCommands;
class PackageInfoPlugin;
class PathProviderPlugin;
class PlayerNavigator;
class PlayCommands;
class PlaybackControlCommands;
class PlaybackReadinessCommands;
class PluginRegistry;
class PreferencesPlugin;
class PreferencesUtils;
class PrivacyConsentService;
class QNetworkAccessManager;
class QmlCatalogue;
class RemoteInputController;
class RemoteInputRequests;
class RootPopupRouteProvider;
class QueueCommands;
class SearchHistoryRepository;
class SearchPlayCommands;
class SearchRepository;
class ShellServices;
class SingerPhotoCacheService;
class SingerPhotoSyncService;
class SqlitePlugin;
class SystemUiStandIn;
class ThemeProvider;
class ToastUtils;
class UpdateDownloadProvider;
class VersionService;
class VolumeSliderSettingsProvider;
class WebSocketService;
// search and favourites
class AppleMusicSearchService;
class FavoriteLists;
class FavoriteProvider;
class FavoriteState;
class KugouSearchService;
class NetEaseSearchService;
class QqMusicSearchService;
class SearchDeviceLibrary;
class SearchProvider;
class SearchState;
class SearchTabServices;
class LibraryPageServices;
class StorageBrowseServices;
class PlaylistServices;
class LibraryDetailServices;
class HomeScreenServices;
class HardwareVolumeInputs;
class HomeSectionsProvider;
class HomeShortcutsProvider;
class QuickAppsProvider;
class HardwareVolumeProvider;
class MethodChannel;
class QtHardwareVolumeKeyBridge;
class StreamingSearchLanes;

// The root: builds every service, repository, cache and provider once, hands
// each its real collaborators, owns them and ends them in reverse order.
//
// Build order (the members below are declared in this order, so they are
// destroyed last-built-first):
//   1. platform stores: the registered preference, SQLite, path and package
//      plug-ins (a stand-in of our own where one is not registered)
//   2. the diagnostic log: opened first so every later line reaches it,
//      flushed and closed last
//   3. the database, then typed preferences over the preference store
//   4. the network access managers: one for the device, one for the web
//   5. the device client (ApiService), then the WebSocket client and the
//      mDNS scanners
//   6. the genre table and the repositories
//   7. caches: device artwork, artist photos, encyclopedia texts, cover palettes
//   8. media sync: covers, artist photos, their manager
//   9. lyrics, support upload, update check
//  10. providers that QML binds to, the device session first
//
// QML reaches C++ one way: each singleton's create() returns the member of
// current(), the one root alive in the process.
class APP_EXPORT MyApp {
public:
    // This computer's address towards a player; none: not on its network.
    using LocalAddressLookup = std::function<std::optional<QString>(const QString& target)>;

    // `registry` outlives the root. `desktopLocale` is the language shown
    // until the stored choice is read. `localAddress` replaces the lookup over
    // the network interfaces (tests let a loopback player count as on the LAN).
    explicit MyApp(PluginRegistry& registry,
                   const LocaleProvider::Locale& desktopLocale = LocaleProvider::desktopLocale(),
                   LocalAddressLookup localAddress = {});
    ~MyApp();
    MyApp(const MyApp&) = delete;
    MyApp& operator=(const MyApp&) = delete;

    // The root alive now, or null before it is built and after it ends.
    static MyApp* current();

    // For a QML singleton's create(): the root's member, owned by C++.
    template <class T>
    static T* forQml(T& (MyApp::*member)() const) {
        MyApp* root = current();
        if (!root) {
            qWarning("[MyApp] QML asked for a singleton before the app root exists");
            return nullptr;
        }
        T* object = &(root->*member)();
        QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
        return object;
    }

    Clock& clock() const { return m_clock; }
    PreferencesPlugin& preferenceStore() const { return *m_preferenceStore; }
    PackageInfoPlugin& packageInfo() const { return *m_packageInfo; }
    DiagnosticLogService& diagnosticLog() const { return *m_diagnosticLog; }
    DatabaseHelper& database() const { return *m_database; }
    PreferencesUtils& preferences() const { return *m_preferences; }
    QNetworkAccessManager& webNetwork() const { return *m_webNetwork; }
    ApiService& api() const { return *m_api; }
    DeviceApiClients& apiClients() const { return *m_apiClients; }
    WebSocketService& webSocket() const { return *m_webSocket; }
    DualMdnsScanner& scanner() const { return *m_scanner; }
    DeviceSession& deviceSession() const { return *m_deviceSession; }
    MdnsDeviceProvider& mdnsDeviceProvider() const { return *m_mdnsDeviceProvider; }
    DeviceSettingsProvider& deviceSettingsProvider() const { return *m_deviceSettingsProvider; }
    SoundProcessingProvider& soundProcessingProvider() const { return *m_soundProcessingProvider; }
    // The command families over the device session (built right after it).
    DeviceCommandTransport& commandTransport() const { return *m_commandTransport; }
    QueueCommands& queueCommands() const { return *m_queueCommands; }
    NowPlayingCommands& nowPlayingCommands() const { return *m_nowPlayingCommands; }
    PlayCommands& playCommands() const { return *m_playCommands; }
    PlaybackControlCommands& playbackControlCommands() const { return *m_playbackControlCommands; }
    PlaybackReadinessCommands& playbackReadinessCommands() const { return *m_playbackReadinessCommands; }
    LibraryEditCommands& libraryEditCommands() const { return *m_libraryEditCommands; }
    SearchPlayCommands& searchPlayCommands() const { return *m_searchPlayCommands; }
    FavoriteCommands& favoriteCommands() const { return *m_favoriteCommands; }
    LibraryScanCommands& libraryScanCommands() const { return *m_libraryScanCommands; }
    RemoteKeyCommands& remoteKeyCommands() const { return *m_remoteKeyCommands; }
    PlayerDisplayCommands& playerDisplayCommands() const { return *m_playerDisplayCommands; }
    StreamingAppCommands& streamingAppCommands() const { return *m_streamingAppCommands; }
    NetworkDiagnosticService& networkDiagnostic() const { return *m_networkDiagnostic; }
    GenreClassificationService& genres() const { return *m_genres; }
    DeviceRepository& deviceRepository() const { return *m_deviceRepository; }
    MusicRepository& musicRepository() const { return *m_musicRepository; }
    SearchHistoryRepository& searchHistoryRepository() const { return *m_searchHistoryRepository; }
    SearchRepository& searchRepository() const { return *m_searchRepository; }
    FavoriteRepository& favoriteRepository() const { return *m_favoriteRepository; }
    DeviceVeLinkRepository& deviceVeLinkRepository() const { return *m_deviceVeLinkRepository; }
    MusicHomeSummaryRepository& musicHomeSummaryRepository() const { return *m_musicHomeSummaryRepository; }
    DeviceArtworkService& deviceArtwork() const { return *m_deviceArtwork; }
    SingerPhotoCacheService& singerPhotoCache() const { return *m_singerPhotoCache; }
    AiEncyclopediaMemoryCache& encyclopediaCache() const { return *m_encyclopediaCache; }
    CoverPaletteExtractor& coverPalette() const { return *m_coverPalette; }
    CoverSyncService& coverSync() const { return *m_coverSync; }
    SingerPhotoSyncService& singerPhotoSync() const { return *m_singerPhotoSync; }
    MediaSyncManager& mediaSync() const { return *m_mediaSync; }
    LyricService& lyrics() const { return *m_lyrics; }
    DeviceLyricSource& lyricSource() const { return *m_lyricSource; }
    MobileSupportCooldownStore& supportCooldowns() const { return *m_supportCooldowns; }
    MobileSupportService& support() const { return *m_support; }
    VersionService& versionService() const { return *m_versionService; }
    AppUpdateService& appUpdate() const { return *m_appUpdate; }
    LocaleProvider& localeProvider() const { return *m_localeProvider; }
    QmlCatalogue& catalogue() const { return *m_catalogue; }
    ThemeProvider& themeProvider() const { return *m_themeProvider; }
    ToastUtils& toasts() const { return *m_toasts; }
    VolumeSliderSettingsProvider& volumeSliderSettings() const { return *m_volumeSliderSettings; }
    AppOrientationMode& orientationMode() const { return *m_orientationMode; }
    PrivacyConsentService& privacyConsent() const { return *m_privacyConsent; }
    UpdateDownloadProvider& updateDownload() const { return *m_updateDownload; }
    MusicProvider& musicProvider() const { return *m_musicProvider; }
    NowPlayingVisualProvider& nowPlayingVisual() const { return *m_nowPlayingVisual; }
    DacNetRemoteClient& dacNetRemoteClient() const { return *m_dacNetRemoteClient; }
    DacDeviceProvider& dacDeviceProvider() const { return *m_dacDeviceProvider; }
    ForegroundDevicePoll& foregroundPoll() const { return *m_foregroundPoll; }
    RemoteInputController& remoteInput() const { return *m_remoteInput; }
    AppNavigator& appNavigator() const { return *m_appNavigator; }
    RootPopupRouteProvider& rootPopupRoutes() const { return *m_rootPopupRoutes; }
    PlayerNavigator& playerNavigator() const { return *m_playerNavigator; }
    ShellServices& shellServices() const { return *m_shellServices; }
    // What the player controls ask of the app; their pages pass these in.
    AppClock& appClock() const { return *m_appClock; }
    // The installed version and the update check, as the settings pages ask.
    AppVersionSource& appVersionSource() const { return *m_appVersionSource; }
    // What the Discover tab asks of the current player.
    DiscoverAppSource& discoverAppSource() const { return *m_discoverAppSource; }
    VeLinkBrowserSource& veLinkBrowserSource() const { return *m_veLinkBrowserSource; }
    DacExternalAppLauncher& dacExternalAppLauncher() const { return *m_dacExternalAppLauncher; }
    DevicePlayerTransportCommands& playerTransportCommands() const { return *m_playerTransportCommands; }
    DevicePlayerRemoteCommands& playerRemoteCommands() const { return *m_playerRemoteCommands; }
    DevicePlayQueueSource& playQueueSource() const { return *m_playQueueSource; }
    DeviceCurrentPlayerLink& currentPlayerLink() const { return *m_currentPlayerLink; }
    DevicePlayerVolume& playerVolume() const { return *m_playerVolume; }
    DevicePlayerSongActions& playerSongActions() const { return *m_playerSongActions; }
    DevicePlayerDisplay& playerDisplay() const { return *m_playerDisplay; }
    DeviceCoverArtworkSource& coverArtworkSource() const { return *m_coverArtworkSource; }
    DeviceConnectingStatus& deviceConnectingStatus() const { return *m_deviceConnectingStatus; }
    SystemUiStandIn& systemUi() const { return *m_systemUi; }
    ConnectionDiagnosticSheetHost& connectionDiagnosticSheet() const { return *m_connectionDiagnosticSheet; }
    // Multi-room grouping of the current player, bound to it on every device change.
    MultiRoomProvider& multiRoomProvider() const { return *m_multiRoomProvider; }
    // The registered connectivity monitor, or null.
    ConnectivityPlugin* connectivity() const { return m_connectivity; }
    // What the Devices screens use, over the session, preferences, DAC service and playback state.
    DevicesServices& devicesServices() const { return *m_devicesServices; }
    AppRootState& rootState() const { return *m_rootState; }
    // The search and the favourites of the current device, and what the Search tab uses.
    SearchState& searchState() const { return *m_searchState; }
    SearchProvider& searchProvider() const { return *m_searchProvider; }
    FavoriteState& favoriteState() const { return *m_favoriteState; }
    FavoriteProvider& favoriteProvider() const { return *m_favoriteProvider; }
    SearchTabServices& searchTabServices() const { return *m_searchTabServices; }
    LibraryPageServices& libraryPageServices() const { return *m_libraryPageServices; }
    StorageBrowseServices& storageBrowseServices() const { return *m_storageBrowseServices; }
    PlaylistServices& playlistServices() const { return *m_playlistServices; }
    LibraryDetailServices& libraryDetailServices() const { return *m_libraryDetailServices; }
    HomeScreenServices& homeScreenServices() const { return *m_homeScreenServices; }
    HardwareVolumeProvider& hardwareVolumeProvider() const { return *m_hardwareVolumeProvider; }
    HomeSectionsProvider& homeSectionsProvider() const { return *m_homeSectionsProvider; }
    HomeShortcutsProvider& homeShortcutsProvider() const { return *m_homeShortcutsProvider; }
    QuickAppsProvider& quickAppsProvider() const { return *m_quickAppsProvider; }

private:
    Clock& m_clock;
    // 1. platform stores
    std::unique_ptr<PreferencesPlugin> m_ownPreferenceStore;
    std::unique_ptr<SqlitePlugin> m_ownSqlite;
    std::unique_ptr<PathProviderPlugin> m_ownPaths;
    std::unique_ptr<PackageInfoPlugin> m_ownPackageInfo;
    PreferencesPlugin* m_preferenceStore = nullptr;
    SqlitePlugin* m_sqlite = nullptr;
    PathProviderPlugin* m_paths = nullptr;
    PackageInfoPlugin* m_packageInfo = nullptr;
    // 2. log
    std::unique_ptr<DiagnosticLogService> m_diagnosticLog;
    // 3. storage
    std::unique_ptr<DatabaseHelper> m_database;
    std::unique_ptr<PreferencesUtils> m_preferences;
    // 4. networks
    std::unique_ptr<QNetworkAccessManager> m_deviceNetwork;
    std::unique_ptr<QNetworkAccessManager> m_webNetwork;
    // 5. device links
    std::unique_ptr<ApiService> m_api;
    std::unique_ptr<DeviceApiClients> m_apiClients;
    std::unique_ptr<WebSocketService> m_webSocket;
    std::unique_ptr<DualMdnsScanner> m_scanner;
    std::unique_ptr<NetworkDiagnosticService> m_networkDiagnostic;
    // 6. repositories
    std::unique_ptr<GenreClassificationService> m_genres;
    std::unique_ptr<DeviceRepository> m_deviceRepository;
    std::unique_ptr<MusicRepository> m_musicRepository;
    std::unique_ptr<SearchHistoryRepository> m_searchHistoryRepository;
    std::unique_ptr<SearchRepository> m_searchRepository;
    std::unique_ptr<FavoriteRepository> m_favoriteRepository;
    std::unique_ptr<DeviceVeLinkRepository> m_deviceVeLinkRepository;
    std::unique_ptr<DeviceMusicHomeSummaryApi> m_musicHomeSummaryApi;
    std::unique_ptr<MusicHomeSummaryRepository> m_musicHomeSummaryRepository;
    // 7. caches
    std::unique_ptr<DeviceArtworkService> m_deviceArtwork;
    std::unique_ptr<SingerPhotoCacheService> m_singerPhotoCache;
    std::unique_ptr<AiEncyclopediaMemoryCache> m_encyclopediaCache;
    std::unique_ptr<CoverPaletteExtractor> m_coverPalette;
    // 8. media sync
    std::unique_ptr<CoverSyncService> m_coverSync;
    std::unique_ptr<SingerPhotoSyncService> m_singerPhotoSync;
    std::unique_ptr<MediaSyncManager> m_mediaSync;
    // 9. lyrics, support, updates
    std::unique_ptr<LyricService> m_lyrics;
    std::unique_ptr<DeviceLyricSource> m_lyricSource;
    std::unique_ptr<MobileSupportCooldownStore> m_supportCooldowns;
    std::unique_ptr<MobileSupportService> m_support;
    std::unique_ptr<VersionService> m_versionService;
    std::unique_ptr<AppUpdateService> m_appUpdate;
    // 10. providers
    std::unique_ptr<DeviceSession> m_deviceSession;
    std::unique_ptr<DeviceSettingsProvider> m_deviceSettingsProvider;
    std::unique_ptr<SoundProcessingProvider> m_soundProcessingProvider;
    std::unique_ptr<MdnsDeviceProvider> m_mdnsDeviceProvider;
    std::unique_ptr<DeviceCommandTransport> m_commandTransport;
    std::unique_ptr<QueueCommands> m_queueCommands;
    std::unique_ptr<NowPlayingCommands> m_nowPlayingCommands;
    std::unique_ptr<PlayCommands> m_playCommands;
    std::unique_ptr<PlaybackControlCommands> m_playbackControlCommands;
    std::unique_ptr<PlaybackReadinessCommands> m_playbackReadinessCommands;
    std::unique_ptr<LibraryEditCommands> m_libraryEditCommands;
    std::unique_ptr<SearchPlayCommands> m_searchPlayCommands;
    std::unique_ptr<FavoriteCommands> m_favoriteCommands;
    std::unique_ptr<LibraryScanCommands> m_libraryScanCommands;
    std::unique_ptr<RemoteKeyCommands> m_remoteKeyCommands;
    std::unique_ptr<PlayerDisplayCommands> m_playerDisplayCommands;
    std::unique_ptr<StreamingAppCommands> m_streamingAppCommands;
    std::unique_ptr<LocaleProvider> m_localeProvider;
    std::unique_ptr<QmlCatalogue> m_catalogue;
    std::unique_ptr<ThemeProvider> m_themeProvider;
    std::unique_ptr<ToastUtils> m_toasts;
    std::unique_ptr<VolumeSliderSettingsProvider> m_volumeSliderSettings;
    std::unique_ptr<AppOrientationMode> m_orientationMode;
    std::unique_ptr<PrivacyConsentService> m_privacyConsent;
    std::unique_ptr<UpdateDownloadProvider> m_updateDownload;
    std::unique_ptr<MusicProvider> m_musicProvider;
    std::unique_ptr<DacNetRemoteClient> m_dacNetRemoteClient;
    std::unique_ptr<DacDeviceProvider> m_dacDeviceProvider;
    std::unique_ptr<MdnsForegroundPollSession> m_foregroundPollSession;
    std::unique_ptr<MusicProviderPollSink> m_musicPollSink;
    std::unique_ptr<NowPlayingArtworkSource> m_nowPlayingArtwork;
    std::unique_ptr<NowPlayingArtworkProcessing> m_artworkProcessing;
    std::unique_ptr<NowPlayingVisualProvider> m_nowPlayingVisual;
    std::unique_ptr<ForegroundDevicePoll> m_foregroundPoll;
    std::unique_ptr<RemoteInputRequests> m_remoteInputRequests;
    std::unique_ptr<RemoteInputController> m_remoteInput;
    std::unique_ptr<AppNavigator> m_appNavigator;
    std::unique_ptr<RootPopupRouteProvider> m_rootPopupRoutes;
    std::unique_ptr<PlayerNavigator> m_playerNavigator;
    std::unique_ptr<ShellServices> m_shellServices;
    std::unique_ptr<AppClock> m_appClock;
    std::unique_ptr<AppVersionSource> m_appVersionSource;
    std::unique_ptr<DiscoverAppSource> m_discoverAppSource;
    std::unique_ptr<VeLinkBrowserSource> m_veLinkBrowserSource;
    std::unique_ptr<UrlSchemeLauncher> m_urlSchemeLauncher;
    std::unique_ptr<DacExternalAppLauncher> m_dacExternalAppLauncher;
    std::unique_ptr<DevicePlayerTransportCommands> m_playerTransportCommands;
    std::unique_ptr<DevicePlayerRemoteCommands> m_playerRemoteCommands;
    std::unique_ptr<DevicePlayQueueSource> m_playQueueSource;
    std::unique_ptr<DeviceCurrentPlayerLink> m_currentPlayerLink;
    std::unique_ptr<DevicePlayerVolume> m_playerVolume;
    std::unique_ptr<DevicePlayerSongActions> m_playerSongActions;
    std::unique_ptr<DevicePlayerDisplay> m_playerDisplay;
    std::unique_ptr<DeviceCoverArtworkSource> m_coverArtworkSource;
    std::unique_ptr<DeviceConnectingStatus> m_deviceConnectingStatus;
    std::unique_ptr<SystemUiStandIn> m_systemUi;
    std::unique_ptr<ConnectionDiagnosticSheetHost> m_connectionDiagnosticSheet;
    std::unique_ptr<MultiRoomService> m_multiRoomService;
    std::unique_ptr<MultiRoomRepository> m_multiRoomRepository;
    std::unique_ptr<MultiRoomProvider> m_multiRoomProvider;
    ConnectivityPlugin* m_connectivity = nullptr;
    std::unique_ptr<WifiNetworkNameReader> m_wifiNameReader;
    std::unique_ptr<AppDevicesGateway> m_devicesGateway;
    std::unique_ptr<DevicesServices> m_devicesServices;
    // search and favourites: the streaming services (not usable until they
    // land), the search lanes and state, the favourite state, their façades
    std::unique_ptr<FavoriteLists> m_favoriteLists;
    std::unique_ptr<FavoriteState> m_favoriteState;
    std::unique_ptr<FavoriteProvider> m_favoriteProvider;
    std::unique_ptr<AppleMusicSearchService> m_appleMusicSearch;
    std::unique_ptr<NetEaseSearchService> m_neteaseSearch;
    std::unique_ptr<KugouSearchService> m_kugouSearch;
    std::unique_ptr<QqMusicSearchService> m_qqMusicSearch;
    std::unique_ptr<StreamingSearchLanes> m_streamingSearch;
    std::unique_ptr<SearchDeviceLibrary> m_searchDeviceLibrary;
    std::unique_ptr<SearchState> m_searchState;
    std::unique_ptr<SearchProvider> m_searchProvider;
    std::unique_ptr<SearchTabServices> m_searchTabServices;
    std::unique_ptr<LibraryPageServices> m_libraryPageServices;
    std::unique_ptr<StorageBrowseServices> m_storageBrowseServices;
    std::unique_ptr<PlaylistServices> m_playlistServices;
    std::unique_ptr<LibraryDetailServices> m_libraryDetailServices;
    std::unique_ptr<HomeSectionsProvider> m_homeSectionsProvider;
    std::unique_ptr<HomeShortcutsProvider> m_homeShortcutsProvider;
    std::unique_ptr<QuickAppsProvider> m_quickAppsProvider;
    std::unique_ptr<HomeScreenServices> m_homeScreenServices;
    std::unique_ptr<MethodChannel> m_hardwareVolumeChannel;
    std::unique_ptr<QtHardwareVolumeKeyBridge> m_hardwareVolumeBridge;
    std::unique_ptr<HardwareVolumeInputs> m_hardwareVolumeInputs;
    std::unique_ptr<HardwareVolumeProvider> m_hardwareVolumeProvider;
    // 11. the root state: start-up, lifecycle and connection feedback over all of the above
    std::unique_ptr<AppRootServices> m_rootServices;
    std::unique_ptr<AppRootState> m_rootState;
};
