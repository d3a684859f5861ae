// Construction: navigation, the player controls' interfaces and multi-room.
#include "my_app_members.h"
#include "data/services/session/device_session.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "data/services/device_api/device_api_clients.h"
#include "platform/plugin_registry.h"
#include "presentation/screens/music/display/device_player_display.h"
#include "presentation/screens/discover/discover_app_source.h"
#include "presentation/screens/discover/ve_link_browser_source.h"
#include "presentation/screens/discover/dac_external_app_launcher.h"
#include "platform/url_scheme_launcher.h"
#include "data/repositories/multi_room_repository.h"
#include "data/services/multiroom/multi_room_service.h"
#include "platform/connectivity_plugin.h"
#include "presentation/widgets/artwork_image_provider.h"
#include "providers/multi_room_provider.h"
#include "presentation/navigation/app_navigator.h"
#include "presentation/navigation/player_navigator.h"
#include "presentation/navigation/root_popup_route_provider.h"
#include "presentation/shell/shell_services.h"
#include "platform/url_launcher_plugin.h"
#include "presentation/widgets/device_connecting_status.h"
#include "platform/system_ui_stand_in.h"
#include "presentation/screens/devices/connection_diagnostic_sheet_host.h"
#include "presentation/screens/music/device_player_song_actions.h"
#include "presentation/widgets/library/device_library_song_actions.h"
#include "presentation/screens/settings/app_version_source.h"
#include "presentation/screens/settings/mobile_support_source.h"
#include "presentation/widgets/app_clock.h"
#include "presentation/widgets/device_cover_artwork_source.h"
#include "presentation/widgets/device_current_player_link.h"
#include "presentation/widgets/device_player_transport_commands.h"
#include "presentation/screens/music/fullscreen/device_player_remote_commands.h"
#include "presentation/screens/music/queue/device_play_queue_source.h"
#include "presentation/widgets/device_player_volume.h"

