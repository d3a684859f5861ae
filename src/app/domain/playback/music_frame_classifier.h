#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

class StreamingPlaybackHooks;
class StreamingPlaybackHookSet;

// What one realtime text frame is, for the playback state. The same stream
// feeds other listeners, so anything unknown is `ignored` without a word.
struct APP_EXPORT MusicFrame {
    enum class Kind {
        ignored,
        playMode,              // "vsn_native_player_play_mode:<n>"
        serviceFrame,          // a streaming service's own frame, as a line or a JSON object
        playPauseReport,       // "typePausePlayback"
        devicePlayerMetadata,  // "hirdPartyMusicTypeVSN" (the device's spelling)
        streamingAppMetadata,  // "hirdPartyMusicType" (the device's spelling)
        malformedJson,
    };
    Kind kind = Kind::ignored;
    int playMode = 0;
    // A service frame's name (the line's key or the object's "type") and the service that owns it.
    QString name;
    const StreamingPlaybackHooks* service = nullptr;
    // A service frame's payload: the line's text, the object's "value", else the object.
    QJsonValue payload;
    QJsonObject object;
    QString error;  // why a JSON frame could not be read
};

class APP_EXPORT MusicFrameClassifier {
public:
    // `hooks` tell which names are a registered service's own frames.
    static MusicFrame classify(const QString& frame, const StreamingPlaybackHookSet& hooks);
};
