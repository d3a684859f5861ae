/*
 * Answers the player-link interface by asking the session, the transport, the API service and the
 * shell at the moment of each call, so no copy here can go stale. Changes travel the other way: a
 * session notice becomes changed(), and the shell's readiness signal is passed on under the same
 * name.
 */
#include "presentation/widgets/device_current_player_link.h"
#include "data/services/commands/device_command_transport.h"
#include "data/services/commands/now_playing_commands.h"
#include "data/services/device_api/api_service.h"
#include "my_app.h"
#include "presentation/shell/shell_services.h"
#include "data/services/session/current_device_source.h"

DeviceCurrentPlayerLink::DeviceCurrentPlayerLink(CurrentDeviceSource& session, DeviceCommandTransport& transport,
                                                 ApiService& api, NowPlayingCommands& nowPlaying, ShellServices& shell,
                                                 QObject* parent)
    : CurrentPlayerLink(parent), m_session(session), m_transport(transport), m_api(api), m_nowPlaying(nowPlaying),
      m_shell(shell) {
    // The signal carries no detail, so a listener has to read again whichever values it uses.
    m_session.observeCurrentDevice(this, [this] { emit changed(); });
    connect(&m_shell, &ShellServices::deviceReadyChanged, this, &CurrentPlayerLink::deviceReadyChanged);
}

DeviceCurrentPlayerLink* DeviceCurrentPlayerLink::create(QQmlEngine*, QJSEngine*) {
    return MyApp::forQml(&MyApp::currentPlayerLink);
}

bool DeviceCurrentPlayerLink::isPrimaryControlAvailable() const { return m_transport.isPrimaryControlAvailable(); }
bool DeviceCurrentPlayerLink::isWebSocketConnected() const { return m_transport.isWebSocketConnected(); }
bool DeviceCurrentPlayerLink::isDeviceReady() const { return m_shell.deviceReady(); }
QString DeviceCurrentPlayerLink::deviceBaseUrl() const { return m_api.baseUrl(); }

std::optional<NowPlayingSnapshot> DeviceCurrentPlayerLink::nowPlayingSnapshot() const {
    return m_transport.nowPlayingV2Snapshot();
}

bool DeviceCurrentPlayerLink::supportsNowPlayingV2() const {
    // A device whose capabilities are not known yet counts as not supporting the read, so the
    // result can turn true later.
    const auto caps = m_session.currentDeviceValue().capabilities;
    return caps && caps->supportsHttpNowPlayingV2();
}

// The read carries the transport's own time-out.
QCoro::Task<std::optional<NowPlayingSnapshot>> DeviceCurrentPlayerLink::readNowPlayingV2() {
    // Hands back the command's own task without awaiting it, so this object has no coroutine frame
    // that touches its members later.
    return m_nowPlaying.getNowPlayingV2();
}
#include "moc_device_current_player_link.cpp"
