/*
 * Puts the app's object graph together in a fixed sequence, lends out references to its parts and
 * takes it down again. The constructor allocates the member struct, runs the build steps in order
 * and only then publishes itself through g_currentRoot, which current() and the header's QML
 * helpers read. The accessors just dereference members, so what they return is valid no longer
 * than the root. The destructor first withdraws that pointer, then stops sync, polling and the
 * sessions, runs queued events, closes the device client and flushes the log; the members are
 * deleted after its body ends.
 */
#include "my_app.h"
#include "my_app_members.h"
#include <QCoreApplication>
#include "core/async/clock.h"
#include "core/log/diagnostic_log_service.h"
#include "core/log/log_categories.h"
#include "data/services/device_api/api_service.h"
#include "data/services/media_sync/media_sync_manager.h"
#include "data/services/realtime/web_socket_service.h"
#include "data/services/session/device_session.h"
#include "data/services/session/foreground_device_poll.h"
#include "presentation/app/app_root_state.h"
#include "providers/dac_device_provider.h"
#include "providers/dac_inputs_provider.h"
#include "providers/dac_notify_session.h"
#include "providers/dac_playback_provider.h"
#include "providers/dac_volume_provider.h"

namespace {
// Borrowed, not owning: whoever creates the MyApp also deletes it. The constructor sets it in its
// last statement and the destructor clears it in its first, so a half-built or half-ended root is
// not reachable through it.
MyApp* g_currentRoot = nullptr;
}  // namespace

// Delegates with the system clock and leaves `services` at its null default, so this form uses the
// app's own streaming table.
MyApp::MyApp(PluginRegistry& registry, const LocaleProvider::Locale& desktopLocale, LocalAddressLookup localAddress)
    : MyApp(registry, Clock::system(), desktopLocale, std::move(localAddress)) {}

// Both public constructors end up here. The Members object exists before the body runs, but
// members filled by the build steps stay empty until their step has run.
MyApp::MyApp(PluginRegistry& registry, Clock& clock, const LocaleProvider::Locale& desktopLocale,
             LocalAddressLookup localAddress, StreamingServicesBuild services)
    : m(std::make_unique<Members>(clock, services)) {
    // Q_ASSERT_X is active only in builds with Qt assertions on. There it stops a second root
    // before its build steps start, while the first is still published; ending one root and then
    // building another passes, because the destructor resets the pointer to null.
    Q_ASSERT_X(!g_currentRoot, "MyApp", "one root per process at a time");
    // Goes first because later steps draw on what it makes. The address lookup is passed here
    // without std::move since the next step needs it too; moving it here could hand buildSession
    // an empty function.
    m->buildStores(registry, localAddress);
    // Last use of localAddress, so it can be moved; after this line its content is unspecified and
    // no further step may read it.
    m->buildSession(registry, desktopLocale, std::move(localAddress));
    // Dereferences members such as m_deviceSession, m_preferences and m_api without a null check,
    // so it cannot move ahead of the two steps above.
    m->buildPlayer(registry);
    // Gets the root itself, so it can go through the accessors. They work by now for members
    // already built, whereas current() still returns null, so code run from here must use the
    // reference it is given.
    m->buildScreens(*this);
    m->buildRoot();
    // Published last: a QML create() that runs during the build gets null from forQml, with a
    // warning, instead of a member that may not exist yet.
    g_currentRoot = this;
}

// The body only quiets the objects; none of the members is deleted until it returns and `m` is
// destroyed. Calls between members during these steps therefore still reach live objects.
MyApp::~MyApp() {
    // Cleared before anything stops, so code run by the steps below, queued events included, can
    // no longer fetch a member through current().
    g_currentRoot = nullptr;
    // Built in the last step and so disposed first, while the session, the socket and the
    // providers have not been shut down yet.
    m->m_rootState->dispose();
    // An empty gate replaces the one set earlier, so the socket no longer consults it while the
    // objects behind it are being shut down.
    m->m_webSocket->setReconnectGate({});
    // Work that could still call across members stops before any of them goes.
    m->m_mediaSync->stopAllSync();
    // Comes before the session is disposed and the device client closed, so the poll does not go
    // on asking for playback state during those steps. The string is the reason given for the
    // stop.
    m->m_foregroundPoll->stopCurrentPlayingHttpPolling(QStringLiteral("dispose"));
    // Disposing is not deleting: the player controls and commands keep references to this session,
    // and those remain valid until the members are destroyed.
    m->m_deviceSession->dispose();
    m->m_dacDeviceProvider->dispose();
    // A reply that already arrived resumes its caller through a queued event:
    // let those run now, while the clients they resume are still here.
    QCoreApplication::sendPostedEvents();
    // Whatever the members' teardown cancels from here on ends silently.
    m->m_api->close();
    // Logged ahead of the flush below, so the flush covers this line too.
    qCInfo(lcApp).noquote() << "[MyApp] services ended";
    // The members now go in reverse build order; the log last, after its
    // final flush.
    m->m_diagnosticLog->flush();
}

