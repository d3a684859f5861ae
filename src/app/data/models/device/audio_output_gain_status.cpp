/*
 * Reads the output gain block, applying the shared route rules to flags and text and whole-number
 * reading to the gain values.
 */
#include "data/models/device/audio_output_gain_status.h"
#include "data/models/device/audio_route_status.h"
#include "core/json/json_reader.h"
#include <QJsonObject>

AudioOutputGainStatus AudioOutputGainStatus::fromJson(const QJsonValue& value) {
    AudioOutputGainStatus g;
    if (!value.isObject()) return g;
    const QJsonObject o = value.toObject();
    auto gain = [&](const char* key) { return JsonReader::wholeNumber(o.value(QLatin1String(key))); };
    g.visible = AudioRouteStatus::routeFlag(o.value(QLatin1String("visible")));
    g.supported = AudioRouteStatus::routeFlag(o.value(QLatin1String("supported")));
    g.currentDb = gain("currentDb");
    const std::optional<qint64> minDb = gain("minDb"), maxDb = gain("maxDb");
    g.minDb = minDb.value_or(0);
    g.maxDb = maxDb.value_or(13);
    // Needs both ends, because the defaults hide which one was missing: with only minDb 2 the
    // range reads 2 to 13 and this stays false.
    g.rangeReported = minDb && maxDb;
    g.confirmed = AudioRouteStatus::routeFlag(o.value(QLatin1String("confirmed")));
    g.error = AudioRouteStatus::routeText(o.value(QLatin1String("error")));
    return g;
}
