#pragma once
#include "my_app.h"
#include "providers/preference_write_feedback.h"

// What the root owns, declared in build order so that the members go
// last-built-first. Each build step fills its part; a new member goes here,
// its accessor in my_app.h/.cpp, its construction in the step of its area and
// its header in my_app_members.cpp (the one place that destroys it).
class BleCentral;
class DacDeviceStateStore;
class DacSetupDeviceRegistrar;
class DacSetupHandOver;
class DacSetupServices;
class DacUndokDiscoveryService;
class DacWifiFsapiReadyService;
class PeerConnectionFactory;
class RemoteSignalingLink;
class RemoteWebRTCService;
class RealtimeSessionControl;
class RemoteControlProvider;
class LoadedRoomMeasurementRecorderBackend;
class RoomMeasurementServices;
class StreamingArtworkRules;
class StreamingPlaybackStaging;
class StreamingServiceRegistry;
class StreamingServiceSettings;
class SecureCredentialStore;

struct MyApp::Members {
    Members(Clock& clock, StreamingServicesBuild services);
    ~Members();
    Members(const Members&) = delete;
    Members& operator=(const Members&) = delete;

    // The build steps, in this order (my_app_build_<step>.cpp).
    // 1–9: platform stores, log, storage, networks, device links,
    // repositories, caches, media sync, lyrics, support and updates.
    void buildStores(PluginRegistry& registry, const LocalAddressLookup& localAddress);
    // 10, first part: the device session, device settings, the command
    // families, the app-wide providers, the playback state and the poll.
    void buildSession(PluginRegistry& registry, const LocaleProvider::Locale& desktopLocale,
                      LocalAddressLookup localAddress);
    // Navigation, the player controls' interfaces and multi-room.
    void buildPlayer(PluginRegistry& registry);
    // The screens' services: Devices, search and favourites, library,
    // storage, playlists, Home and the volume keys.
    void buildScreens(MyApp& root);
    // The streaming services of the table (the app's, or the one the root was handed).
    void registerStreamingServices();
    // The services' reads of the music state, once it stands.
    void connectStreamingPlayback();
    // 11. the root state and its wiring.
    void buildRoot();

