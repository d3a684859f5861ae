#include "my_app.h"
#include <QCoreApplication>
#include "providers/device_settings_provider.h"
#include "providers/sound_processing_provider.h"
#include "core/async/clock.h"
#include "core/log/diagnostic_log_service.h"
#include "data/database/database_helper.h"
#include "data/services/commands/device_command_transport.h"
#include "data/services/commands/library_edit_commands.h"
#include "data/services/commands/now_playing_commands.h"
#include "data/services/commands/play_commands.h"
#include "data/services/commands/playback_control_commands.h"
#include "data/services/commands/playback_readiness_commands.h"
#include "data/services/commands/queue_commands.h"
#include "data/services/commands/search_play_commands.h"
#include "data/services/commands/favorite_commands.h"
#include "data/services/commands/library_scan_commands.h"
#include "data/services/commands/player_display_commands.h"
#include "presentation/screens/music/display/device_player_display.h"
#include "data/services/commands/remote_key_commands.h"
#include "data/services/commands/streaming_app_commands.h"
#include "data/repositories/device_music_home_summary_api.h"
#include "data/repositories/device_repository.h"
#include "data/repositories/device_ve_link_repository.h"
#include "presentation/screens/discover/discover_app_source.h"
#include "presentation/screens/discover/ve_link_browser_source.h"
#include "presentation/screens/discover/dac_external_app_launcher.h"
#include "platform/url_scheme_launcher.h"
#include "data/repositories/favorite_repository.h"
#include "data/repositories/music_home_summary_repository.h"
#include "data/repositories/multi_room_repository.h"
#include "data/repositories/music_repository.h"
#include "data/repositories/search_history_repository.h"
#include "data/repositories/search_repository.h"
#include "data/services/device_api/api_service.h"
#include "data/services/device_api/covers_api.h"
#include "data/services/device_api/device_api_clients.h"
#include "data/services/device_api/library_api.h"
#include "data/services/device_api/lyrics_api.h"
#include "data/services/device_api/storage_api.h"
#include "data/services/discovery/dual_mdns_scanner.h"
#include "data/services/preferences/scan_sync_settings.h"
#include "data/services/discovery/dual_mdns_scanner.h"
#include "data/services/library/ai_encyclopedia_memory_cache.h"
#include "data/services/library/genre_classification_service.h"
#include "data/services/lyrics/lyric_service.h"
#include "presentation/widgets/lyrics/device_lyric_source.h"
#include "data/services/media_sync/cover_palette_extractor.h"
#include "data/services/media_sync/cover_sync_service.h"
#include "data/services/media_sync/device_artwork_service.h"
#include "data/services/media_sync/media_sync_manager.h"
#include "data/services/media_sync/singer_photo_cache_service.h"
#include "data/services/media_sync/singer_photo_sync_service.h"
#include "data/services/multiroom/multi_room_service.h"
#include "data/services/preferences/preferences_utils.h"
#include "data/services/realtime/web_socket_service.h"
#include "data/services/support/app_update_service.h"
#include "data/services/support/mobile_support_cooldown_store.h"
#include "data/services/support/mobile_support_service.h"
#include "data/services/support/version_service.h"
#include "generated/l10n/qml_catalogue.h"
#include "platform/package_info_plugin.h"
#include "data/services/session/foreground_device_poll.h"
#include "presentation/l10n/locale_ui_text_gate.h"
#include "presentation/app/music_provider_poll_sink.h"
#include "data/services/session/mdns_foreground_poll_session.h"
#include "presentation/app/remote_input_controller.h"
#include "platform/path_provider_plugin.h"
#include "platform/plugin_registry.h"
#include "platform/connectivity_plugin.h"
#include "data/services/discovery/dual_mdns_scanner.h"
#include "providers/now_playing_visual_provider.h"
#include "presentation/widgets/artwork_image_provider.h"
#include "data/services/session/device_session.h"
#include "providers/mdns_device_provider.h"
#include "data/services/session/network_diagnostic_service.h"
#include "platform/preferences_plugin.h"
#include "platform/service_discovery_plugin.h"
#include "platform/sqlite_plugin.h"
#include "providers/app_orientation_mode.h"
#include "providers/privacy_consent_service.h"
#include "providers/theme_provider.h"
#include "providers/toast_utils.h"
#include "providers/multi_room_provider.h"
#include "providers/music_provider.h"
#include "providers/update_download_provider.h"
#include "providers/volume_slider_settings_provider.h"
#include "presentation/navigation/app_navigator.h"
#include "presentation/navigation/player_navigator.h"
#include "presentation/navigation/root_popup_route_provider.h"
#include "presentation/shell/shell_services.h"
#include "platform/url_launcher_plugin.h"
#include "presentation/widgets/device_connecting_status.h"
#include "platform/system_ui_stand_in.h"
#include "core/net/wifi_network_name_reader.h"
#include "presentation/screens/devices/app_devices_gateway.h"
#include "presentation/screens/devices/connection_diagnostic_sheet_host.h"
#include "presentation/screens/devices/devices_services.h"
#include "presentation/app/app_root_state.h"
#include <QFile>
#include <QNetworkAccessManager>
#include "data/services/dac/dac_net_remote_client.h"
#include "providers/dac_device_provider.h"
#include <QRegularExpression>
#include "core/log/log_categories.h"
#include "presentation/screens/music/device_player_song_actions.h"
#include "presentation/screens/settings/app_version_source.h"
#include "presentation/screens/settings/mobile_support_source.h"
#include "presentation/widgets/app_clock.h"
#include "presentation/widgets/device_cover_artwork_source.h"
#include "presentation/widgets/device_current_player_link.h"
#include "presentation/widgets/device_now_playing_artwork_source.h"
#include "providers/off_thread_artwork_processing.h"
#include "presentation/app/app_root_services.h"
#include "presentation/app/remote_input_api_requests.h"
#include "presentation/widgets/device_player_transport_commands.h"
#include "presentation/screens/music/fullscreen/device_player_remote_commands.h"
#include "presentation/screens/music/queue/device_play_queue_source.h"
#include "presentation/widgets/device_player_volume.h"

