// Construction, step 10, first part: the device session, device settings, the
// command families, the app-wide providers, the playback state and the poll.
#include <QPointer>
#include "my_app_members.h"
#include "data/services/ble/dac_setup_lan.h"
#include "platform/bluetooth_le_plugin.h"
#include "platform/loaded_ble_central.h"
#include "presentation/screens/dac_setup/app_dac_setup_hand_over.h"
#include "presentation/screens/dac_setup/dac_setup_services.h"
#include "features/remote_screen/data/realtime_session_control.h"
#include "data/services/device_api/device_api_clients.h"
#include "data/services/device_api/api_service.h"
#include "providers/device_settings_provider.h"
#include "providers/device_audio_provider.h"
#include "providers/device_output_switches_provider.h"
#include "providers/pcm_upsampling_provider.h"
#include "providers/split_screen_input_provider.h"
#include "providers/sound_processing_provider.h"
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
#include "data/repositories/music_repository.h"
#include "data/services/commands/player_display_commands.h"
#include "data/services/commands/remote_key_commands.h"
#include "data/services/commands/streaming_app_commands.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "data/services/realtime/realtime_message_router.h"
#include "data/services/preferences/streaming_service_settings.h"
#include "data/services/realtime/web_socket_service.h"
#include "generated/l10n/qml_catalogue.h"
#include "app_localizations.h"
#include "providers/preference_write_feedback.h"
#include "data/services/session/foreground_device_poll.h"
#include "presentation/l10n/locale_ui_text_gate.h"
#include "presentation/app/music_provider_poll_sink.h"
#include "data/services/session/mdns_foreground_poll_session.h"
#include "presentation/app/remote_input_controller.h"
#include "features/remote_screen/data/loaded_peer_connection_factory.h"
#include "features/remote_screen/data/remote_webrtc_service.h"
#include "features/remote_screen/data/web_socket_signaling_link.h"
#include "features/remote_screen/providers/remote_control_provider.h"
#include "platform/plugin_registry.h"
#include "platform/web_rtc_plugin.h"
#include "data/services/dac/dac_undok_discovery_service.h"
#include "platform/service_discovery_plugin.h"
#include "platform/connectivity_plugin.h"
#include "providers/now_playing_visual_provider.h"
#include "presentation/widgets/artwork_image_provider.h"
#include "data/services/session/device_session.h"
#include "providers/mdns_device_provider.h"
#include "platform/preferences_plugin.h"
#include "providers/app_orientation_mode.h"
#include "providers/privacy_consent_service.h"
#include "providers/theme_provider.h"
#include "providers/toast_utils.h"
#include "providers/music_provider.h"
#include "providers/update_download_provider.h"
#include "providers/volume_slider_settings_provider.h"
#include "data/services/dac/dac_net_remote_client.h"
#include "providers/dac_device_provider.h"
#include "providers/dac_inputs_provider.h"
#include "providers/dac_notify_session.h"
#include "providers/dac_playback_provider.h"
#include "providers/dac_volume_provider.h"
#include <QDir>
#include <QRegularExpression>
#include "core/log/log_categories.h"
#include "data/database/database_helper.h"
#include "presentation/widgets/device_now_playing_artwork_source.h"
#include "providers/off_thread_artwork_processing.h"
#include "presentation/app/remote_input_api_requests.h"

namespace {
// A notice about the library file itself: two sentences, read at start while the window settles.
constexpr qint64 kFileNoticeToastMs = 8'000;

// The DAC's NetRemote access PIN: a setting, four digits, the factory default unless changed.
QString dacNetRemotePinSetting(PreferencesPlugin& store) {
    // A setting that was never stored reads as an empty string, which fails the match below and so
    // leads to the default.
    const QString pin = store.value(QStringLiteral("dac_net_remote_pin")).toString().trimmed();
    // The pattern is static, so it is compiled on the first call and kept. The anchors make it
    // match the whole text, not four digits inside a longer one.
    static const QRegularExpression fourDigits(QStringLiteral("^\\d{4}$"));
    // " 0012 " gives "0012", with its leading zeros because the PIN stays text; "123" and "12a4"
    // both give the default.
    return fourDigits.match(pin).hasMatch() ? pin : DacNetRemoteClient::kDefaultPin;
}
}  // namespace