    Clock& m_clock;
    StreamingServicesBuild m_servicesBuild;  // null: the app's table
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
    std::unique_ptr<DeviceAiEncyclopediaSource> m_encyclopediaSource;
    std::unique_ptr<MobileSupportCooldownStore> m_supportCooldowns;
    std::unique_ptr<MobileSupportService> m_support;
    std::unique_ptr<VersionService> m_versionService;
    std::unique_ptr<AppUpdateService> m_appUpdate;
    // 10. providers
    // the realtime frames the session does not keep, routed to the features that take them
    std::unique_ptr<RealtimeMessageRouter> m_realtimeRouter;
    std::unique_ptr<DeviceSession> m_deviceSession;
    std::unique_ptr<DeviceSettingsProvider> m_deviceSettingsProvider;
    // the jobs that follow the settings provider's binding: audio, output switches, PCM upsampling, split-screen input
    std::unique_ptr<DeviceAudioProvider> m_deviceAudio;
    std::unique_ptr<DeviceOutputSwitchesProvider> m_deviceOutputSwitches;
    std::unique_ptr<PcmUpsamplingProvider> m_pcmUpsampling;
    std::unique_ptr<SplitScreenInputProvider> m_splitScreenInput;
    std::unique_ptr<SoundProcessingProvider> m_soundProcessingProvider;
    std::unique_ptr<MdnsDeviceProvider> m_mdnsDeviceProvider;
    std::unique_ptr<DeviceCommandTransport> m_commandTransport;
    // the streaming services' hosts, ids, keys and tokens, and the services this
    // build has (my_app_build_streaming.cpp)
    std::unique_ptr<StreamingServiceSettings> m_streamingServiceSettings;
    // the services' logins in the desktop's keyring (memory only without one)
    std::unique_ptr<SecureCredentialStore> m_secureCredentials;
    std::unique_ptr<StreamingPlaybackStaging> m_streamingStaging;  // streaming hand-overs staged in the playback rules
    std::unique_ptr<StreamingServiceRegistry> m_streamingServices;
    // the artwork surfaces' rules over the registry (installed in ArtworkUrlUtils)
    std::unique_ptr<StreamingArtworkRules> m_artworkRules;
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
    // A preference a control could not store, told once as a toast in the user's language.
    PreferenceWriteFeedback::Tell m_tellNotStored;
    std::unique_ptr<VolumeSliderSettingsProvider> m_volumeSliderSettings;
    std::unique_ptr<AppOrientationMode> m_orientationMode;
    std::unique_ptr<PrivacyConsentService> m_privacyConsent;
    std::unique_ptr<UpdateDownloadProvider> m_updateDownload;
    std::unique_ptr<MusicProvider> m_musicProvider;
    std::unique_ptr<DacNetRemoteClient> m_dacNetRemoteClient;
    std::unique_ptr<DacDeviceProvider> m_dacDeviceProvider;
    // the jobs that follow the DAC link, destroyed before it
    std::unique_ptr<DacNotifySession> m_dacNotifySession;
    std::unique_ptr<DacVolumeProvider> m_dacVolumeProvider;
    std::unique_ptr<DacInputsProvider> m_dacInputsProvider;
    std::unique_ptr<DacPlaybackProvider> m_dacPlaybackProvider;
    // the DAC's set-up over Bluetooth LE and its hand-over to the LAN
    std::unique_ptr<BleCentral> m_bleCentral;
    std::unique_ptr<DacUndokDiscoveryService> m_dacSetupDiscovery;
    std::unique_ptr<DacDeviceStateStore> m_dacSetupStore;
    std::unique_ptr<DacWifiFsapiReadyService> m_dacSetupReady;
    std::unique_ptr<DacSetupDeviceRegistrar> m_dacSetupRegistrar;
    std::unique_ptr<DacSetupHandOver> m_dacSetupHandOver;
    std::unique_ptr<DacSetupServices> m_dacSetupServices;
    std::unique_ptr<MdnsForegroundPollSession> m_foregroundPollSession;
    std::unique_ptr<MusicProviderPollSink> m_musicPollSink;
    std::unique_ptr<NowPlayingArtworkSource> m_nowPlayingArtwork;
    std::unique_ptr<NowPlayingArtworkProcessing> m_artworkProcessing;
    std::unique_ptr<NowPlayingVisualProvider> m_nowPlayingVisual;
    std::unique_ptr<ForegroundDevicePoll> m_foregroundPoll;
    std::unique_ptr<RemoteInputRequests> m_remoteInputRequests;
    std::unique_ptr<RemoteInputController> m_remoteInput;
    std::unique_ptr<PeerConnectionFactory> m_peerConnectionFactory;
    std::unique_ptr<RemoteSignalingLink> m_remoteSignalingLink;
    std::unique_ptr<RealtimeSessionControl> m_realtimeSessionControl;
    std::unique_ptr<RemoteWebRTCService> m_remoteWebRtc;
    std::unique_ptr<RemoteControlProvider> m_remoteControl;
    std::unique_ptr<AppNavigator> m_appNavigator;
    std::unique_ptr<RootPopupRouteProvider> m_rootPopupRoutes;
    std::unique_ptr<PlayerNavigator> m_playerNavigator;
    std::unique_ptr<ShellServices> m_shellServices;
    std::unique_ptr<AppClock> m_appClock;
    std::unique_ptr<AppVersionSource> m_appVersionSource;
    std::unique_ptr<MobileSupportSource> m_mobileSupportSource;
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
    std::unique_ptr<DeviceLibrarySongActions> m_librarySongActions;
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
    // search and favourites: the search state over the registry's services,
    // the favourite state, the search's façade
    std::unique_ptr<FavoriteLists> m_favoriteLists;
    std::unique_ptr<FavoriteState> m_favoriteState;
    std::unique_ptr<SearchDeviceLibrary> m_searchDeviceLibrary;
    std::unique_ptr<SearchState> m_searchState;
    std::unique_ptr<SearchProvider> m_searchProvider;
    std::unique_ptr<SearchTabServices> m_searchTabServices;
    std::unique_ptr<LibraryPageServices> m_libraryPageServices;
    std::unique_ptr<SongBatchServices> m_songBatchServices;
    std::unique_ptr<StorageBrowseServices> m_storageBrowseServices;
    std::unique_ptr<PlaylistServices> m_playlistServices;
    std::unique_ptr<LoadedRoomMeasurementRecorderBackend> m_roomRecorderBackend;
    std::unique_ptr<RoomMeasurementServices> m_roomMeasurementServices;
    std::unique_ptr<FavoriteHubServices> m_favoriteHubServices;
    std::unique_ptr<LibraryDetailServices> m_libraryDetailServices;
    std::unique_ptr<ScanSourcesServices> m_scanSourcesServices;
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
