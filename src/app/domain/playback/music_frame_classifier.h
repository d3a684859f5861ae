#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// What one realtime text frame is, for the playback state. The same stream
// feeds other listeners, so anything unknown is `ignored` without a word.
struct APP_EXPORT MusicFrame {
    enum class Kind {
        ignored,
        playMode,              // "vsn_native_player_play_mode:<n>"
        kugouAudition,         // preview window, as a line or a JSON object
        appleMusicState,       // "appleMusicPlaybackState"
        playPauseReport,       // "typePausePlayback"
        devicePlayerMetadata,  // "hirdPartyMusicTypeVSN" (the device's spelling)
        streamingAppMetadata,  // "hirdPartyMusicType" (the device's spelling)
        malformedJson,
    };
    Kind kind = Kind::ignored;
    int playMode = 0;
    // The preview payload: the line's text, the object's "value", else the object.
    QJsonValue auditionPayload;
    QJsonObject object;
    QString error;  // why a JSON frame could not be read
};

class APP_EXPORT MusicFrameClassifier {
public:
    static MusicFrame classify(const QString& frame);
};
