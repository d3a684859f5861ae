/*
 * Sends each player action to the command family that carries it out: starting a song to the play
 * commands, pausing, skipping and the play mode to the control commands, seeking to the
 * now-playing commands. It keeps no playback state and leaves the arguments as they are, so a
 * failure reaches the caller in the Outcome just as the command reported it.
 */
#include "presentation/widgets/device_player_transport_commands.h"
#include "data/services/commands/now_playing_commands.h"
#include "data/services/commands/play_commands.h"
#include "data/services/commands/playback_control_commands.h"
#include "my_app.h"

// Each call hands back the command's own task: no coroutine frame of ours
// outlives the control that awaits it.
DevicePlayerTransportCommands::DevicePlayerTransportCommands(PlayCommands& play, PlaybackControlCommands& control,
                                                             NowPlayingCommands& nowPlaying, QObject* parent)
    : PlayerTransportCommands(parent), m_play(play), m_control(control), m_nowPlaying(nowPlaying) {}

DevicePlayerTransportCommands* DevicePlayerTransportCommands::create(QQmlEngine*, QJSEngine*) {
    return MyApp::forQml(&MyApp::playerTransportCommands);
}

bool DevicePlayerTransportCommands::isMixedSkipQueue() const { return m_control.isMixedPlaybackSkipQueue(); }

QCoro::Task<Outcome<>> DevicePlayerTransportCommands::pauseMusic(QString source, QString songName, QString songPath) {
    return m_control.pauseMusic(std::move(source), std::move(songName), std::move(songPath));
}

QCoro::Task<Outcome<>> DevicePlayerTransportCommands::playMusic(QString songName, QString songPath, int trackId,
                                                           PlayMusicOptions options) {
    return m_play.playMusic(std::move(songName), std::move(songPath), trackId, std::move(options));
}

QCoro::Task<Outcome<>> DevicePlayerTransportCommands::skipTrack(bool next, QString source, QString inactiveLocalSongPath) {
    // The strings are moved in one branch only, since this one returns. Both directions take the
    // same two arguments, so only the flag decides which command runs.
    if (next) return m_control.nextTrack(std::move(source), std::move(inactiveLocalSongPath));
    return m_control.previousTrack(std::move(source), std::move(inactiveLocalSongPath));
}

// The mode number passes through unchanged; its meaning belongs to the control command.
QCoro::Task<Outcome<>> DevicePlayerTransportCommands::setPlayMode(int mode, QString source) {
    return m_control.setPlayModeViaWebSocket(mode, std::move(source));
}

// An empty result is distinct from mode 0, so callers have to test for a value and not for a
// nonzero number.
QCoro::Task<std::optional<int>> DevicePlayerTransportCommands::getPlayMode() { return m_control.getPlayMode(); }

QCoro::Task<Outcome<>> DevicePlayerTransportCommands::seek(QString source, qint64 positionMs, int percentage,
                                                      QString songName) {
    // Position and percentage travel side by side and neither is worked out from the other here,
    // so the caller has to make them agree.
    return m_nowPlaying.sendMusicProgressViaWebSocket(std::move(source), positionMs, percentage, std::move(songName));
}
#include "moc_device_player_transport_commands.cpp"
