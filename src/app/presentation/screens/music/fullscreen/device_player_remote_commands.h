/*
 * Declares the implementation of the remote-control interface that QML receives as a singleton.
 * Each override passes its call to one of three command objects, so pages depend on the abstract
 * base alone.
 */
#pragma once
#include "app_export.h"
#include "presentation/screens/music/fullscreen/player_remote_commands.h"

class CurrentDeviceCommands;
class NowPlayingCommands;
class QJSEngine;
class QQmlEngine;
class RemoteKeyCommands;

// The app's remote control commands: the root builds one over the key and
// power commands, the now-playing reads and the session.
class APP_EXPORT DevicePlayerRemoteCommands : public PlayerRemoteCommands {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    // The three command objects are only borrowed and must outlive this object; the QObject parent
    // governs this object's lifetime, not theirs.
    DevicePlayerRemoteCommands(RemoteKeyCommands& keys, NowPlayingCommands& nowPlaying, CurrentDeviceCommands& session,
                               QObject* parent = nullptr);
    // Neither engine argument is used, because the instance does not depend on the engine asking.
    static DevicePlayerRemoteCommands* create(QQmlEngine*, QJSEngine*);

    QCoro::Task<Outcome<>> sendKey(Key key) override;
    QCoro::Task<Outcome<>> screenOff() override;
    QCoro::Task<Outcome<>> standby() override;
    QCoro::Task<Outcome<>> restart() override;
    QCoro::Task<std::optional<StandbyTimerStatus>> standbyTimerStatus() override;
    QCoro::Task<Outcome<>> setStandbyTimer(std::optional<std::chrono::milliseconds> delay) override;
    QCoro::Task<> disconnectDevice() override;
    QCoro::Task<std::optional<CurrentPlaylistItem>> currentPlayingMusic() override;

private:
    RemoteKeyCommands& m_keys;
    NowPlayingCommands& m_nowPlaying;
    CurrentDeviceCommands& m_session;
};
