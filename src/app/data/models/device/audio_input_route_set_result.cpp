/*
 * Merges the short answer to an input switch with the full route status the same reply may carry.
 */
#include "data/models/device/audio_input_route_set_result.h"
#include "data/models/device/audio_route_status.h"

std::optional<AudioInputRouteSetResult> AudioInputRouteSetResult::tryParse(const QJsonObject& reply) {
    const std::optional<AudioRouteStatus> status = AudioRouteStatus::tryParse(reply);
    AudioInputRouteSetResult r;
    r.target = AudioRouteStatus::routeText(reply.value(QLatin1String("target")));
    // The reply's own target wins; otherwise the current input is used, then the last known one.
    if (!r.target && status) r.target = status->input.current ? status->input.current : status->input.lastKnown;
    r.confirmed = AudioRouteStatus::routeFlag(reply.value(QLatin1String("confirmed"))) ||
                  (status && status->input.confirmed);
    // Confirmation implies acceptance, so confirmed must be settled first: a reply with only
    // "confirmed": true is also accepted.
    r.accepted = AudioRouteStatus::routeFlag(reply.value(QLatin1String("accepted"))) || r.confirmed;
    if (!r.accepted && !status) return std::nullopt;
    if (status) r.statusData = reply;
    return r;
}