// search and favourites
#include "data/services/device_api/device_api_clients.h"
#include "core/async/detached_task.h"
#include "data/services/favorites/favorite_lists.h"
#include "data/services/favorites/favorite_state.h"
#include "data/services/search/search_device_library.h"
#include "data/services/search/search_state.h"
#include "data/services/search/unavailable_streaming_search.h"
#include "presentation/screens/search/app_search_tab_services.h"
#include "presentation/screens/library/app_library_detail_services.h"
#include "presentation/screens/library/app_library_page_services.h"
#include "presentation/screens/storage/app_storage_browse_services.h"
#include "presentation/screens/playlist/app_playlist_services.h"
#include "presentation/screens/home/app_home_screen_services.h"
#include "platform/method_channel.h"
#include "platform/qt_hardware_volume_key_bridge.h"
#include "providers/app_hardware_volume_inputs.h"
#include "providers/hardware_volume_provider.h"
#include "providers/home_sections_provider.h"
#include "providers/home_shortcuts_provider.h"
#include <QGuiApplication>
#include <QTimer>
#include "providers/favorite_provider.h"
#include "providers/search_provider.h"

namespace {
MyApp* g_currentRoot = nullptr;

// The DAC's NetRemote access PIN: a setting, four digits, the factory default unless changed.
QString dacNetRemotePinSetting(PreferencesPlugin& store) {
    const QString pin = store.value(QStringLiteral("dac_net_remote_pin")).toString().trimmed();
    static const QRegularExpression fourDigits(QStringLiteral("^\\d{4}$"));
    return fourDigits.match(pin).hasMatch() ? pin : DacNetRemoteClient::kDefaultPin;
}

// The registered plug-in, or a stand-in kept by the root when the registry
// has none (a tool or a test that registers only some).
template <class T>
T* registeredOrOwn(PluginRegistry& registry, std::unique_ptr<T>& own) {
    if (T* found = registry.find<T>()) return found;
    own = std::make_unique<T>();
    return own.get();
}

// The device's lyrics call for the lyric service's query.
LyricService::Fetcher deviceLyricFetcher(LyricsApi& api) {
    return [&api](LyricService::Query query) -> QCoro::Task<std::optional<QJsonObject>> {
        const ApiResult<QJsonObject> lyrics = co_await api.getLyricsV2(DeviceLyricSource::requestOf(query));
        co_return lyrics.ok() ? std::optional<QJsonObject>(*lyrics) : std::nullopt;
    };
}

// The device's singer photo call, read back into the cache's reply.
SingerPhotoCacheService::Fetcher deviceSingerPhotoFetcher(CoversApi& api) {
    return [&api](QJsonArray entries) -> QCoro::Task<std::optional<SingerPhotoCacheService::PhotoReply>> {
        QList<QPair<QString, QString>> singers;
        for (const QJsonValue& entry : std::as_const(entries)) {
            const QJsonObject o = entry.toObject();
            singers.append({o.value(QStringLiteral("artistName")).toString(),
                            o.value(QStringLiteral("artistPath")).toString()});
        }
        const ApiResult<QJsonObject> result = co_await api.getSingerPhotos(std::move(singers));
        if (!result.ok()) {
            qCWarning(lcApp).noquote() << "[MyApp] singer photos failed: " + result.error.message;
            co_return std::nullopt;
        }
        SingerPhotoCacheService::PhotoReply reply;
        reply.code = result.value->value(QStringLiteral("code")).toInt(-1);
        reply.message = result.value->value(QStringLiteral("message")).toString();
        for (const QJsonValue& item : result.value->value(QStringLiteral("data")).toArray()) {
            const QJsonObject o = item.toObject();
            const QString content = o.value(QStringLiteral("coverContent")).toString();
            reply.items.append({o.value(QStringLiteral("artistName")).toString(),
                                content.isEmpty() ? std::nullopt : std::optional<QString>(content)});
        }
        co_return reply;
    };
}
}  // namespace

