/*
 * Turns the player's two restart reports from JSON into plain records. Both readers go through the
 * same field helpers, so a missing field becomes a default and not a failure. They differ in those
 * defaults: the message text, and a wait of 1000 ms for a capture failure against 0 for a codec
 * fallback.
 */
#include "features/remote_screen/domain/remote_signal_records.h"
#include "core/json/json_reader.h"
#include <algorithm>

namespace RemoteSignalFields {

qint64 retryAfterMs(const QJsonValue& value, qint64 absent) {
    // The default is clamped like a value that was read: 25000 gives 10000 and -5 gives 0,
    // whichever of the two it came from.
    const qint64 ms = JsonReader::wholeNumber(value, JsonReader::Fraction::Round).value_or(absent);
    return std::clamp<qint64>(ms, 0, 10'000);
}

std::optional<QString> sessionId(const QJsonObject& message) {
    const QJsonValue v = message.value(QLatin1String("session_id"));
    const QString id = v.isString() ? v.toString().trimmed() : JsonReader::textForm(v).value_or(QString()).trimmed();
    // Whitespace alone has been trimmed to nothing by now, so it counts as no id.
    if (id.isEmpty()) return std::nullopt;
    return id;
}

}  // namespace RemoteSignalFields

namespace {
QString messageText(const QJsonObject& message, const QString& fallback) {
    const QJsonValue v = message.value(QLatin1String("message"));
    if (v.isUndefined() || v.isNull()) return fallback;
    return JsonReader::textForm(v).value_or(fallback);
}
}  // namespace

RemoteCaptureFailure RemoteCaptureFailure::fromMessage(const QJsonObject& message) {
    return {messageText(message, QStringLiteral("capture_first_frame_timeout")),
            RemoteSignalFields::retryAfterMs(message.value(QLatin1String("retry_after_ms")), 1000),
            RemoteSignalFields::sessionId(message)};
}

RemoteCodecFallbackRequest RemoteCodecFallbackRequest::fromMessage(const QJsonObject& message) {
    return {messageText(message, QStringLiteral("device_encoder_failure")),
            RemoteSignalFields::retryAfterMs(message.value(QLatin1String("retry_after_ms")), 0),
            RemoteSignalFields::sessionId(message),
            JsonReader::textForm(message.value(QLatin1String("failed_video_codec"))).value_or(QString())};
}
