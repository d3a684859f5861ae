// Construction, step 11: the root state and its wiring.
#include "my_app_members.h"
#include "data/services/commands/now_playing_commands.h"
#include "data/services/device_api/api_service.h"
#include "data/services/realtime/realtime_message_router.h"
#include "data/services/realtime/web_socket_service.h"
#include "data/services/session/foreground_device_poll.h"
#include "platform/connectivity_plugin.h"
#include "data/services/session/device_session.h"
#include "providers/music_provider.h"
#include "presentation/app/app_root_state.h"
#include "presentation/app/app_root_services.h"

// Builds the root state over services that earlier steps made, then ties it to the rest of the app
// with signals. Session, WebSocket, API and connectivity events flow into the root; the root's own
// requests flow out to the foreground poll and the playback state. The members dereferenced here
// must already exist, so this step comes after the session has been built. Each connection names
// its receiver as context, so Qt drops it when that object is destroyed.
void MyApp::Members::buildRoot() {
    m_rootServices = std::make_unique<AppRootServices>(AppRootServices::Services{
        *m_deviceSession, *m_deviceSession, *m_deviceSession, *m_preferences, *m_privacyConsent, *m_themeProvider, *m_localeProvider,
        *m_volumeSliderSettings, *m_updateDownload, *m_dacDeviceProvider, *m_dacNotifySession, *m_versionService, *m_toasts, *m_catalogue,
        *m_webSocket, m_connectivity});
    // The root state is handed plain pointers, and the one services object fills three of its
    // dependencies, so that object has to be built first.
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
            // A status of zero or below stands for no HTTP answer and becomes an empty optional:
            // 404 is passed on as 404, 0 as nullopt.
            root->handleApiCompatibilityEvent(e.method, e.path, e.statusCode > 0 ? std::optional<int>(e.statusCode) : std::nullopt);
        });
        // Without a connectivity plug-in the pointer is null and the root gets no connectivity
        // signal from here.
        if (m_connectivity)
            QObject::connect(m_connectivity, &ConnectivityPlugin::connectivityChanged, root, &AppRootState::handleConnectivity);
        // The session drives WebSocket reconnection; it waits while a root workflow reconnects.
        m_webSocket->setAutoReconnectEnabled(false);
        // Both conditions must hold: with a realtime session requested but a root reconnect under
        // way, the gate answers false. This is a stored callback, not a Qt connection, so no
        // context object ends it.
        m_webSocket->setReconnectGate([session = m_deviceSession.get(), root] {
            return session->isRealtimeSessionRequested() && !root->isReconnectInProgress();
        });
        // The root's workflows drive the foreground poll.
        ForegroundDevicePoll* poll = m_foregroundPoll.get();
        QObject::connect(root, &AppRootState::foregroundPollStartRequested, poll, [poll, root](const QString& reason) {
            // The resumed flag is refreshed before the start, so the poll begins with the root's
            // present state and not the one from an earlier request.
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
        // The inner lambda takes percent by reference, so it is valid only while this handler is
        // running.
        QObject::connect(m_realtimeRouter.get(), &RealtimeMessageRouter::seekProgress, music, [music](int percent) {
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

}
