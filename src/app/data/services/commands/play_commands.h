#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include <QCoroTask>
#include <QObject>
#include <QString>

class DeviceCommandTransport;

// Named options of the play commands; empty texts are not sent.
struct PlayMusicOptions {
    QString typePlay;
    QString metadataKeySource;
    bool allowResumeWithoutSongPath = false;
    bool forceDirectPlay = false;
    bool validateCurrentSession = false;
    QString clientCommandId;
};
struct PlayMusicViaWebSocketOptions : PlayMusicOptions {
    int trackId = 0;
    bool preferHttp = true;
    QString targetPackage;
    QString controlContextId;
};
struct PlayMusicAllOptions {
    QString autoAdvancePolicy;
    QString playbackScope;
    QString playbackScopeRoot;
    int trackId = 0;
};
struct PlayMusicContextOptions {
    QString contextId;
    QString targetMusicId;
    QString targetPath;
    QString targetTitle;
    int trackId = 0;
};

// Plays a track, a whole list or a context on the current player, over the
// shared command transport (HTTP first, the WebSocket only as a fallback).
class APP_EXPORT PlayCommands : public QObject {
    Q_OBJECT
public:
    using PlayOptions = PlayMusicOptions;
    using WebSocketPlayOptions = PlayMusicViaWebSocketOptions;
    using PlayAllOptions = PlayMusicAllOptions;
    using ContextPlayOptions = PlayMusicContextOptions;

    explicit PlayCommands(DeviceCommandTransport& transport, QObject* parent = nullptr);

    bool isPrimaryControlAvailable() const;
    // Success when the device accepted the command (or a play-all of the same
    // track made it redundant within the last 6 s).
    QCoro::Task<Outcome<>> playMusic(QString songName, QString songPath, int trackId = 0, PlayOptions options = {});
    QCoro::Task<Outcome<>> playMusicViaWebSocket(QString songName, QString songPath, WebSocketPlayOptions options = {});
    QCoro::Task<Outcome<>> sendPlayMusicAllViaWebSocket(QString musicAll, QString musicAllType, QString songPath,
                                                   PlayAllOptions options = {});
    // HTTP only: there is no WebSocket form of a context play.
    QCoro::Task<Outcome<>> playMusicContextViaHttp(QString contextName, QString contextType, QString requestId,
                                              ContextPlayOptions options = {});

private:
    QCoro::Task<bool> shouldUseLegacySplitTrackDirectPlay();
    QCoro::Task<Outcome<>> sendPlayFrame(QString songName, QString songPath, WebSocketPlayOptions options);

    DeviceCommandTransport& m_transport;
};