// Runs after the stores and session steps, whose members it dereferences. The objects made here
// mostly keep references or raw pointers to one another, so statement order counts twice: a member
// used too early is still null, and the declaration order in Members must match for destruction to
// run backwards.
void MyApp::Members::buildPlayer(PluginRegistry& registry) {
    // Comes first because the player navigator below takes a reference to it.
    m_appNavigator = std::make_unique<AppNavigator>(m_clock, m_streamingServices.get());
    m_rootPopupRoutes = std::make_unique<RootPopupRouteProvider>(nullptr);
    m_playerNavigator = std::make_unique<PlayerNavigator>(*m_appNavigator);
    // The launcher is looked up in the registry and passed as a pointer, not owned here, which is
    // one reason the registry has to outlive the root.
    m_shellServices = std::make_unique<ShellServices>(*m_deviceSession, *m_preferences, *m_localeProvider,
                                                      registry.find<UrlLauncherPlugin>());
    // Handed over by setter, and done before m_currentPlayerLink receives the shell services
    // further down.
    m_shellServices->setPrivacyConsent(m_privacyConsent.get());
    // The app's clock, served to the pages QML builds (`AppClock::forPages`).
    m_appClock = std::make_unique<AppClock>(m_clock);
    // The player controls' collaborators, behind the small interfaces their pages pass in.
    m_appVersionSource = std::make_unique<AppVersionSource>(m_versionService.get(), m_updateDownload.get());
    m_mobileSupportSource = std::make_unique<MobileSupportSource>(*m_support, *m_supportCooldowns, *m_deviceSession,
                                                                  *m_deviceSettingsProvider);
    // Filled by position, so the order must match the fields of Services. The session appears
    // twice, first and last, because it fills two of them.
    m_discoverAppSource = std::make_unique<DiscoverAppSource>(DiscoverAppSource::Services{
        m_deviceSession.get(), m_apiClients->streamingApps.get(), m_streamingAppCommands.get(),
        m_deviceSettingsProvider.get(), m_dacDeviceProvider.get(), m_apiClients->folders.get(), m_streamingServices.get(),
        m_deviceSession.get()});
    m_veLinkBrowserSource = std::make_unique<VeLinkBrowserSource>(m_deviceVeLinkRepository.get(), m_deviceSession.get());
    // Must precede the next statement, which takes its raw pointer: with the two swapped, get()
    // would pass null and still compile.
    m_urlSchemeLauncher = std::make_unique<XdgUrlSchemeLauncher>(registry.find<UrlLauncherPlugin>());
    m_dacExternalAppLauncher = std::make_unique<DacExternalAppLauncher>(m_urlSchemeLauncher.get());
    m_playerTransportCommands = std::make_unique<DevicePlayerTransportCommands>(*m_playCommands, *m_playbackControlCommands,
                                                                                *m_nowPlayingCommands);
    m_playerRemoteCommands =
        std::make_unique<DevicePlayerRemoteCommands>(*m_remoteKeyCommands, *m_nowPlayingCommands, *m_deviceSession);
    m_playQueueSource =
        std::make_unique<DevicePlayQueueSource>(*m_queueCommands, *m_deviceSession, *m_preferences, *m_streamingServices);
    m_currentPlayerLink = std::make_unique<DeviceCurrentPlayerLink>(*m_deviceSession, *m_commandTransport, *m_api,
                                                                    *m_nowPlayingCommands, *m_shellServices);
    m_playerVolume = std::make_unique<DevicePlayerVolume>(*m_deviceAudio, *m_deviceSettingsProvider);
    // Built before the library song actions, which take a reference to this object as one of their
    // services.
    m_playerSongActions = std::make_unique<DevicePlayerSongActions>(DevicePlayerSongActions::Services{
        *m_deviceSession, *m_api, *m_favoriteCommands, *m_queueCommands, *m_libraryEditCommands, *m_nowPlayingCommands,
        *m_musicRepository, *m_streamingServices});
    m_librarySongActions = std::make_unique<DeviceLibrarySongActions>(DeviceLibrarySongActions::Services{
        *m_deviceSession, *m_commandTransport, *m_libraryEditCommands, *m_playerSongActions, *m_musicProvider, *m_api});
    m_playerDisplay = std::make_unique<DevicePlayerDisplay>(*m_playerDisplayCommands, *m_commandTransport, *m_deviceSession);
    // The loader fetches through the API client's own network manager, the one for the device,
    // rather than through m_webNetwork.
    m_coverArtworkSource = std::make_unique<DeviceCoverArtworkSource>(
        ArtworkImageProvider::loaderFor(*m_deviceArtwork, m_api->network()), *m_coverPalette);
    // One session serves as two separate arguments here; the repetition is intended by the
    // constructor's signature.
    m_deviceConnectingStatus =
        std::make_unique<DeviceConnectingStatus>(*m_deviceSession, *m_deviceSession, *m_localeProvider);
    m_systemUi = std::make_unique<SystemUiStandIn>(nullptr);
    m_connectionDiagnosticSheet = std::make_unique<ConnectionDiagnosticSheetHost>(nullptr);
    // Service, repository and provider form a chain, each holding the one before, so these three
    // statements cannot be reordered. Service and provider get the same clock, so a clock passed
    // to the root drives both.
    m_multiRoomService = std::make_unique<MultiRoomService>(m_clock);
    m_multiRoomRepository = std::make_unique<MultiRoomRepository>(*m_multiRoomService);
    m_multiRoomProvider = std::make_unique<MultiRoomProvider>(*m_multiRoomRepository, m_clock);
    // Needs both ends to exist, so it follows the provider's construction. From here on the
    // provider tracks the session's current device.
    m_multiRoomProvider->followSession(*m_deviceSession);
    // Kept as a raw pointer because the registry owns the plug-in. It stays null when none is
    // registered, and MyApp::connectivity() passes that null on.
    m_connectivity = registry.find<ConnectivityPlugin>();
}
