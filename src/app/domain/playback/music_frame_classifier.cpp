/*
 * Sorts one text frame into a MusicFrame, trying the "key:value" form first and a JSON object
 * second. Fields are filled only for the kind that was recognised, and a frame that fits nothing
 * returns the default result. Services take part through forFrameName, which serves both forms.
 */
#include "domain/playback/music_frame_classifier.h"
#include "domain/streaming/streaming_playback_hooks.h"
#include <QJsonDocument>
#include <QJsonParseError>

MusicFrame MusicFrameClassifier::classify(const QString& frame, const StreamingPlaybackHookSet& hooks) {
    MusicFrame result;
    const QString text = frame.trimmed();
    const qsizetype colon = text.indexOf(u':');
    // JSON contains colons too, so text starting with a brace is kept out; the colon must also
    // leave room for a key.
    if (colon >= 1 && !text.startsWith(u'{')) {
        const QString key = text.left(colon).trimmed();
        const QString value = text.mid(colon + 1).trimmed();
        if (key == QLatin1String("vsn_native_player_play_mode")) {
            bool ok = false;
            const int mode = value.toInt(&ok, 10);
            // A mode that is no number returns the default result.
            if (ok) {
                result.kind = MusicFrame::Kind::playMode;
                result.playMode = mode;
            }
            return result;
        }
        // An unknown key falls through to the brace check below, which ends it as unrecognised.
        if (const StreamingPlaybackHooks* service = hooks.forFrameName(key)) {
            result.kind = MusicFrame::Kind::serviceFrame;
            result.name = key;
            result.service = service;
            result.payload = value;
            return result;
        }
    }
    // An object cut off before its closing brace stops here with the default result and is not
    // reported as malformedJson.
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
    // A type that is present but not a string is turned into text below, so the number 5 is looked
    // up as "5".
    if (type.isUndefined() || type.isNull()) return result;
    // Exact, case-sensitive: a leading "t" matches neither metadata type.
    const QString name = type.isString() ? type.toString() : type.toVariant().toString();
    if (name == QLatin1String("typePausePlayback")) result.kind = MusicFrame::Kind::playPauseReport;
    else if (name == QLatin1String("hirdPartyMusicTypeVSN")) result.kind = MusicFrame::Kind::devicePlayerMetadata;
    else if (name == QLatin1String("hirdPartyMusicType")) result.kind = MusicFrame::Kind::streamingAppMetadata;
    else if (const StreamingPlaybackHooks* service = hooks.forFrameName(name)) {
        result.kind = MusicFrame::Kind::serviceFrame;
        result.name = name;
        result.service = service;
        // Without a "value" member the whole object becomes the payload; a "value" that is null is
        // still passed on as null.
        result.payload = object.contains(QLatin1String("value")) ? object.value(QLatin1String("value")) : QJsonValue(object);
    } else return result;
    // Reached only by recognised types, so an unknown one leaves the object unset.
    result.object = object;
    return result;
}
