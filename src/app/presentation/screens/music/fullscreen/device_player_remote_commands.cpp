/*
 * Forwards every remote-control call to one of three command objects: keys, power actions and the
 * standby timer to the key commands, letting go of the player to the session, and the read of the
 * current track to the now-playing commands. No state is kept between calls, and outcomes reach
 * the awaiting caller unchanged.
 */
#include "presentation/screens/music/fullscreen/device_player_remote_commands.h"
#include "data/services/commands/now_playing_commands.h"
#include "data/services/commands/remote_key_commands.h"
#include "data/services/session/current_device_commands.h"
#include "my_app.h"

// Each call hands back the command's own task: no coroutine frame of ours
// outlives the control that awaits it.
DevicePlayerRemoteCommands::DevicePlayerRemoteCommands(RemoteKeyCommands& keys, NowPlayingCommands& nowPlaying,
                                                       CurrentDeviceCommands& session, QObject* parent)
    : PlayerRemoteCommands(parent), m_keys(keys), m_nowPlaying(nowPlaying), m_session(session) {}

// The QML engine calls this static function to get the singleton, since the constructor needs
// three references that QML cannot supply. The instance comes from MyApp, so QML and the app share
// it.
DevicePlayerRemoteCommands* DevicePlayerRemoteCommands::create(QQmlEngine*, QJSEngine*) {
    return MyApp::forQml(&MyApp::playerRemoteCommands);
}

QCoro::Task<Outcome<>> DevicePlayerRemoteCommands::sendKey(Key key) {
    switch (key) {
    case Key::Up: return m_keys.sendUpKeyViaWebSocket();
    case Key::Down: return m_keys.sendDownKeyViaWebSocket();
    case Key::Left: return m_keys.sendLeftKeyViaWebSocket();
    case Key::Right: return m_keys.sendRightKeyViaWebSocket();
    case Key::Ok: return m_keys.sendOkKeyViaWebSocket();
    case Key::Home: return m_keys.sendHomeKeyViaWebSocket();
    // Back leaves the switch to reach the return below, so every path returns a task; a value
    // outside the enum would be sent as Back too.
    case Key::Back: break;
    }
    return m_keys.sendBackKeyViaWebSocket();
}

QCoro::Task<Outcome<>> DevicePlayerRemoteCommands::screenOff() { return m_keys.screenOffDevice(); }
QCoro::Task<Outcome<>> DevicePlayerRemoteCommands::standby() { return m_keys.standbyDeviceViaHttp(); }
QCoro::Task<Outcome<>> DevicePlayerRemoteCommands::restart() { return m_keys.restartDeviceViaWebSocket(); }

QCoro::Task<std::optional<StandbyTimerStatus>> DevicePlayerRemoteCommands::standbyTimerStatus() {
    return m_keys.getStandbyTimerStatus();
}

QCoro::Task<Outcome<>> DevicePlayerRemoteCommands::setStandbyTimer(std::optional<std::chrono::milliseconds> delay) {
    return m_keys.setStandbyTimer(delay);
}

QCoro::Task<> DevicePlayerRemoteCommands::disconnectDevice() { return m_session.disconnectDevice(); }

QCoro::Task<std::optional<CurrentPlaylistItem>> DevicePlayerRemoteCommands::currentPlayingMusic() {
    return m_nowPlaying.getCurrentPlayingMusic(false);
}
#include "moc_device_player_remote_commands.cpp"
