/*
 * Reads one side of the route, with its selection and its ports, from an object that
 * AudioRouteStatus::tryParse has already checked.
 */
#include "data/models/device/audio_route_selection.h"
#include "data/models/device/audio_route_status.h"
#include "core/json/json_reader.h"
#include <QJsonArray>

AudioRouteSelection AudioRouteSelection::fromJson(const QJsonObject& json) {
    AudioRouteSelection s;
    s.current = AudioRouteStatus::routeText(json.value(QLatin1String("current")));
    s.confirmed = AudioRouteStatus::routeFlag(json.value(QLatin1String("confirmed")));
    s.lastKnown = AudioRouteStatus::routeText(json.value(QLatin1String("lastKnown")));
    const QJsonValue ports = json.value(QLatin1String("ports"));
    // A ports value that is not an array leaves the list empty.
    if (ports.isArray()) {
        for (const auto& p : ports.toArray()) {
            if (!p.isObject()) continue;
            const auto port = AudioPortCapability::fromJson(p.toObject());
            // Ports keep the device's order, and duplicates are not removed.
            if (!port.id.isEmpty() && !port.uiType.isEmpty()) s.ports.append(port);
        }
    }
    return s;
}