MyApp::MyApp(PluginRegistry& registry, const LocaleProvider::Locale& desktopLocale, LocalAddressLookup localAddress)
    : m_clock(Clock::system()) {
    Q_ASSERT_X(!g_currentRoot, "MyApp", "one root per process at a time");

    m_preferenceStore = registeredOrOwn(registry, m_ownPreferenceStore);
    m_sqlite = registeredOrOwn(registry, m_ownSqlite);
    m_paths = registeredOrOwn(registry, m_ownPaths);
    m_packageInfo = registeredOrOwn(registry, m_ownPackageInfo);

    // The log comes first so that every later line, Qt's own warnings and an
    // uncaught error all reach it.
    m_diagnosticLog = std::make_unique<DiagnosticLogService>(m_clock);
    QString logError;
    if (!m_diagnosticLog->initialize(m_paths->applicationSupportDirectory(), &logError))
        qCWarning(lcApp).noquote() << "[DiagnosticLog] initialization failed:" << logError;
    m_diagnosticLog->installMessageHandler();
    m_diagnosticLog->installTerminateHandler();

    m_database = std::make_unique<DatabaseHelper>(m_sqlite->databasesPath());
    m_preferences = std::make_unique<PreferencesUtils>(*m_preferenceStore, m_clock);

    m_deviceNetwork = std::make_unique<QNetworkAccessManager>();
    m_webNetwork = std::make_unique<QNetworkAccessManager>();

    ApiService::LocalAddressLookup apiLocalAddress;
    if (localAddress)
        apiLocalAddress = [localAddress](const QString& host) { return localAddress(host).value_or(QString()); };
    m_api = std::make_unique<ApiService>(m_deviceNetwork.get(), &m_clock, std::move(apiLocalAddress));
    m_apiClients = std::make_unique<DeviceApiClients>(*m_api, ScanSyncSettings::fromPreferences(*m_preferenceStore));
    m_webSocket = std::make_unique<WebSocketService>(m_clock, m_preferenceStore);
    DiscoveryEnvironment discovery;
    discovery.clock = &m_clock;
    m_scanner = std::make_unique<DualMdnsScanner>(discovery);
    m_networkDiagnostic = std::make_unique<NetworkDiagnosticService>(m_clock, registry.find<ConnectivityPlugin>());

    m_genres = std::make_unique<GenreClassificationService>();
    m_deviceRepository = std::make_unique<DeviceRepository>(
        m_api.get(), [clock = &m_clock, discovery = registry.find<ServiceDiscoveryPlugin>()] {
            DiscoveryEnvironment env;
            env.clock = clock;
            env.serviceDiscovery = discovery;
            return std::make_unique<DualMdnsScanner>(env);
        });
    m_musicRepository = std::make_unique<MusicRepository>(m_apiClients->library.get(), m_database.get(), m_preferences.get());
    m_searchHistoryRepository = std::make_unique<SearchHistoryRepository>(*m_database, m_clock);
    m_searchRepository = std::make_unique<SearchRepository>(*m_database, *m_preferences, *m_genres);
    m_favoriteRepository = std::make_unique<FavoriteRepository>(*m_database);
    m_deviceVeLinkRepository = std::make_unique<DeviceVeLinkRepository>(*m_apiClients->storage);
    m_musicHomeSummaryApi = std::make_unique<DeviceMusicHomeSummaryApi>(*m_apiClients->library, *m_apiClients->collections);
    m_musicHomeSummaryRepository = std::make_unique<MusicHomeSummaryRepository>(*m_musicHomeSummaryApi);

    m_deviceArtwork = std::make_unique<DeviceArtworkService>(DeviceArtworkService::forApi(*m_api));
    m_singerPhotoCache = std::make_unique<SingerPhotoCacheService>(deviceSingerPhotoFetcher(*m_apiClients->covers), &m_clock);
    m_encyclopediaCache = std::make_unique<AiEncyclopediaMemoryCache>(m_clock);
    m_coverPalette = std::make_unique<CoverPaletteExtractor>(m_clock);

    m_coverSync = std::make_unique<CoverSyncService>(
        MediaFileSyncService::Dependencies{m_api.get(), m_apiClients->covers.get(), m_database.get(), &m_clock, {}, m_paths});
    m_singerPhotoSync = std::make_unique<SingerPhotoSyncService>(
        MediaFileSyncService::Dependencies{m_api.get(), m_apiClients->covers.get(), m_database.get(), &m_clock, {}, m_paths});
    m_mediaSync = std::make_unique<MediaSyncManager>(
        MediaSyncManager::Dependencies{m_coverSync.get(), m_singerPhotoSync.get(), m_database.get(), &m_clock});
    // Disconnecting the device stops the cover synchronisation.
    m_deviceRepository->setCoverSyncStopper([covers = m_coverSync.get()] { covers->stopSync(); });

    m_lyrics = std::make_unique<LyricService>(deviceLyricFetcher(*m_apiClients->lyrics));
    m_lyricSource = std::make_unique<DeviceLyricSource>(*m_lyrics, *m_apiClients->lyrics);
    m_supportCooldowns = std::make_unique<MobileSupportCooldownStore>(*m_preferenceStore, &m_clock);
    MobileSupportService::Options support;
    support.network = m_webNetwork.get();
    support.packageInfo = m_packageInfo;
    support.clock = &m_clock;
    support.storedDeviceSn = [preferences = m_preferences.get()] { return preferences->getDeviceSn().value_or(QString()); };
    support.buildArchive = [log = m_diagnosticLog.get()](QJsonObject manifest) -> QCoro::Task<std::optional<QString>> {
        QString error;
        const QString path = log->buildArchive(manifest, &error);
        if (path.isEmpty()) {
            qCWarning(lcApp).noquote() << "[MyApp] log archive failed: " + error;
            co_return std::nullopt;
        }
        co_return path;
    };
    support.deleteArchive = [log = m_diagnosticLog.get()](const QString& path) { log->deleteArchive(path); };
    m_support = std::make_unique<MobileSupportService>(std::move(support));
    m_versionService = std::make_unique<VersionService>(
        *m_webNetwork, QUrl(QString::fromLatin1(VersionService::kDefaultManifestUrl)), m_packageInfo);
    m_appUpdate = std::make_unique<AppUpdateService>();

    DeviceSession::Network sessionNetwork;
    sessionNetwork.localAddress = std::move(localAddress);
    m_deviceSession = std::make_unique<DeviceSession>(*m_api, *m_webSocket, *m_scanner, *m_preferences, m_clock,
                                                      registry.find<ConnectivityPlugin>(), sessionNetwork);
    {
        // Device settings: the one owner of the current player's settings and audio status.
        m_deviceSettingsProvider = std::make_unique<DeviceSettingsProvider>(
            DeviceSettingsProvider::Services{*m_apiClients->deviceSettings, *m_api, *m_webSocket, m_clock});
        m_deviceSettingsProvider->setHttpMainConnectionChecker(
            [session = m_deviceSession.get()] { return session->isCurrentDeviceHealthy() && !session->isConnecting(); });
        m_deviceSettingsProvider->followSession(*m_deviceSession);
    }
    // Sound processing: read when a player's connection comes up, forgotten when it goes.
    m_soundProcessingProvider = std::make_unique<SoundProcessingProvider>(*m_apiClients->soundProcessing, m_clock);
    m_soundProcessingProvider->followSession(*m_deviceSession);
    m_mdnsDeviceProvider = std::make_unique<MdnsDeviceProvider>(*m_deviceSession);
    m_commandTransport = std::make_unique<DeviceCommandTransport>(*m_deviceSession, *m_apiClients, *m_webSocket, m_clock);
    m_queueCommands = std::make_unique<QueueCommands>(*m_commandTransport, m_database.get(), m_preferences.get());
    m_nowPlayingCommands = std::make_unique<NowPlayingCommands>(*m_commandTransport, *m_queueCommands);
    m_playCommands = std::make_unique<PlayCommands>(*m_commandTransport);
    m_playbackControlCommands = std::make_unique<PlaybackControlCommands>(*m_commandTransport, *m_queueCommands,
                                                                          *m_nowPlayingCommands, *m_playCommands);
    m_playbackReadinessCommands = std::make_unique<PlaybackReadinessCommands>(
        *m_commandTransport, *m_nowPlayingCommands, *m_playCommands, *m_playbackControlCommands, *m_queueCommands);
    m_libraryEditCommands = std::make_unique<LibraryEditCommands>(*m_commandTransport);
    m_searchPlayCommands = std::make_unique<SearchPlayCommands>(*m_commandTransport, *m_api);
    m_favoriteCommands = std::make_unique<FavoriteCommands>(*m_commandTransport, *m_preferences, m_database.get());
    m_libraryScanCommands = std::make_unique<LibraryScanCommands>(*m_commandTransport);
    m_remoteKeyCommands = std::make_unique<RemoteKeyCommands>(*m_commandTransport);
    m_playerDisplayCommands = std::make_unique<PlayerDisplayCommands>(*m_commandTransport, *m_remoteKeyCommands);
    m_streamingAppCommands = std::make_unique<StreamingAppCommands>(*m_commandTransport);
    m_localeProvider = std::make_unique<LocaleProvider>(m_preferenceStore, desktopLocale);
    m_catalogue = std::make_unique<QmlCatalogue>(*m_localeProvider);
    m_themeProvider = std::make_unique<ThemeProvider>(*m_preferenceStore);
    m_toasts = std::make_unique<ToastUtils>(m_clock);
    m_toasts->setTextGate(std::make_unique<LocaleUiTextGate>(*m_localeProvider));
    m_volumeSliderSettings = std::make_unique<VolumeSliderSettingsProvider>(*m_preferenceStore);
    m_orientationMode = std::make_unique<AppOrientationMode>(*m_preferenceStore);
    m_privacyConsent = std::make_unique<PrivacyConsentService>(*m_preferenceStore);
    m_updateDownload = std::make_unique<UpdateDownloadProvider>(*m_preferenceStore);
    m_musicProvider = std::make_unique<MusicProvider>(m_clock);
    QObject::connect(m_webSocket.get(), &WebSocketService::messageReceived, m_musicProvider.get(),
                     &MusicProvider::handleRealtimeMessage);
    m_dacNetRemoteClient = std::make_unique<DacNetRemoteClient>(*m_deviceNetwork, m_clock,
                                                                dacNetRemotePinSetting(*m_preferenceStore));
    m_dacDeviceProvider = std::make_unique<DacDeviceProvider>(DacDeviceStateStore(*m_preferenceStore),
                                                              *m_dacNetRemoteClient, m_clock);
    // The tunnel's own confirming read needs the notification reader; the older volume node stands in.
    m_dacDeviceProvider->setTunnelVolumeQuery(DacDeviceProvider::legacyNodeVolumeQuery(*m_dacNetRemoteClient));
    m_foregroundPollSession = std::make_unique<MdnsForegroundPollSession>(*m_deviceSession, *m_api, *m_apiClients->nowPlaying);
    m_foregroundPollSession->setDacSessionActive(
        [dac = m_dacDeviceProvider.get()] { return dac->isConnected() || dac->isConnecting(); });
    m_foregroundPoll = std::make_unique<ForegroundDevicePoll>(*m_foregroundPollSession, m_clock);
    m_musicPollSink = std::make_unique<MusicProviderPollSink>(*m_musicProvider);
    m_foregroundPoll->setSink(m_musicPollSink.get());
    m_nowPlayingArtwork = std::make_unique<DeviceNowPlayingArtworkSource>(
        ArtworkImageProvider::loaderFor(*m_deviceArtwork, m_api->network()), *m_musicRepository, *m_api);
    m_artworkProcessing = std::make_unique<OffThreadArtworkProcessing>();
    m_nowPlayingVisual = std::make_unique<NowPlayingVisualProvider>(*m_musicProvider, m_clock, *m_nowPlayingArtwork,
                                                                    *m_artworkProcessing);
    m_remoteInputRequests = std::make_unique<RemoteInputApiRequests>(*m_apiClients->remoteInput);
    m_remoteInput = std::make_unique<RemoteInputController>(*m_foregroundPoll, *m_foregroundPollSession, *m_remoteInputRequests,
                                                            *m_preferenceStore, m_clock);
    QObject::connect(m_deviceSession.get(), &DeviceSession::httpMainConnected, m_foregroundPoll.get(),
                     &ForegroundDevicePoll::startCurrentPlayingHttpPolling);
    QObject::connect(m_deviceSession.get(), &DeviceSession::deviceDisconnected, m_foregroundPoll.get(),
                     [poll = m_foregroundPoll.get()] { poll->stopCurrentPlayingHttpPolling(QStringLiteral("device_disconnected")); });
    QObject::connect(m_deviceSession.get(), &DeviceSession::deviceDisconnected, m_remoteInput.get(),
                     &RemoteInputController::dismissRemoteInputDialog);
    m_appNavigator = std::make_unique<AppNavigator>(m_clock);
    m_rootPopupRoutes = std::make_unique<RootPopupRouteProvider>(nullptr);
    m_playerNavigator = std::make_unique<PlayerNavigator>(*m_appNavigator);
    m_shellServices = std::make_unique<ShellServices>(*m_deviceSession, *m_preferences, *m_localeProvider,
                                                      registry.find<UrlLauncherPlugin>());
    m_shellServices->setPrivacyConsent(m_privacyConsent.get());
    // The player controls' collaborators, behind the small interfaces their pages pass in.
    m_appClock = std::make_unique<AppClock>(m_clock);
    m_appVersionSource = std::make_unique<AppVersionSource>(m_versionService.get(), m_updateDownload.get());
    m_mobileSupportSource = std::make_unique<MobileSupportSource>(*m_support, *m_supportCooldowns, *m_deviceSession,
                                                                  *m_deviceSettingsProvider);
    m_discoverAppSource = std::make_unique<DiscoverAppSource>(DiscoverAppSource::Services{
        m_deviceSession.get(), m_apiClients->streamingApps.get(), m_streamingAppCommands.get(),
        m_deviceSettingsProvider.get(), m_dacDeviceProvider.get()});
    m_veLinkBrowserSource = std::make_unique<VeLinkBrowserSource>(m_deviceVeLinkRepository.get());
    m_urlSchemeLauncher = std::make_unique<XdgUrlSchemeLauncher>(registry.find<UrlLauncherPlugin>());
    m_dacExternalAppLauncher = std::make_unique<DacExternalAppLauncher>(m_urlSchemeLauncher.get());
    m_playerTransportCommands = std::make_unique<DevicePlayerTransportCommands>(*m_playCommands, *m_playbackControlCommands,
                                                                                *m_nowPlayingCommands);
    m_playerRemoteCommands =
        std::make_unique<DevicePlayerRemoteCommands>(*m_remoteKeyCommands, *m_nowPlayingCommands, *m_deviceSession);
    m_playQueueSource = std::make_unique<DevicePlayQueueSource>(*m_queueCommands, *m_deviceSession, *m_preferences);
    m_currentPlayerLink = std::make_unique<DeviceCurrentPlayerLink>(*m_deviceSession, *m_commandTransport, *m_api,
                                                                    *m_nowPlayingCommands, *m_shellServices);
    m_playerVolume = std::make_unique<DevicePlayerVolume>(*m_deviceSettingsProvider);
    m_playerSongActions = std::make_unique<DevicePlayerSongActions>(DevicePlayerSongActions::Services{
        *m_deviceSession, *m_api, *m_favoriteCommands, *m_queueCommands, *m_libraryEditCommands, *m_nowPlayingCommands,
        *m_musicRepository});
    m_playerDisplay = std::make_unique<DevicePlayerDisplay>(*m_playerDisplayCommands, *m_commandTransport, *m_deviceSession);
    m_coverArtworkSource = std::make_unique<DeviceCoverArtworkSource>(
        ArtworkImageProvider::loaderFor(*m_deviceArtwork, m_api->network()), *m_coverPalette);
    m_deviceConnectingStatus =
        std::make_unique<DeviceConnectingStatus>(*m_deviceSession, *m_localeProvider);
    m_systemUi = std::make_unique<SystemUiStandIn>(nullptr);
    m_connectionDiagnosticSheet = std::make_unique<ConnectionDiagnosticSheetHost>(nullptr);
    m_multiRoomService = std::make_unique<MultiRoomService>(m_clock);
    m_multiRoomRepository = std::make_unique<MultiRoomRepository>(*m_multiRoomService);
    m_multiRoomProvider = std::make_unique<MultiRoomProvider>(*m_multiRoomRepository, m_clock);
    m_multiRoomProvider->followSession(*m_deviceSession);
    m_connectivity = registry.find<ConnectivityPlugin>();
    {
        // The Devices screens: one gateway over the real services, handed to their pages.
        AppDevicesGateway::Wiring devices = AppDevicesGateway::wire(*this, *m_deviceSession, m_clock);
        m_wifiNameReader = std::move(devices.wifi);
        m_devicesGateway = std::move(devices.gateway);
        m_devicesServices = std::move(devices.services);
    }
    {
        // Search and favourites. The root clears both when the player goes, and
        // clears the search and loads the favourites on a new main connection.
        m_favoriteLists = std::make_unique<RepositoryFavoriteLists>(*m_favoriteRepository);
        m_favoriteState = std::make_unique<FavoriteState>(*m_favoriteLists);
        m_favoriteProvider = std::make_unique<FavoriteProvider>(*m_favoriteState);
        m_appleMusicSearch = std::make_unique<UnavailableAppleMusicSearch>();
        m_neteaseSearch = std::make_unique<UnavailableNetEaseSearch>();
        m_kugouSearch = std::make_unique<UnavailableKugouSearch>();
        m_qqMusicSearch = std::make_unique<UnavailableQqMusicSearch>();
        m_streamingSearch = std::make_unique<StreamingSearchLanes>(
            StreamingSearchLanes::Services{*m_appleMusicSearch, *m_neteaseSearch, *m_kugouSearch, *m_qqMusicSearch},
            m_clock);
        m_searchDeviceLibrary = std::make_unique<ApiSearchDeviceLibrary>(*m_apiClients->search);
        m_searchState = std::make_unique<SearchState>(*m_searchDeviceLibrary, *m_streamingSearch,
                                                      m_searchHistoryRepository.get(), m_clock);
        m_searchProvider = std::make_unique<SearchProvider>(*m_searchState);
        m_searchTabServices = std::make_unique<AppSearchTabServices>(
            *m_searchHistoryRepository, *m_deviceSession, *m_preferences, *m_searchState, *m_searchPlayCommands,
            *m_queueCommands, *m_playCommands, *m_streamingAppCommands, *m_playbackReadinessCommands);
        SearchState* search = m_searchState.get();
        FavoriteState* favorites = m_favoriteState.get();
        DeviceSession* session = m_deviceSession.get();
        QObject::connect(session, &DeviceSession::deviceDisconnected, search, [search, favorites] {
            search->clearSearch();
            favorites->clearAll();
        });
        QObject::connect(session, &DeviceSession::httpMainConnected, search, [search, favorites, session] {
            search->clearSearch();
            const auto device = session->currentDevice();
            if (!device) return;
            const auto identity = session->currentDeviceEndpointIdentity();
            const QString serial = identity && identity->sn() ? *identity->sn() : QString();
            Async::startDetached(favorites->loadAllFavorites(serial.trimmed().isEmpty() ? device->name : serial),
                                 "favourites after connect");
        });
    }
    m_libraryPageServices = std::make_unique<AppLibraryPageServices>(AppLibraryPageServices::Services{
        *m_deviceSession, *m_preferences, *m_apiClients->library, *m_musicRepository, *m_playCommands, *m_musicProvider, m_clock});
    m_storageBrowseServices = std::make_unique<AppStorageBrowseServices>(AppStorageBrowseServices::Services{
        *m_deviceSession, *m_apiClients->folders, *m_playCommands, *m_libraryEditCommands, *m_musicProvider});
    m_playlistServices = std::make_unique<AppPlaylistServices>(AppPlaylistServices::Services{
        *m_deviceSession, *m_api, *m_apiClients->collections, *m_commandTransport, *m_libraryEditCommands,
        *m_playCommands, *m_playbackReadinessCommands, *m_queueCommands, *m_favoriteCommands, *m_musicProvider});
    m_libraryDetailServices = std::make_unique<AppLibraryDetailServices>(AppLibraryDetailServices::Services{
        *m_deviceSession, *m_preferences, *m_apiClients->collections, *m_playCommands, *m_queueCommands, *m_nowPlayingCommands,
        *m_playbackReadinessCommands, *m_musicProvider, m_clock});
    {
        PreferencesUtils* prefs = m_preferences.get();
        m_homeSectionsProvider = std::make_unique<HomeSectionsProvider>(HomeLayoutListProvider::Storage{
            [prefs] { return prefs->getHomeSectionsConfig(); },
            [prefs](const QStringList& list) { return prefs->saveHomeSectionsConfig(list); }});
        m_homeShortcutsProvider = std::make_unique<HomeShortcutsProvider>(HomeLayoutListProvider::Storage{
            [prefs] { return prefs->getHomeShortcutsConfig(); },
            [prefs](const QStringList& list) { return prefs->saveHomeShortcutsConfig(list); }});
        // The stored layouts are read once the program runs, after its start-up lines.
        QTimer::singleShot(0, m_homeSectionsProvider.get(), [sections = m_homeSectionsProvider.get(),
                                                             shortcuts = m_homeShortcutsProvider.get()] {
            sections->initialize();
            shortcuts->initialize();
        });
    }
    m_homeScreenServices = std::make_unique<AppHomeScreenServices>(AppHomeScreenServices::Services{
        *m_deviceSession, *m_deviceSettingsProvider, *m_musicHomeSummaryRepository, *m_playbackReadinessCommands,
        *m_preferences, *m_musicProvider, m_clock});
    // The volume keys reach the player through the key bridge while the window is active.
    m_hardwareVolumeChannel = std::make_unique<MethodChannel>(QString::fromLatin1(HardwareVolumeProvider::kChannel));
    m_hardwareVolumeBridge = std::make_unique<QtHardwareVolumeKeyBridge>();
    m_hardwareVolumeChannel->setHandler([bridge = m_hardwareVolumeBridge.get()](const QString& method, const QVariant& args) {
        return bridge->handle(method, args);
    });
    m_hardwareVolumeInputs = std::make_unique<AppHardwareVolumeInputs>(*m_deviceSession, *m_deviceSettingsProvider);
    m_hardwareVolumeProvider =
        std::make_unique<HardwareVolumeProvider>(*m_hardwareVolumeInputs, *m_hardwareVolumeChannel, m_clock);
    {
        HardwareVolumeProvider* keys = m_hardwareVolumeProvider.get();
        QObject::connect(m_hardwareVolumeBridge.get(), &QtHardwareVolumeKeyBridge::platformCall, keys,
                         &HardwareVolumeProvider::handlePlatformCall);
        QObject::connect(keys, &HardwareVolumeProvider::loadingFeedbackRequested, m_toasts.get(),
                         [toasts = m_toasts.get(), catalogue = m_catalogue.get()] {
                             if (QGuiApplication::applicationState() == Qt::ApplicationActive)
                                 toasts->show(catalogue->message(QStringLiteral("deviceVolumeLoading")), 1000);
                         });
        if (qGuiApp)
            QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, keys, [keys](Qt::ApplicationState state) {
                keys->setAppResumed(state != Qt::ApplicationHidden && state != Qt::ApplicationSuspended);
            });
    }
    m_rootServices = std::make_unique<AppRootServices>(AppRootServices::Services{
        *m_deviceSession, *m_preferences, *m_privacyConsent, *m_themeProvider, *m_localeProvider,
        *m_volumeSliderSettings, *m_updateDownload, *m_dacDeviceProvider, *m_versionService, *m_toasts, *m_catalogue,
        *m_webSocket, m_connectivity});
    m_rootState = std::make_unique<AppRootState>(
        AppRootState::Deps{&m_clock, m_rootServices.get(), m_rootServices.get(), m_rootServices.get()});
    {
        AppRootState* root = m_rootState.get();
        QObject::connect(m_deviceSession.get(), &DeviceSession::changed, root, &AppRootState::handleProviderStateChange);
        QObject::connect(m_deviceSession.get(), &DeviceSession::deviceDisconnected, root, &AppRootState::handleDeviceDisconnected);
        QObject::connect(m_deviceSession.get(), &DeviceSession::httpMainConnected, root, &AppRootState::handleHttpMainConnected);
        QObject::connect(m_deviceSession.get(), &DeviceSession::reconnectDelegateRequested, root, &AppRootState::scheduleDelegatedReconnect);
        QObject::connect(m_webSocket.get(), &WebSocketService::statusChanged, root, &AppRootState::handleWebSocketStatus);
        QObject::connect(m_api.get(), &ApiService::apiCompatibilityEvent, root, [root](const HttpApiCompatibilityEvent& e) {
            root->handleApiCompatibilityEvent(e.method, e.path, e.statusCode > 0 ? std::optional<int>(e.statusCode) : std::nullopt);
        });
        if (m_connectivity)
            QObject::connect(m_connectivity, &ConnectivityPlugin::connectivityChanged, root, &AppRootState::handleConnectivity);
        // The session drives WebSocket reconnection; it waits while a root workflow reconnects.
        m_webSocket->setAutoReconnectEnabled(false);
        m_webSocket->setReconnectGate([session = m_deviceSession.get(), root] {
            return session->isRealtimeSessionRequested() && !root->isReconnectInProgress();
        });
        // The root's workflows drive the foreground poll.
        ForegroundDevicePoll* poll = m_foregroundPoll.get();
        QObject::connect(root, &AppRootState::foregroundPollStartRequested, poll, [poll, root](const QString& reason) {
            poll->setAppResumed(root->isAppResumed());
            poll->startCurrentPlayingHttpPolling(reason);
        });
        QObject::connect(root, &AppRootState::foregroundPollStopRequested, poll, [poll, root](const QString& reason) {
            poll->setAppResumed(root->isAppResumed());
            poll->stopCurrentPlayingHttpPolling(reason);
        });
        // The playback state hears the device's pushed progress and seeks, and
        // forgets everything when the device state is reset.
        MusicProvider* music = m_musicProvider.get();
        QObject::connect(root, &AppRootState::deviceStateResetRequested, music,
                         [music] { music->apply([](PlaybackRules& r) { r.reset(); }); });
        QObject::connect(m_deviceSession.get(), &DeviceSession::seekProgress, music, [music](int percent) {
            music->apply([&](PlaybackRules& r) { r.handleSeekProgressFromWebSocket(percent); });
        });
        QObject::connect(m_nowPlayingCommands.get(), &NowPlayingCommands::realtimeProgressReceived, music,
                         [music](const RealtimeProgress& p) {
                             music->apply([&](PlaybackRules& r) {
                                 r.updateRealTimeProgress(p.positionMs, p.durationMs, p.isPlaying, p.artist,
                                                          p.mediaId, p.source, p.title);
                             });
                         });
    }

    g_currentRoot = this;
}

MyApp::~MyApp() {
    g_currentRoot = nullptr;
    m_rootState->dispose();
    m_webSocket->setReconnectGate({});
    // Work that could still call across members stops before any of them goes.
    m_mediaSync->stopAllSync();
    m_foregroundPoll->stopCurrentPlayingHttpPolling(QStringLiteral("dispose"));
    m_deviceSession->dispose();
    m_dacDeviceProvider->dispose();
    m_deviceRepository->setCoverSyncStopper({});
    if (m_deviceRepository->isInitialized()) m_deviceRepository->dispose();
    // A reply that already arrived resumes its caller through a queued event:
    // let those run now, while the clients they resume are still here.
    QCoreApplication::sendPostedEvents();
    // Whatever the members' teardown cancels from here on ends silently.
    m_api->close();
    qCInfo(lcApp).noquote() << "[MyApp] services ended";
    // The members now go in reverse build order; the log last, after its
    // final flush.
    m_diagnosticLog->flush();
}

MyApp* MyApp::current() { return g_currentRoot; }
