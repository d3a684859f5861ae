/*
 * Declares the QML singleton through which player controls issue playback commands, with three
 * command families behind one interface.
 */
#pragma once
#include "app_export.h"
#include "presentation/widgets/player_transport_commands.h"

class NowPlayingCommands;
class PlaybackControlCommands;
class PlayCommands;
class QJSEngine;
class QQmlEngine;

// The app's playback commands: the root builds one over the command families.
class APP_EXPORT DevicePlayerTransportCommands : public PlayerTransportCommands {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    DevicePlayerTransportCommands(PlayCommands& play, PlaybackControlCommands& control, NowPlayingCommands& nowPlaying,
                                  QObject* parent = nullptr);
    // Gives the QML engine an instance that already exists; the engine could not call the
    // constructor, which needs the three families.
    static DevicePlayerTransportCommands* create(QQmlEngine*, QJSEngine*);

    bool isMixedSkipQueue() const override;
    // Strings come by value here and in the other commands, so a caller's temporaries may go away
    // while the task still runs.
    QCoro::Task<Outcome<>> pauseMusic(QString source, QString songName, QString songPath) override;
    QCoro::Task<Outcome<>> playMusic(QString songName, QString songPath, int trackId, PlayMusicOptions options) override;
    QCoro::Task<Outcome<>> skipTrack(bool next, QString source, QString inactiveLocalSongPath) override;
    QCoro::Task<Outcome<>> setPlayMode(int mode, QString source) override;
    QCoro::Task<std::optional<int>> getPlayMode() override;
    QCoro::Task<Outcome<>> seek(QString source, qint64 positionMs, int percentage, QString songName) override;

private:
    // Borrowed, not owned: the three families have to outlive this object.
    PlayCommands& m_play;
    PlaybackControlCommands& m_control;
    NowPlayingCommands& m_nowPlaying;
};
