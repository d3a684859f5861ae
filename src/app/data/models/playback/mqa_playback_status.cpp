/*
 * Checks the MQA block of a device reply field by field and keeps its two state numbers. A
 * missing, mistyped or out-of-range field rejects the whole block, so callers get a complete
 * status or none.
 */
#include "data/models/playback/mqa_playback_status.h"
#include "core/json/json_reader.h"
#include <QJsonObject>

std::optional<MqaPlaybackStatus> MqaPlaybackStatus::tryParse(const QJsonValue& value,
                                                            const QString& currentMediaId) {
    if (!value.isObject() || currentMediaId.isEmpty()) return std::nullopt;
    const QJsonObject o = value.toObject();
    // JSON integers only: text and fractions fail the block.
    auto integer = [&](const char* key) -> std::optional<qint64> {
        const QJsonValue v = o.value(QLatin1String(key));
        if (!JsonReader::isWholeNumber(v)) return std::nullopt;
        return static_cast<qint64>(v.toDouble());
    };
    const QJsonValue mediaId = o.value(QLatin1String("mediaId"));
    // An absent or fractional version is an empty optional, which also differs from 1, so it fails
    // here.
    if (integer("version") != 1) return std::nullopt;
    if (!mediaId.isString() || mediaId.toString() != currentMediaId) return std::nullopt;
    const auto session = integer("sessionId");
    const auto generation = integer("generation");
    const auto detection = integer("detectionState");
    const auto light = integer("lightState");
    const auto original = integer("originalSampleRateHz");
    // Session, generation and sample rate are checked but not kept. Session 0 fails, while
    // generation 0 and sample rate 0 pass.
    if (!session || *session <= 0 || !generation || *generation < 0) return std::nullopt;
    if (!detection || *detection < 0 || *detection > 3) return std::nullopt;
    if (!light || *light < 0 || *light > 3) return std::nullopt;
    if (!original || *original < 0) return std::nullopt;
    return MqaPlaybackStatus{int(*detection), int(*light)};
}
