/*
 * Builds one port from JSON without rejecting anything: a missing id or uiType becomes empty text,
 * and AudioRouteSelection::fromJson then drops the port.
 */
#include "data/models/device/audio_port_capability.h"
#include "data/models/device/audio_route_status.h"
#include "core/json/json_reader.h"

AudioPortCapability AudioPortCapability::fromJson(const QJsonObject& json) {
    return {JsonReader::textForm(json.value(QLatin1String("id"))).value_or(QString()),
            JsonReader::textForm(json.value(QLatin1String("uiType"))).value_or(QString()),
            AudioRouteStatus::routeFlag(json.value(QLatin1String("available")))};
}
