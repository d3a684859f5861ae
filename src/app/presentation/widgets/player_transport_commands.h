#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "data/services/commands/play_commands.h"
#include <QCoroTask>
#include <QObject>
#include <QString>
#include <optional>
#include <qqmlregistration.h>

// The playback commands a player control sends to the current player: play,
// pause, skip, play mode and seek. The app's implementation sends them over
// the command families; tests record them. Each answers the command's
// outcome: it went through, or why not.
class APP_EXPORT PlayerTransportCommands : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("An interface: pages pass DevicePlayerTransportCommands.")
public:
    using QObject::QObject;

    // A queue of local and app tracks, whose skips the device cannot take.
    virtual bool isMixedSkipQueue() const = 0;
    virtual QCoro::Task<Outcome<>> pauseMusic(QString source, QString songName, QString songPath) = 0;
    virtual QCoro::Task<Outcome<>> playMusic(QString songName, QString songPath, int trackId, PlayMusicOptions options) = 0;
    virtual QCoro::Task<Outcome<>> skipTrack(bool next, QString source, QString inactiveLocalSongPath) = 0;
    virtual QCoro::Task<Outcome<>> setPlayMode(int mode, QString source) = 0;
    // The device's play mode; none when it did not answer.
    virtual QCoro::Task<std::optional<int>> getPlayMode() = 0;
    virtual QCoro::Task<Outcome<>> seek(QString source, qint64 positionMs, int percentage, QString songName) = 0;
};