// A plain read with no lock, so it belongs on the thread that builds and ends the root. Fetch it
// when needed rather than keeping it, since a kept pointer does not turn null when the root ends.
MyApp* MyApp::current() { return g_currentRoot; }

// ---- accessors ------------------------------------------------------------------

Clock& MyApp::clock() const { return m->m_clock; }
// The pattern for the accessors below: no null check, so calling one before its build step has run
// dereferences an empty pointer. They are const yet return a mutable reference, because constness
// of the root does not extend to the objects its members point to.
PreferencesPlugin& MyApp::preferenceStore() const { return *m->m_preferenceStore; }
PackageInfoPlugin& MyApp::packageInfo() const { return *m->m_packageInfo; }
DiagnosticLogService& MyApp::diagnosticLog() const { return *m->m_diagnosticLog; }
DatabaseHelper& MyApp::database() const { return *m->m_database; }
PreferencesUtils& MyApp::preferences() const { return *m->m_preferences; }
// Not the manager that device traffic uses: that one belongs to the API client and is reached
// through api().network(), as the cover artwork loader does.
QNetworkAccessManager& MyApp::webNetwork() const { return *m->m_webNetwork; }
ApiService& MyApp::api() const { return *m->m_api; }
DeviceApiClients& MyApp::apiClients() const { return *m->m_apiClients; }
WebSocketService& MyApp::webSocket() const { return *m->m_webSocket; }
DualMdnsScanner& MyApp::scanner() const { return *m->m_scanner; }
DeviceSession& MyApp::deviceSession() const { return *m->m_deviceSession; }
// The same object as deviceSession(), narrowed to an interface. This conversion needs the complete
// DeviceSession type, hence its include above; accessors that merely dereference get by with the
// forward declarations in the header.
CurrentDeviceCommands& MyApp::currentDeviceCommands() const { return *m->m_deviceSession; }
// A second view of that one session, so a change made through the commands interface concerns the
// same player that is read here.
CurrentDeviceSource& MyApp::currentDeviceSource() const { return *m->m_deviceSession; }
MdnsDeviceProvider& MyApp::mdnsDeviceProvider() const { return *m->m_mdnsDeviceProvider; }
DeviceSettingsProvider& MyApp::deviceSettingsProvider() const { return *m->m_deviceSettingsProvider; }
DeviceAudioProvider& MyApp::deviceAudioProvider() const { return *m->m_deviceAudio; }
DeviceOutputSwitchesProvider& MyApp::deviceOutputSwitchesProvider() const { return *m->m_deviceOutputSwitches; }
PcmUpsamplingProvider& MyApp::pcmUpsamplingProvider() const { return *m->m_pcmUpsampling; }
SplitScreenInputProvider& MyApp::splitScreenInputProvider() const { return *m->m_splitScreenInput; }
SoundProcessingProvider& MyApp::soundProcessingProvider() const { return *m->m_soundProcessingProvider; }
DeviceCommandTransport& MyApp::commandTransport() const { return *m->m_commandTransport; }
QueueCommands& MyApp::queueCommands() const { return *m->m_queueCommands; }
NowPlayingCommands& MyApp::nowPlayingCommands() const { return *m->m_nowPlayingCommands; }
PlayCommands& MyApp::playCommands() const { return *m->m_playCommands; }
PlaybackControlCommands& MyApp::playbackControlCommands() const { return *m->m_playbackControlCommands; }
PlaybackReadinessCommands& MyApp::playbackReadinessCommands() const { return *m->m_playbackReadinessCommands; }
LibraryEditCommands& MyApp::libraryEditCommands() const { return *m->m_libraryEditCommands; }
SearchPlayCommands& MyApp::searchPlayCommands() const { return *m->m_searchPlayCommands; }
FavoriteCommands& MyApp::favoriteCommands() const { return *m->m_favoriteCommands; }
LibraryScanCommands& MyApp::libraryScanCommands() const { return *m->m_libraryScanCommands; }
RemoteKeyCommands& MyApp::remoteKeyCommands() const { return *m->m_remoteKeyCommands; }
PlayerDisplayCommands& MyApp::playerDisplayCommands() const { return *m->m_playerDisplayCommands; }
StreamingAppCommands& MyApp::streamingAppCommands() const { return *m->m_streamingAppCommands; }
// Also the way in for streamingServiceForQml(), which looks up a service by type in this registry.
StreamingServiceRegistry& MyApp::streamingServices() const { return *m->m_streamingServices; }
NetworkDiagnosticService& MyApp::networkDiagnostic() const { return *m->m_networkDiagnostic; }
GenreClassificationService& MyApp::genres() const { return *m->m_genres; }
MusicRepository& MyApp::musicRepository() const { return *m->m_musicRepository; }
SearchHistoryRepository& MyApp::searchHistoryRepository() const { return *m->m_searchHistoryRepository; }
SearchRepository& MyApp::searchRepository() const { return *m->m_searchRepository; }
FavoriteRepository& MyApp::favoriteRepository() const { return *m->m_favoriteRepository; }
DeviceVeLinkRepository& MyApp::deviceVeLinkRepository() const { return *m->m_deviceVeLinkRepository; }
MusicHomeSummaryRepository& MyApp::musicHomeSummaryRepository() const { return *m->m_musicHomeSummaryRepository; }
DeviceArtworkService& MyApp::deviceArtwork() const { return *m->m_deviceArtwork; }
SingerPhotoCacheService& MyApp::singerPhotoCache() const { return *m->m_singerPhotoCache; }
AiEncyclopediaMemoryCache& MyApp::encyclopediaCache() const { return *m->m_encyclopediaCache; }
CoverPaletteExtractor& MyApp::coverPalette() const { return *m->m_coverPalette; }
CoverSyncService& MyApp::coverSync() const { return *m->m_coverSync; }
SingerPhotoSyncService& MyApp::singerPhotoSync() const { return *m->m_singerPhotoSync; }
MediaSyncManager& MyApp::mediaSync() const { return *m->m_mediaSync; }
LyricService& MyApp::lyrics() const { return *m->m_lyrics; }
DeviceLyricSource& MyApp::lyricSource() const { return *m->m_lyricSource; }
DeviceAiEncyclopediaSource& MyApp::encyclopediaSource() const { return *m->m_encyclopediaSource; }
MobileSupportCooldownStore& MyApp::supportCooldowns() const { return *m->m_supportCooldowns; }
MobileSupportService& MyApp::support() const { return *m->m_support; }
VersionService& MyApp::versionService() const { return *m->m_versionService; }
AppUpdateService& MyApp::appUpdate() const { return *m->m_appUpdate; }
LocaleProvider& MyApp::localeProvider() const { return *m->m_localeProvider; }
QmlCatalogue& MyApp::catalogue() const { return *m->m_catalogue; }
ThemeProvider& MyApp::themeProvider() const { return *m->m_themeProvider; }
ToastUtils& MyApp::toasts() const { return *m->m_toasts; }
VolumeSliderSettingsProvider& MyApp::volumeSliderSettings() const { return *m->m_volumeSliderSettings; }
AppOrientationMode& MyApp::orientationMode() const { return *m->m_orientationMode; }
PrivacyConsentService& MyApp::privacyConsent() const { return *m->m_privacyConsent; }
UpdateDownloadProvider& MyApp::updateDownload() const { return *m->m_updateDownload; }
MusicProvider& MyApp::musicProvider() const { return *m->m_musicProvider; }
NowPlayingVisualProvider& MyApp::nowPlayingVisual() const { return *m->m_nowPlayingVisual; }
DacNetRemoteClient& MyApp::dacNetRemoteClient() const { return *m->m_dacNetRemoteClient; }
DacDeviceProvider& MyApp::dacDeviceProvider() const { return *m->m_dacDeviceProvider; }
DacNotifySession& MyApp::dacNotifySession() const { return *m->m_dacNotifySession; }
DacVolumeProvider& MyApp::dacVolumeProvider() const { return *m->m_dacVolumeProvider; }
DacInputsProvider& MyApp::dacInputsProvider() const { return *m->m_dacInputsProvider; }
DacPlaybackProvider& MyApp::dacPlaybackProvider() const { return *m->m_dacPlaybackProvider; }
// The destructor stops its polling, yet the object itself lives on until the members go.
ForegroundDevicePoll& MyApp::foregroundPoll() const { return *m->m_foregroundPoll; }
RemoteInputController& MyApp::remoteInput() const { return *m->m_remoteInput; }
RemoteControlProvider& MyApp::remoteControlProvider() const { return *m->m_remoteControl; }
AppNavigator& MyApp::appNavigator() const { return *m->m_appNavigator; }
RootPopupRouteProvider& MyApp::rootPopupRoutes() const { return *m->m_rootPopupRoutes; }
PlayerNavigator& MyApp::playerNavigator() const { return *m->m_playerNavigator; }
ShellServices& MyApp::shellServices() const { return *m->m_shellServices; }
AppVersionSource& MyApp::appVersionSource() const { return *m->m_appVersionSource; }
MobileSupportSource& MyApp::mobileSupportSource() const { return *m->m_mobileSupportSource; }
DiscoverAppSource& MyApp::discoverAppSource() const { return *m->m_discoverAppSource; }
VeLinkBrowserSource& MyApp::veLinkBrowserSource() const { return *m->m_veLinkBrowserSource; }
DacExternalAppLauncher& MyApp::dacExternalAppLauncher() const { return *m->m_dacExternalAppLauncher; }
DevicePlayerTransportCommands& MyApp::playerTransportCommands() const { return *m->m_playerTransportCommands; }
DevicePlayerRemoteCommands& MyApp::playerRemoteCommands() const { return *m->m_playerRemoteCommands; }
DevicePlayQueueSource& MyApp::playQueueSource() const { return *m->m_playQueueSource; }
DeviceCurrentPlayerLink& MyApp::currentPlayerLink() const { return *m->m_currentPlayerLink; }
DevicePlayerVolume& MyApp::playerVolume() const { return *m->m_playerVolume; }
DevicePlayerSongActions& MyApp::playerSongActions() const { return *m->m_playerSongActions; }
DeviceLibrarySongActions& MyApp::librarySongActions() const { return *m->m_librarySongActions; }
DevicePlayerDisplay& MyApp::playerDisplay() const { return *m->m_playerDisplay; }
DeviceCoverArtworkSource& MyApp::coverArtworkSource() const { return *m->m_coverArtworkSource; }
DeviceConnectingStatus& MyApp::deviceConnectingStatus() const { return *m->m_deviceConnectingStatus; }
SystemUiStandIn& MyApp::systemUi() const { return *m->m_systemUi; }
ConnectionDiagnosticSheetHost& MyApp::connectionDiagnosticSheet() const { return *m->m_connectionDiagnosticSheet; }
MultiRoomProvider& MyApp::multiRoomProvider() const { return *m->m_multiRoomProvider; }
// The one accessor that returns a pointer, since the monitor may not be registered: callers have
// to test for null. It is borrowed from the plug-in registry, and its pointer return type does not
// fit forQml() or pieceForQml(), which take accessors returning a reference.
ConnectivityPlugin* MyApp::connectivity() const { return m->m_connectivity; }
DevicesServices& MyApp::devicesServices() const { return *m->m_devicesServices; }
DacSetupServices& MyApp::dacSetupServices() const { return *m->m_dacSetupServices; }
// Still returns a valid object after the destructor has disposed it, up to the deletion of the
// members.
AppRootState& MyApp::rootState() const { return *m->m_rootState; }
SearchState& MyApp::searchState() const { return *m->m_searchState; }
SearchProvider& MyApp::searchProvider() const { return *m->m_searchProvider; }
FavoriteState& MyApp::favoriteState() const { return *m->m_favoriteState; }
SearchTabServices& MyApp::searchTabServices() const { return *m->m_searchTabServices; }
LibraryPageServices& MyApp::libraryPageServices() const { return *m->m_libraryPageServices; }
StorageBrowseServices& MyApp::storageBrowseServices() const { return *m->m_storageBrowseServices; }
PlaylistServices& MyApp::playlistServices() const { return *m->m_playlistServices; }
RoomMeasurementServices& MyApp::roomMeasurementServices() const { return *m->m_roomMeasurementServices; }
FavoriteHubServices& MyApp::favoriteHubServices() const { return *m->m_favoriteHubServices; }
LibraryDetailServices& MyApp::libraryDetailServices() const { return *m->m_libraryDetailServices; }
ScanSourcesServices& MyApp::scanSourcesServices() const { return *m->m_scanSourcesServices; }
SongBatchServices& MyApp::songBatchServices() const { return *m->m_songBatchServices; }
HomeScreenServices& MyApp::homeScreenServices() const { return *m->m_homeScreenServices; }
HardwareVolumeProvider& MyApp::hardwareVolumeProvider() const { return *m->m_hardwareVolumeProvider; }
HomeSectionsProvider& MyApp::homeSectionsProvider() const { return *m->m_homeSectionsProvider; }
QuickAppsProvider& MyApp::quickAppsProvider() const { return *m->m_quickAppsProvider; }
// A new accessor follows the same shape, and its member's place in the Members struct matters:
// members are destroyed in reverse declaration order, so it has to be declared after whatever it
// refers to.
HomeShortcutsProvider& MyApp::homeShortcutsProvider() const { return *m->m_homeShortcutsProvider; }
