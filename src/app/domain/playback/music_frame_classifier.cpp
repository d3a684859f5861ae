#include "domain/playback/music_frame_classifier.h"
#include <QJsonDocument>
#include <QJsonParseError>

MusicFrame MusicFrameClassifier::classify(const QString& frame) {
    MusicFrame result;
    const QString text = frame.trimmed();
    const qsizetype colon = text.indexOf(u':');
    if (colon >= 1 && !text.startsWith(u'{')) {
        const QString key = text.left(colon).trimmed();
        const QString value = text.mid(colon + 1).trimmed();
        if (key == QLatin1String("vsn_native_player_play_mode")) {
            bool ok = false;
            const int mode = value.toInt(&ok, 10);
            if (ok) {
                result.kind = MusicFrame::Kind::playMode;
                result.playMode = mode;
            }
            return result;
        }
        if (key == QLatin1String("vsn_kugou_audition_info")) {
            result.kind = MusicFrame::Kind::kugouAudition;
            result.auditionPayload = value;
            return result;
        }
    }
    if (!text.startsWith(u'{') || !text.endsWith(u'}')) return result;

    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        result.kind = MusicFrame::Kind::malformedJson;
        result.error = parseError.errorString();
        return result;
    }
    if (!doc.isObject()) return result;
    const QJsonObject object = doc.object();
    const QJsonValue type = object.value(QLatin1String("type"));
    if (type.isUndefined() || type.isNull()) return result;
    // Exact, case-sensitive: a leading "t" matches neither metadata type.
    const QString name = type.isString() ? type.toString() : type.toVariant().toString();
    if (name == QLatin1String("appleMusicPlaybackState")) result.kind = MusicFrame::Kind::appleMusicState;
    else if (name == QLatin1String("vsn_kugou_audition_info")) {
        result.kind = MusicFrame::Kind::kugouAudition;
        result.auditionPayload = object.contains(QLatin1String("value")) ? object.value(QLatin1String("value")) : QJsonValue(object);
    } else if (name == QLatin1String("typePausePlayback")) result.kind = MusicFrame::Kind::playPauseReport;
    else if (name == QLatin1String("hirdPartyMusicTypeVSN")) result.kind = MusicFrame::Kind::devicePlayerMetadata;
    else if (name == QLatin1String("hirdPartyMusicType")) result.kind = MusicFrame::Kind::streamingAppMetadata;
    else return result;
    result.object = object;
    return result;
}
