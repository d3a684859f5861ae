/*
 * Builds the full route status and holds the text and flag rules that the nested parsers and the
 * route change results call back into.
 */
#include "data/models/device/audio_route_status.h"
#include "core/json/json_reader.h"
#include <QJsonArray>
#include <QJsonObject>

std::optional<QString> AudioRouteStatus::routeText(const QJsonValue& v) {
    return JsonReader::cleanText(v, Qt::CaseSensitive);
}

bool AudioRouteStatus::routeFlag(const QJsonValue& v) {
    return JsonReader::wordFlag(v, {QStringLiteral("true"), QStringLiteral("1")}, {}, false).value_or(false);
}

std::optional<AudioRouteStatus> AudioRouteStatus::tryParse(const QJsonObject& json) {
    const QJsonValue input = json.value(QLatin1String("input"));
    const QJsonValue output = json.value(QLatin1String("output"));
    // Empty objects pass this check and give sides with no selection and no ports.
    if (!input.isObject() || !output.isObject()) return std::nullopt;
    AudioRouteStatus s;
    s.deviceModel = JsonReader::textForm(json.value(QLatin1String("deviceModel"))).value_or(QString());
    s.decoderConnected = routeFlag(json.value(QLatin1String("decoderConnected")));
    s.input = AudioRouteSelection::fromJson(input.toObject());
    s.output = AudioRouteSelection::fromJson(output.toObject());
    // The gain block is optional: if it is missing, its parser returns the defaults instead of
    // failing the status.
    s.outputGain = AudioOutputGainStatus::fromJson(json.value(QLatin1String("outputGain")));
    return s;
}
