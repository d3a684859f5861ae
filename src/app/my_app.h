#pragma once
#include "app_export.h"
#include "data/services/streaming/streaming_services_build.h"
#include "providers/locale_provider.h"
#include <QJSEngine>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>

class ApiService;
class RemoteControlProvider;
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
class DeviceAiEncyclopediaSource;
class DevicePlayerSongActions;
class DeviceLibrarySongActions;
class DevicePlayerDisplay;
class DevicePlayerTransportCommands;
class DevicePlayerRemoteCommands;
class DevicePlayQueueSource;
class DevicePlayerVolume;
class CoverSyncService;
class DacDeviceProvider;
class DacNotifySession;
class DacVolumeProvider;
class DacInputsProvider;
class DacPlaybackProvider;
class DacSetupServices;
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
class StreamingServiceRegistry;
struct DeviceApiClients;
class DeviceMusicHomeSummaryApi;
class DeviceVeLinkRepository;
class DiagnosticLogService;
class ForegroundDevicePoll;
class DualMdnsScanner;
class DeviceSession;
class RealtimeMessageRouter;
class CurrentDeviceCommands;
class CurrentDeviceSource;
class DeviceSettingsProvider;
class DeviceAudioProvider;
class DeviceOutputSwitchesProvider;
class PcmUpsamplingProvider;
class SplitScreenInputProvider;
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
class MobileSupportSource;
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
class FavoriteLists;
class FavoriteState;
class SearchDeviceLibrary;
class SearchProvider;
class SearchState;
class SearchTabServices;
class LibraryPageServices;
class StorageBrowseServices;
class PlaylistServices;
class RoomMeasurementServices;
class FavoriteHubServices;
class LibraryDetailServices;
class ScanSourcesServices;
class SongBatchServices;
class HomeScreenServices;
class HardwareVolumeInputs;
class HomeSectionsProvider;
class QuickAppsProvider;
class HomeShortcutsProvider;
class HardwareVolumeProvider;
class MethodChannel;
class QtHardwareVolumeKeyBridge;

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
//
// Where the pieces are: the members (in build order) in my_app_members.h;
// their construction in my_app_build_{stores,session,player,screens,root}.cpp
// (steps 1–9, the session and the app-wide providers, the player's
// interfaces and navigation, the screens' services, the root state); the
// accessors, the teardown and current() in my_app.cpp; the complete types
// for the members' creation and destruction in my_app_members.cpp.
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
    // The same on `clock` (outliving the root): every timer, window and time-out of the app runs on it.
    // `services` fills the streaming registry from a table over the root's links; none: the app's own
    // table (a test hands one with a service of its own).
    MyApp(PluginRegistry& registry, Clock& clock, const LocaleProvider::Locale& desktopLocale,
          LocalAddressLookup localAddress = {}, StreamingServicesBuild services = nullptr);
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
    // The same for a root piece that is no QObject (a registry, an interface): null before the root exists.
    template <class T>
    static T* pieceForQml(T& (MyApp::*member)() const) {
        MyApp* root = current();
        return root ? &(root->*member)() : nullptr;
    }

    // For a QML singleton built from several of the root's pieces: `build` gets the
    // root (null before it exists) and answers the new object, which QML owns.
    template <class Build>
    static auto buildForQml(Build build) {
        return build(current());
    }

    // For a streaming service's QML singleton create(): the registered service
    // of type T through the registry's typed door, or null before the root exists.
    template <class T, class Registry = StreamingServiceRegistry>
    static T* streamingServiceForQml() {
        MyApp* root = current();
        if (!root) return nullptr;
        Registry& registry = root->streamingServices();
        return registry.template service<T>();
    }

    Clock& clock() const;
    PreferencesPlugin& preferenceStore() const;
    PackageInfoPlugin& packageInfo() const;
    DiagnosticLogService& diagnosticLog() const;
    DatabaseHelper& database() const;
    PreferencesUtils& preferences() const;
    QNetworkAccessManager& webNetwork() const;
    ApiService& api() const;
    DeviceApiClients& apiClients() const;
    WebSocketService& webSocket() const;
    DualMdnsScanner& scanner() const;
    DeviceSession& deviceSession() const;
    // The session's commands alone (its realtime link among them), for pages that may not see the whole session.
    CurrentDeviceCommands& currentDeviceCommands() const;
    // The current player and its link, as a page reads them.
    CurrentDeviceSource& currentDeviceSource() const;
    MdnsDeviceProvider& mdnsDeviceProvider() const;
    DeviceSettingsProvider& deviceSettingsProvider() const;
    DeviceAudioProvider& deviceAudioProvider() const;
    DeviceOutputSwitchesProvider& deviceOutputSwitchesProvider() const;
    PcmUpsamplingProvider& pcmUpsamplingProvider() const;
    SplitScreenInputProvider& splitScreenInputProvider() const;
    SoundProcessingProvider& soundProcessingProvider() const;
    // The command families over the device session (built right after it).
    DeviceCommandTransport& commandTransport() const;
    QueueCommands& queueCommands() const;
    NowPlayingCommands& nowPlayingCommands() const;
    PlayCommands& playCommands() const;
    PlaybackControlCommands& playbackControlCommands() const;
    PlaybackReadinessCommands& playbackReadinessCommands() const;
    LibraryEditCommands& libraryEditCommands() const;
    SearchPlayCommands& searchPlayCommands() const;
    FavoriteCommands& favoriteCommands() const;
    LibraryScanCommands& libraryScanCommands() const;
    RemoteKeyCommands& remoteKeyCommands() const;
    PlayerDisplayCommands& playerDisplayCommands() const;
    StreamingAppCommands& streamingAppCommands() const;
    StreamingServiceRegistry& streamingServices() const;
    NetworkDiagnosticService& networkDiagnostic() const;
    GenreClassificationService& genres() const;
    MusicRepository& musicRepository() const;
    SearchHistoryRepository& searchHistoryRepository() const;
    SearchRepository& searchRepository() const;
    FavoriteRepository& favoriteRepository() const;
    DeviceVeLinkRepository& deviceVeLinkRepository() const;
    MusicHomeSummaryRepository& musicHomeSummaryRepository() const;
    DeviceArtworkService& deviceArtwork() const;
    SingerPhotoCacheService& singerPhotoCache() const;
    AiEncyclopediaMemoryCache& encyclopediaCache() const;
    CoverPaletteExtractor& coverPalette() const;
    CoverSyncService& coverSync() const;
    SingerPhotoSyncService& singerPhotoSync() const;
    MediaSyncManager& mediaSync() const;
    LyricService& lyrics() const;
    DeviceLyricSource& lyricSource() const;
    DeviceAiEncyclopediaSource& encyclopediaSource() const;
    MobileSupportCooldownStore& supportCooldowns() const;
    MobileSupportService& support() const;
    VersionService& versionService() const;
    AppUpdateService& appUpdate() const;
    LocaleProvider& localeProvider() const;
    QmlCatalogue& catalogue() const;
    ThemeProvider& themeProvider() const;
    ToastUtils& toasts() const;
    VolumeSliderSettingsProvider& volumeSliderSettings() const;
    AppOrientationMode& orientationMode() const;
    PrivacyConsentService& privacyConsent() const;
    UpdateDownloadProvider& updateDownload() const;
    MusicProvider& musicProvider() const;
    NowPlayingVisualProvider& nowPlayingVisual() const;
    DacNetRemoteClient& dacNetRemoteClient() const;
    DacDeviceProvider& dacDeviceProvider() const;
    // The jobs that ride on the DAC link.
    DacNotifySession& dacNotifySession() const;
    DacVolumeProvider& dacVolumeProvider() const;
    DacInputsProvider& dacInputsProvider() const;
    DacPlaybackProvider& dacPlaybackProvider() const;
    ForegroundDevicePoll& foregroundPoll() const;
    RemoteInputController& remoteInput() const;
    RemoteControlProvider& remoteControlProvider() const;
    AppNavigator& appNavigator() const;
    RootPopupRouteProvider& rootPopupRoutes() const;
    PlayerNavigator& playerNavigator() const;
    ShellServices& shellServices() const;
    // The installed version and the update check, as the settings pages ask.
    AppVersionSource& appVersionSource() const;
    MobileSupportSource& mobileSupportSource() const;
    // What the Discover tab asks of the current player.
    DiscoverAppSource& discoverAppSource() const;
    VeLinkBrowserSource& veLinkBrowserSource() const;
    DacExternalAppLauncher& dacExternalAppLauncher() const;
    DevicePlayerTransportCommands& playerTransportCommands() const;
    DevicePlayerRemoteCommands& playerRemoteCommands() const;
    DevicePlayQueueSource& playQueueSource() const;
    DeviceCurrentPlayerLink& currentPlayerLink() const;
    DevicePlayerVolume& playerVolume() const;
    DevicePlayerSongActions& playerSongActions() const;
    DeviceLibrarySongActions& librarySongActions() const;
    DevicePlayerDisplay& playerDisplay() const;
    DeviceCoverArtworkSource& coverArtworkSource() const;
    DeviceConnectingStatus& deviceConnectingStatus() const;
    SystemUiStandIn& systemUi() const;
    ConnectionDiagnosticSheetHost& connectionDiagnosticSheet() const;
    // Multi-room grouping of the current player, bound to it on every device change.
    MultiRoomProvider& multiRoomProvider() const;
    // The registered connectivity monitor, or null.
    ConnectivityPlugin* connectivity() const;
    // What the Devices screens use, over the session, preferences, DAC service and playback state.
    DevicesServices& devicesServices() const;
    // What the DAC set-up pages use: the Bluetooth LE central and the hand-over to the LAN.
    DacSetupServices& dacSetupServices() const;
    AppRootState& rootState() const;
    // The search and the favourites of the current device, and what the Search tab uses.
    SearchState& searchState() const;
    SearchProvider& searchProvider() const;
    FavoriteState& favoriteState() const;
    SearchTabServices& searchTabServices() const;
    LibraryPageServices& libraryPageServices() const;
    StorageBrowseServices& storageBrowseServices() const;
    PlaylistServices& playlistServices() const;
    RoomMeasurementServices& roomMeasurementServices() const;
    FavoriteHubServices& favoriteHubServices() const;
    LibraryDetailServices& libraryDetailServices() const;
    ScanSourcesServices& scanSourcesServices() const;
    SongBatchServices& songBatchServices() const;
    HomeScreenServices& homeScreenServices() const;
    HardwareVolumeProvider& hardwareVolumeProvider() const;
    HomeSectionsProvider& homeSectionsProvider() const;
    QuickAppsProvider& quickAppsProvider() const;
    HomeShortcutsProvider& homeShortcutsProvider() const;

private:
    // The owned members and the build steps: my_app_members.h. Only the
    // root's own sources see them, so including this header stays cheap.
    struct Members;
    std::unique_ptr<Members> m;
};
