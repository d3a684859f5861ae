// Construction: the screens' services (Devices, search and favourites, library,
// storage, playlists, room measurement, Home) and the volume keys.
#include "my_app_members.h"
#include "core/net/wifi_network_name_reader.h"
#include "features/room_correction/data/loaded_room_measurement_recorder_backend.h"
#include "features/room_correction/wizard/room_measurement_services.h"
#include "providers/sound_processing_provider.h"
#include "generated/l10n/qml_catalogue.h"
#include "app_localizations.h"
#include "providers/preference_write_feedback.h"
#include "providers/toast_utils.h"
#include "data/services/device_api/device_api_clients.h"
#include "data/services/preferences/preferences_utils.h"
#include "data/services/session/device_session.h"
#include "presentation/screens/devices/app_devices_gateway.h"
#include "core/async/detached_task.h"
#include "data/services/favorites/favorite_lists.h"
#include "data/services/favorites/favorite_state.h"
#include "data/services/search/search_device_library.h"
#include "data/services/search/search_state.h"
#include "presentation/screens/search/app_search_tab_services.h"
#include "presentation/screens/library/app_library_detail_services.h"
#include "presentation/screens/library/app_library_page_services.h"
#include "data/services/media_sync/cover_sync_service.h"
#include "presentation/screens/library/app_song_batch_services.h"
#include "presentation/screens/storage/app_storage_browse_services.h"
#include "presentation/screens/playlist/app_playlist_services.h"
#include "presentation/screens/library/app_scan_sources_services.h"
#include "features/unified_favorites/presentation/app_favorite_hub_services.h"
#include "presentation/screens/home/app_home_screen_services.h"
#include "platform/method_channel.h"
#include "platform/qt_hardware_volume_key_bridge.h"
#include "providers/app_hardware_volume_inputs.h"
#include "providers/hardware_volume_provider.h"
#include "providers/home_sections_provider.h"
#include "providers/home_shortcuts_provider.h"
#include "providers/quick_apps_provider.h"
#include "data/services/streaming/streaming_quick_app_naming.h"
#include "data/models/streaming/streaming_apps_response.h"
#include "presentation/screens/discover/discover_app_source.h"
#include <QGuiApplication>
#include <QTimer>
#include "providers/search_provider.h"


namespace {
// The current player's apps for the home row, read as the Discover tab reads them.
QCoro::Task<QuickAppsProvider::FetchReply> fetchQuickApps(DiscoverAppSource* source) {
    // The caller is suspended here until the library has been read, so the source behind this
    // plain pointer must outlive the wait.
    const DiscoverAppSource::LibraryReply reply = co_await source->loadLibrary();
    // Any other kind of reply gives an empty app list, with the reply's message in the error
    // place.
    if (reply.kind != DiscoverAppSource::LibraryReply::Kind::Library) co_return QuickAppsProvider::FetchReply{{}, reply.message};
    // Apps and read error travel together, so a library that came with an error still delivers the
    // apps it has.
    co_return QuickAppsProvider::FetchReply{reply.library.apps, reply.library.readError};
}

// "sn:…", else "address:…", of the player that is current and ready; empty otherwise.
QString quickAppsDeviceKey(const DeviceSession& session) {
    const std::optional<ServiceInfo> device = session.currentDevice();
    // The key is empty without a player, while connecting, and while the player is not healthy. A
    // player that drops and comes back therefore goes from its key to empty and to its key again,
    // if the session reports the states between.
    if (!device || session.isConnecting() || !session.isCurrentDeviceHealthy()) return {};
    const QString sn = device->sn.value_or(QString()).trimmed();
    // The serial is trimmed first: " A1 " gives "sn:A1", while a missing serial or one of spaces
    // falls back to the address. The prefixes keep a serial and an address with the same text from
    // being taken for one player.
    return sn.isEmpty() ? QStringLiteral("address:") + device->address.trimmed() : QStringLiteral("sn:") + sn;
}
}  // namespace

