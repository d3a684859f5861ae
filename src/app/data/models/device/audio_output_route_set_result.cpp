/*
 * Reads the answer to an output switch, using the shared routeText rule for the error.
 */
#include "data/models/device/audio_output_route_set_result.h"
#include "data/models/device/audio_route_status.h"
#include "core/json/json_reader.h"

AudioOutputRouteSetResult AudioOutputRouteSetResult::tryParseResponse(const QJsonObject& reply) {
    AudioOutputRouteSetResult r;
    r.success = JsonReader::isSuccessCode(reply.value(QStringLiteral("code")));
    r.error = AudioRouteStatus::routeText(reply.value(QStringLiteral("error")));
    // Without a success code or an error text the default result is returned and any data is left
    // out.
    if (!r.success && !r.error) return {};
    const QJsonValue data = reply.value(QStringLiteral("data"));
    if (data.isObject()) r.data = data.toObject();
    return r;
}