namespace {
// The frame holds its own guard, so a session gone before the call answers false.
QCoro::Task<bool> ensureRealtimeIfStanding(QPointer<DeviceSession> session, QString reason) {
    // A QPointer turns null when its object is destroyed, and the coroutine has its own copy, so
    // the test does not depend on the caller's variables still being there.
    if (!session) co_return false;
    // The reason belongs to this coroutine's frame, so it can be moved on without a copy.
    co_return co_await session->ensureRealtimeSession(std::move(reason));
}
}  // namespace

// Builds the session and what stands on it, in dependency order: most constructors take references
// to members made a few lines earlier, so moving a line up can dereference an empty pointer. The
// API, its clients, the WebSocket, the scanner, the preferences, the database and the music
// repository must exist beforehand. Signal order counts too: Qt calls direct connections in the
// order they were made, so the handlers connected here run before those that later steps add to
// the same signal.
void MyApp::Members::buildSession(PluginRegistry& registry, const LocaleProvider::Locale& desktopLocale,
                                    LocalAddressLookup localAddress) {
    // An injected lookup (a loopback player counts as on the LAN) also tells
    // where ICE gathers: the ICE library leaves loopback out by itself.
    QStringList iceAddresses;
    // The lookup has to be asked here, before it is moved into the session's network settings
    // below. Without a lookup, or when it has no answer for loopback, the list stays empty; it is
    // used at the end, for the peer connection factory.
    if (localAddress)
        if (const auto address = localAddress(QStringLiteral("127.0.0.1"))) iceAddresses << *address;
    DeviceSession::Network sessionNetwork;
    sessionNetwork.localAddress = std::move(localAddress);
    // The router comes first because the session takes it by reference.
    m_realtimeRouter = std::make_unique<RealtimeMessageRouter>(m_clock);
    m_deviceSession = std::make_unique<DeviceSession>(*m_api, *m_webSocket, *m_realtimeRouter, *m_scanner, *m_preferences,
                                                      m_clock, registry.find<ConnectivityPlugin>(), sessionNetwork);
    // One on-demand realtime link for every frame sent while the link is down.
    // A lingering release may outlive the root: each call asks whether the session still stands.
    const auto realtimeLinkOnDemand = [session = QPointer<DeviceSession>(m_deviceSession.get())] {
        // Each call of this factory makes a new set of three functions: whether a realtime session
        // is wanted, how to bring it up, and how to release it. The settings provider and the
        // command transport get a set each, all acting on the same session through guarded
        // pointers.
        return RealtimeLinkOnDemand{
            [session] { return session && session->isRealtimeSessionRequested(); },
            [session](QString reason) { return ensureRealtimeIfStanding(session, std::move(reason)); },
            [session](const QString& reason) {
                // With the session gone there is nothing to release, so the call does nothing; in
                // the same case the first function answers false.
                if (session) session->releaseRealtimeSession(reason);
            }};
    };
    {
        // Device settings: the one owner of the current player's settings record; its audio
        // follows the binding from the first player the session makes current.
        m_deviceSettingsProvider = std::make_unique<DeviceSettingsProvider>(
            DeviceSettingsProvider::Services{*m_apiClients->deviceSettings, *m_api, *m_webSocket, m_clock});
        // The main connection counts as up when the player is healthy and no connect is running.
        // The checker is set before followSession below, so it is in place when the provider
        // starts to follow the session.
        m_deviceSettingsProvider->setHttpMainConnectionChecker(
            [session = m_deviceSession.get()] { return session->isCurrentDeviceHealthy() && !session->isConnecting(); });
        m_deviceSettingsProvider->setRealtimeLinkOnDemand(realtimeLinkOnDemand());
        // The audio provider is built before followSession is called, otherwise it would miss a
        // player that the session already has current.
        m_deviceAudio = std::make_unique<DeviceAudioProvider>(
            DeviceAudioProvider::Services{*m_deviceSettingsProvider, *m_webSocket, m_clock});
        m_deviceSettingsProvider->followSession(*m_deviceSession);
        // A name given on the player itself names it everywhere once its settings are read:
        // its card, its menu and the saved list, not only the settings page.
        QObject::connect(m_deviceSettingsProvider.get(), &DeviceSettingsProvider::changed, m_deviceSession.get(),
                         [settings = m_deviceSettingsProvider.get(), session = m_deviceSession.get()] {
                             // When the settings hold no reported name for the current device the
                             // optional is empty, and the session keeps the name it has.
                             if (const auto name = settings->reportedNameOf(session->currentDeviceValue()))
                                 session->updateCurrentDeviceName(*name);
                         });
        // These three providers are views on the one settings provider and get no connection of
        // their own, so they must not outlive it.
        m_deviceOutputSwitches = std::make_unique<DeviceOutputSwitchesProvider>(*m_deviceSettingsProvider);
        m_pcmUpsampling = std::make_unique<PcmUpsamplingProvider>(*m_deviceSettingsProvider);
        m_splitScreenInput = std::make_unique<SplitScreenInputProvider>(*m_deviceSettingsProvider);
    }
    // Sound processing: read when a player's connection comes up, forgotten when it goes.
    m_soundProcessingProvider = std::make_unique<SoundProcessingProvider>(*m_apiClients->soundProcessing, m_clock);
    m_soundProcessingProvider->followSession(*m_deviceSession);
    // The session fills three separate parameters of this provider, as it does in several
    // constructors here: one object playing several roles.
    m_mdnsDeviceProvider =
        std::make_unique<MdnsDeviceProvider>(*m_deviceSession, *m_deviceSession, *m_deviceSession, m_clock);
    // The transport is the common path of the command families below. Each of them takes it by
    // reference, so it is built before them and must outlive them.
    m_commandTransport = std::make_unique<DeviceCommandTransport>(*m_deviceSession, *m_deviceSession, *m_realtimeRouter,
                                                                  *m_apiClients, *m_webSocket, m_clock);
    // This is a second set from the factory, so commands sent while the link is down can ask for
    // the same realtime session as the settings do.
    m_commandTransport->setRealtimeLinkOnDemand(realtimeLinkOnDemand());
    // The next families build on each other: now playing needs the queue, playback control needs
    // the queue, now playing and play commands, and readiness needs all four. Their order cannot
    // be changed freely.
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
    // A finished scan is a new library: what was kept of the old one is asked again.
    QObject::connect(m_libraryScanCommands.get(), &LibraryScanCommands::scanProgress, m_musicRepository.get(),
                     [repository = m_musicRepository.get()](const QString&, int percent) {
                         // Reports below 100 are ignored: 99 leaves the repository as it is, 100
                         // tells it that the library has changed. Each further report of 100 or
                         // more tells it again.
                         if (percent >= 100) repository->libraryChanged();
                     });
    // A disconnect is treated like a changed library, so content kept for one player is not taken
    // for that of the next.
    QObject::connect(m_deviceSession.get(), &DeviceSession::deviceDisconnected, m_musicRepository.get(),
                     &MusicRepository::libraryChanged);
    m_remoteKeyCommands = std::make_unique<RemoteKeyCommands>(*m_commandTransport);
    // Display commands also use the remote keys, so the key commands are built just before them.
    m_playerDisplayCommands = std::make_unique<PlayerDisplayCommands>(*m_commandTransport, *m_remoteKeyCommands);
    m_streamingAppCommands = std::make_unique<StreamingAppCommands>(*m_commandTransport);
    m_streamingServiceSettings = std::make_unique<StreamingServiceSettings>(*m_preferenceStore);
    // The registry starts out empty, and registerStreamingServices fills it before anything asks
    // for its hooks.
    m_streamingServices = std::make_unique<StreamingServiceRegistry>();
    registerStreamingServices();
    // The hook set is asked for after the services are registered. Four objects get it: the
    // transport, the playback client, and further down the music provider and the foreground poll,
    // so that they apply the same service rules.
    m_commandTransport->setPlaybackHooks(m_streamingServices->playbackHookSet());
    m_apiClients->playback->setPlaybackHooks(m_streamingServices->playbackHookSet());
    // A setting a control could not store is told once, as a toast in the user's language.
    m_tellNotStored = [this](PreferencesPlugin::WriteFailure failure) {
        // The providers below receive this callback while the toasts, and for the first of them
        // the catalogue too, are still unset. The test drops a failure reported that early; later
        // calls find both and use the language of that moment.
        if (m_toasts && m_catalogue) m_toasts->show(PreferenceWriteFeedback::textOf(failure, S(m_catalogue->catalogue())));
    };
    // This is a short name for the member, not a copy. The member has to stay because buildScreens
    // uses it later for the home layouts.
    const PreferenceWriteFeedback::Tell& tellNotStored = m_tellNotStored;
    // The locale provider comes first: the catalogue and the text gate of the toasts are both
    // built on it.
    m_localeProvider = std::make_unique<LocaleProvider>(m_preferenceStore, desktopLocale, tellNotStored);
    m_catalogue = std::make_unique<QmlCatalogue>(*m_localeProvider);
    m_themeProvider = std::make_unique<ThemeProvider>(*m_preferenceStore, tellNotStored);
    m_toasts = std::make_unique<ToastUtils>(m_clock);
    // The toasts take ownership of the gate, while the gate refers to the locale provider, which
    // therefore must outlive the toasts.
    m_toasts->setTextGate(std::make_unique<LocaleUiTextGate>(*m_localeProvider));
    // A library file set aside or refused is told in the user's language, long enough to be read.
    m_database->setTell([this](DatabaseHelper::FileNotice notice, const QString& path) {
        // The strings are taken from the catalogue when the notice arrives, so a language changed
        // since start is respected.
        const S s(m_catalogue->catalogue());
        // Only the refused notice names the file. Its path is shown in the platform's form: on
        // Windows "C:/Music/a.db" is shown with backslashes.
        const QString text = notice == DatabaseHelper::FileNotice::setAside
                                 ? s.libraryFileSetAside()
                                 : s.libraryFileRefused(QDir::toNativeSeparators(path));
        // The same text goes to the log. Without noquote Qt would put it in quotation marks and
        // double the backslashes of a Windows path.
        qCWarning(lcApp).noquote() << "[MyApp] the user is told:" << text;
        m_toasts->show(text, kFileNoticeToastMs);
    });
    m_volumeSliderSettings = std::make_unique<VolumeSliderSettingsProvider>(*m_preferenceStore, tellNotStored);
    // The empty function just fills the middle parameter, so that the failure callback can be
    // passed after it.
    m_orientationMode = std::make_unique<AppOrientationMode>(*m_preferenceStore, std::function<bool()>(), tellNotStored);
    m_privacyConsent = std::make_unique<PrivacyConsentService>(*m_preferenceStore);
    m_updateDownload = std::make_unique<UpdateDownloadProvider>(*m_preferenceStore);
    m_musicProvider = std::make_unique<MusicProvider>(m_clock);
    // The hooks are set before the WebSocket is connected below, so the first message is already
    // handled with them.
    m_musicProvider->setPlaybackHooks(m_streamingServices->playbackHookSet());
    connectStreamingPlayback();
    // The provider hears the WebSocket's messages directly here. Seek progress and realtime
    // progress come to it by other signals, which buildRoot connects.
    QObject::connect(m_webSocket.get(), &WebSocketService::messageReceived, m_musicProvider.get(),
                     &MusicProvider::handleRealtimeMessage);
    // The PIN is read from the store once, while the client is being built; a setting changed
    // afterwards is not picked up by this line.
    m_dacNetRemoteClient = std::make_unique<DacNetRemoteClient>(*m_deviceNetwork, m_clock,
                                                                dacNetRemotePinSetting(*m_preferenceStore));
    // The state store is a light object over the preferences and is given away here. The set-up
    // flow further down makes its own, and both work on the same preference store.
    m_dacDeviceProvider = std::make_unique<DacDeviceProvider>(DacDeviceStateStore(*m_preferenceStore),
                                                              *m_dacNetRemoteClient, m_clock);
    // The DAC providers form a chain: the notify session needs the device, the inputs need the
    // notify session, and playback needs volume and inputs as well. Build them in this order.
    m_dacNotifySession = std::make_unique<DacNotifySession>(*m_dacDeviceProvider);
    m_dacVolumeProvider = std::make_unique<DacVolumeProvider>(*m_dacDeviceProvider);
    m_dacInputsProvider = std::make_unique<DacInputsProvider>(*m_dacDeviceProvider, *m_dacNotifySession);
    m_dacPlaybackProvider = std::make_unique<DacPlaybackProvider>(*m_dacDeviceProvider, *m_dacNotifySession,
                                                                  *m_dacVolumeProvider, *m_dacInputsProvider);
    DiscoveryEnvironment undokEnvironment{m_clock};
    // The plug-in is put into the environment before the first discovery service is made from it;
    // the set-up discovery below uses the same environment.
    undokEnvironment.serviceDiscovery = registry.find<ServiceDiscoveryPlugin>();
    // The lambda owns its discovery service, which so lives as long as the callback. It is a
    // shared pointer because a lambda holding a unique pointer could not be copied, as
    // std::function requires.
    m_dacDeviceProvider->setUndokDiscovery(
        [undok = std::make_shared<DacUndokDiscoveryService>(undokEnvironment)] { return undok->discover(); });
    m_bleCentral = std::make_unique<LoadedBleCentral>([plugin = registry.find<BluetoothLePlugin>()] {
        // The plug-in is looked up now, but a central is created when this function is called.
        // Without the plug-in it returns null.
        return plugin ? plugin->createCentral() : nullptr;
    });
    // Set-up has a discovery service of its own, since the one above belongs to the callback and
    // cannot be reached from here. The ready service and the registrar share this one.
    m_dacSetupDiscovery = std::make_unique<DacUndokDiscoveryService>(undokEnvironment);
    m_dacSetupStore = std::make_unique<DacDeviceStateStore>(*m_preferenceStore);
    m_dacSetupReady = std::make_unique<DacWifiFsapiReadyService>(*m_dacNetRemoteClient, *m_dacSetupDiscovery, m_clock);
    m_dacSetupRegistrar =
        std::make_unique<DacSetupDeviceRegistrar>(*m_dacSetupStore, *m_dacSetupDiscovery, *m_bleCentral, m_clock);
    // The hand-over joins the two set-up services with the running DAC provider and the session,
    // so it comes after all of them. The set-up services then refer to it and to the Bluetooth
    // central.
    m_dacSetupHandOver = std::make_unique<AppDacSetupHandOver>(*m_dacSetupReady, *m_dacSetupRegistrar,
                                                               *m_dacDeviceProvider, *m_deviceSession,
                                                               *m_deviceSession);
    m_dacSetupServices = std::make_unique<DacSetupServices>(*m_bleCentral, *m_dacSetupHandOver);
    m_foregroundPollSession = std::make_unique<MdnsForegroundPollSession>(*m_deviceSession, *m_api, *m_apiClients->nowPlaying);
    // The DAC counts as active while it is still connecting, not just once it is connected, so the
    // poll session can tell from the first moment of a DAC connect.
    m_foregroundPollSession->setDacSessionActive(
        [dac = m_dacDeviceProvider.get()] { return dac->isConnected() || dac->isConnecting(); });
    m_foregroundPoll = std::make_unique<ForegroundDevicePoll>(*m_foregroundPollSession, m_clock);
    m_musicPollSink = std::make_unique<MusicProviderPollSink>(*m_musicProvider);
    // The sink leads the poll's results to the music provider. The poll gets a plain pointer, and
    // the member keeps the sink alive. It is set before the session signals that start polling are
    // connected below.
    m_foregroundPoll->setSink(m_musicPollSink.get());
    m_foregroundPoll->setPlaybackHooks(m_streamingServices->playbackHookSet());
    // Artwork for now playing is loaded through the API's own network object, with a loader made
    // for the device artwork member.
    m_nowPlayingArtwork = std::make_unique<DeviceNowPlayingArtworkSource>(
        ArtworkImageProvider::loaderFor(*m_deviceArtwork, m_api->network()), *m_musicRepository, *m_api);
    m_artworkProcessing = std::make_unique<OffThreadArtworkProcessing>();
    // The source and the processing are passed by reference, so both are built before the visual
    // provider and have to outlive it.
    m_nowPlayingVisual = std::make_unique<NowPlayingVisualProvider>(*m_musicProvider, m_clock, *m_nowPlayingArtwork,
                                                                    *m_artworkProcessing);
    m_remoteInputRequests = std::make_unique<RemoteInputApiRequests>(*m_apiClients->remoteInput);
    // Remote input is given the foreground poll and its session, so it can be built only after the
    // polling block.
    m_remoteInput = std::make_unique<RemoteInputController>(*m_foregroundPoll, *m_foregroundPollSession, *m_remoteInputRequests,
                                                            *m_preferenceStore, m_clock);
    // The signal is connected straight to the method, so its first argument becomes the reason for
    // polling.
    QObject::connect(m_deviceSession.get(), &DeviceSession::httpMainConnected, m_foregroundPoll.get(),
                     &ForegroundDevicePoll::startCurrentPlayingHttpPolling);
    // A lambda is needed here to give the stop a fixed reason in place of anything the signal
    // carries.
    QObject::connect(m_deviceSession.get(), &DeviceSession::deviceDisconnected, m_foregroundPoll.get(),
                     [poll = m_foregroundPoll.get()] { poll->stopCurrentPlayingHttpPolling(QStringLiteral("device_disconnected")); });
    // The dialog belongs to the player that has just gone, so a disconnect closes it.
    QObject::connect(m_deviceSession.get(), &DeviceSession::deviceDisconnected, m_remoteInput.get(),
                     &RemoteInputController::dismissRemoteInputDialog);
    // The player's screen: signalling on the same WebSocket, video over webrtcbin,
    // whose library the WebRTC plug-in loads when the first session starts.
    m_peerConnectionFactory =
        std::make_unique<LoadedPeerConnectionFactory>(registry.find<WebRtcPlugin>(), m_clock, iceAddresses);
    // The link is shared: the WebRTC service signals through it, and the remote control provider
    // below refers to it as well. It must outlive both.
    m_remoteSignalingLink = std::make_unique<WebSocketSignalingLink>(*m_webSocket);
    m_remoteWebRtc = std::make_unique<RemoteWebRTCService>(*m_remoteSignalingLink, *m_peerConnectionFactory, m_clock);
    m_remoteControl = std::make_unique<RemoteControlProvider>(*m_remoteWebRtc, *m_remoteSignalingLink, m_clock);
    // The preference store and the realtime control are given by setters after construction, so
    // both calls belong to making the provider ready for use.
    m_remoteControl->setPreferenceStore(m_preferenceStore);
    // Remote control holds the player's realtime session only while its page is open.
    m_realtimeSessionControl = std::make_unique<DeviceRealtimeSessionControl>(*m_deviceSession, *m_webSocket);
    // A plain pointer is passed and the member stays the owner, so the control must live as long
    // as the provider may call it.
    m_remoteControl->setRealtimeSessionControl(m_realtimeSessionControl.get());
}