// Builds the services behind the screens from what the session step left in the members; nearly
// all of them take references, so those members must be filled before this runs. Order also
// matters inside: the home services need the favourite state, and the volume key provider needs
// its channel and inputs. The root object is used just for wiring the Devices gateway.
void MyApp::Members::buildScreens(MyApp& root) {
    {
        // The Devices screens: one gateway over the real services, handed to their pages.
        AppDevicesGateway::Wiring devices = AppDevicesGateway::wire(root, *m_deviceSession, *m_deviceSession, *m_deviceSession, m_clock);
        // The wiring result is a local that owns three objects. Each is moved into a member,
        // otherwise it would be destroyed at the end of this block.
        m_wifiNameReader = std::move(devices.wifi);
        m_devicesGateway = std::move(devices.gateway);
        m_devicesServices = std::move(devices.services);
    }
    {
        // Search and favourites. The root clears both when the player goes, and
        // clears the search and loads the favourites on a new main connection.
        m_favoriteLists = std::make_unique<RepositoryFavoriteLists>(*m_favoriteRepository);
        // The next objects form two chains of references: lists to favourite state, and device
        // library to search state to search provider. Each link must exist before the one that
        // takes it.
        m_favoriteState = std::make_unique<FavoriteState>(*m_favoriteLists);
        m_searchDeviceLibrary = std::make_unique<ApiSearchDeviceLibrary>(*m_apiClients->search);
        // The streaming lanes are the registered services' own searches.
        m_searchState = std::make_unique<SearchState>(*m_searchDeviceLibrary, *m_streamingServices,
                                                      m_searchHistoryRepository.get(), m_clock);
        m_searchProvider = std::make_unique<SearchProvider>(*m_searchState);
        m_searchTabServices = std::make_unique<AppSearchTabServices>(
            *m_searchHistoryRepository, *m_deviceSession, *m_preferences, *m_searchState, *m_searchPlayCommands,
            *m_queueCommands, *m_playCommands, *m_streamingAppCommands, *m_playbackReadinessCommands);
        // Plain pointers are taken once here, so that the lambdas below copy them and do not reach
        // through the members.
        SearchState* search = m_searchState.get();
        FavoriteState* favorites = m_favoriteState.get();
        DeviceSession* session = m_deviceSession.get();
        // Favourites are cleared along with the search, so the lists of the player that went do
        // not stay on show.
        QObject::connect(session, &DeviceSession::deviceDisconnected, search, [search, favorites] {
            search->clearSearch();
            favorites->clearAll();
        });
        // The old search is cleared first, before the check for a current device, so it goes even
        // when there turns out to be no player to load favourites for.
        QObject::connect(session, &DeviceSession::httpMainConnected, search, [search, favorites, session] {
            search->clearSearch();
            const auto device = session->currentDevice();
            if (!device) return;
            const auto identity = session->currentDeviceEndpointIdentity();
            // Both the endpoint identity and its serial may be absent; either case leaves an empty
            // string, which selects the device name below.
            const QString serial = identity && identity->sn() ? *identity->sn() : QString();
            // Favourites are loaded under the serial, or under the device name when the serial is
            // blank: with serial "  " and name "Kitchen" the load is for "Kitchen". Trimming
            // serves the test alone; a serial that is used is passed on as it came. The load is
            // detached because a signal handler cannot wait for a coroutine.
            Async::startDetached(favorites->loadAllFavorites(serial.trimmed().isEmpty() ? device->name : serial),
                                 "favourites after connect");
        });
    }
    m_libraryPageServices = std::make_unique<AppLibraryPageServices>(AppLibraryPageServices::Services{
        *m_deviceSession, *m_preferences, *m_apiClients->library, *m_musicRepository, *m_playCommands, *m_musicProvider, m_clock,
        *m_apiClients->covers, *m_favoriteCommands, *m_playbackReadinessCommands, *m_deviceSession});
    // Cover progress reaches the library pages in two signals: one for a batch that was updated,
    // and the next connection for the end of the sync.
    QObject::connect(m_coverSync.get(), &CoverSyncService::batchUpdated, m_libraryPageServices.get(),
                     &LibraryPageServices::coverBatchSynced);
    QObject::connect(m_coverSync.get(), &CoverSyncService::syncCompleted, m_libraryPageServices.get(),
                     &LibraryPageServices::coverSyncFinished);
    m_songBatchServices = std::make_unique<AppSongBatchServices>(AppSongBatchServices::Services{
        *m_api, *m_musicRepository, *m_apiClients->libraryActions, *m_preferenceStore, *m_playCommands});
    m_storageBrowseServices = std::make_unique<AppStorageBrowseServices>(AppStorageBrowseServices::Services{
        *m_deviceSession, *m_apiClients->folders, *m_playCommands, *m_libraryEditCommands, *m_musicProvider,
        *m_apiClients->storage, *m_apiClients->streamingApps, *m_queueCommands});
    m_playlistServices = std::make_unique<AppPlaylistServices>(AppPlaylistServices::Services{
        *m_deviceSession, *m_api, *m_apiClients->collections, *m_commandTransport, *m_libraryEditCommands,
        *m_playCommands, *m_playbackReadinessCommands, *m_queueCommands, *m_favoriteCommands, *m_musicProvider});
    // The recorder backend is a member of its own because the measurement services take it by
    // reference; it has to be built first and stay alive as long as they do.
    m_roomRecorderBackend = std::make_unique<LoadedRoomMeasurementRecorderBackend>();
    m_roomMeasurementServices = std::make_unique<RoomMeasurementServices>(m_clock, *m_roomRecorderBackend);
    m_favoriteHubServices = std::make_unique<AppFavoriteHubServices>(AppFavoriteHubServices::Services{
        *m_deviceSession, *m_api, *m_apiClients->collections, *m_commandTransport, *m_playbackReadinessCommands,
        *m_musicProvider, *m_streamingServices, m_clock});
    m_libraryDetailServices = std::make_unique<AppLibraryDetailServices>(AppLibraryDetailServices::Services{
        *m_deviceSession, *m_preferences, *m_apiClients->collections, *m_apiClients->library, *m_playCommands, *m_queueCommands,
        *m_nowPlayingCommands,
        *m_playbackReadinessCommands, *m_musicProvider, m_clock, *m_favoriteCommands});
    m_scanSourcesServices = std::make_unique<AppScanSourcesServices>(AppScanSourcesServices::Services{
        *m_apiClients->scan, *m_apiClients->folders, *m_libraryScanCommands, *m_playCommands, *m_preferenceStore, m_clock});
    {
        PreferencesUtils* prefs = m_preferences.get();
        PreferencesPlugin* store = m_preferenceStore;
        // The provider gets its storage as two functions, one that reads the stored layout and one
        // that writes it. They capture the preferences pointer, so the preferences must outlive
        // the provider.
        m_homeSectionsProvider = std::make_unique<HomeSectionsProvider>(HomeLayoutListProvider::Storage{
            [prefs] { return prefs->getHomeSectionsConfig(); },
            [this, prefs, store](const QStringList& list) {
                // The write goes through the feedback wrapper, which is given m_tellNotStored to
                // report a failure. That callback is set in buildSession and shows a toast; it is
                // reached through this, so the member is looked up at each save.
                return PreferenceWriteFeedback::reported(prefs->saveHomeSectionsConfig(list), *store,
                                                         QStringLiteral("home sections"), m_tellNotStored);
            }});
        // Shortcuts follow the same pattern as the sections but have their own stored list, so
        // saving one leaves the other alone.
        m_homeShortcutsProvider = std::make_unique<HomeShortcutsProvider>(HomeLayoutListProvider::Storage{
            [prefs] { return prefs->getHomeShortcutsConfig(); },
            [this, prefs, store](const QStringList& list) {
                return PreferenceWriteFeedback::reported(prefs->saveHomeShortcutsConfig(list), *store,
                                                         QStringLiteral("home shortcuts"), m_tellNotStored);
            }});
        // The stored layouts are read once the program runs, after its start-up lines.
        QTimer::singleShot(0, m_homeSectionsProvider.get(), [sections = m_homeSectionsProvider.get(),
                                                             shortcuts = m_homeShortcutsProvider.get()] {
            // Both providers are read in one turn of the event loop, sections first. The timer's
            // context is the sections provider, so the call is dropped if that object is gone
            // before the loop turns.
            sections->initialize();
            shortcuts->initialize();
        });
    }
    {
        PreferencesUtils* prefs = m_preferences.get();
        // Unlike the two layouts above, the save here is not wrapped in the feedback helper. The
        // last function supplies the text for a failed write instead: it reads the store's latest
        // failure and the catalogue when called, so the text follows the language in use at that
        // moment.
        m_quickAppsProvider = std::make_unique<QuickAppsProvider>(QuickAppsProvider::Services{
            [apps = m_discoverAppSource.get()] { return fetchQuickApps(apps); },
            [prefs] { return prefs->getHomeQuickAppsSelection(); },
            [prefs](const QStringList& list) { return prefs->saveHomeQuickAppsSelection(list); },
            std::make_shared<StreamingQuickAppNaming>(m_streamingServices.get()),
            [this] { return PreferenceWriteFeedback::textOf(m_preferenceStore->lastWriteFailure(), S(m_catalogue->catalogue())); }});
        // The player's apps are read again for each player that becomes ready.
        QObject::connect(m_deviceSession.get(), &DeviceSession::changed, m_quickAppsProvider.get(),
                         [session = m_deviceSession.get(), quickApps = m_quickAppsProvider.get()] {
                             // The key is worked out anew on each session change, so the same
                             // player may be announced several times with an equal key, and an
                             // empty key says that no player is ready.
                             quickApps->setActiveDevice(quickAppsDeviceKey(*session));
                         });
        // Deferred to the event loop like the layouts above; the provider is its own context, so
        // nothing runs once it is destroyed.
        QTimer::singleShot(0, m_quickAppsProvider.get(), [quickApps = m_quickAppsProvider.get()] { quickApps->initialize(); });
    }
    // This comes after the search and favourites block because it dereferences the favourite state
    // made there.
    m_homeScreenServices = std::make_unique<AppHomeScreenServices>(AppHomeScreenServices::Services{
        *m_deviceSession, *m_deviceSettingsProvider, *m_musicHomeSummaryRepository, *m_playbackReadinessCommands,
        *m_preferences, *m_musicProvider, m_clock, *m_api, *m_favoriteState, *m_playerDisplayCommands});
    // The volume keys reach the player through the key bridge while the window is active.
    m_hardwareVolumeChannel = std::make_unique<MethodChannel>(QString::fromLatin1(HardwareVolumeProvider::kChannel));
    // The bridge sits behind the channel and works in both directions: calls on the channel go to
    // its handle method, and its platformCall signal brings platform calls back to the provider.
    m_hardwareVolumeBridge = std::make_unique<QtHardwareVolumeKeyBridge>();
    // The handler is set before the provider is built on the channel, so a call made from the
    // provider's constructor on would already find it. The bridge's answer is returned to the
    // caller.
    m_hardwareVolumeChannel->setHandler([bridge = m_hardwareVolumeBridge.get()](const QString& method, const QVariant& args) {
        return bridge->handle(method, args);
    });
    // The inputs join the session and the device audio for the provider, which takes them by
    // reference and so is built after them.
    m_hardwareVolumeInputs = std::make_unique<AppHardwareVolumeInputs>(*m_deviceSession, *m_deviceAudio);
    m_hardwareVolumeProvider =
        std::make_unique<HardwareVolumeProvider>(*m_hardwareVolumeInputs, *m_hardwareVolumeChannel, m_clock);
    {
        HardwareVolumeProvider* keys = m_hardwareVolumeProvider.get();
        // This is the way back: what the bridge reports from the platform is handled by the
        // provider.
        QObject::connect(m_hardwareVolumeBridge.get(), &QtHardwareVolumeKeyBridge::platformCall, keys,
                         &HardwareVolumeProvider::handlePlatformCall);
        QObject::connect(keys, &HardwareVolumeProvider::loadingFeedbackRequested, m_toasts.get(),
                         [toasts = m_toasts.get(), catalogue = m_catalogue.get()] {
                             // Feedback is shown just while the application is active; in any
                             // other state the request is dropped, not kept for later. The toast
                             // stays for 1000 ms, and its text is looked up per request, in the
                             // current language.
                             if (QGuiApplication::applicationState() == Qt::ApplicationActive)
                                 toasts->show(catalogue->message(QStringLiteral("deviceVolumeLoading")), 1000);
                         });
        // qGuiApp is null when no GUI application object exists; the provider then gets no state
        // changes from here.
        if (qGuiApp)
            QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, keys, [keys](Qt::ApplicationState state) {
                // Only hidden and suspended count as not resumed. An inactive window, one that is
                // visible but has lost the focus, still passes true. The signal reports changes,
                // so the state at start is not sent from here.
                keys->setAppResumed(state != Qt::ApplicationHidden && state != Qt::ApplicationSuspended);
            });
    }
}
