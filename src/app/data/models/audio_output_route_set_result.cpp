/*
 * Turns the reply to an output route change into a success flag, an optional error text and an
 * optional data object.
 */
#include "audio_output_route_set_result.h"
#include "json_reader.h"
#include "json_rules.h"

namespace {
// Trimmed text; empty or the text "null" is none.
std::optional<QString> optionalText(const QJsonValue& v) {
    const auto t = JsonRules::trimmedText(v);
    if (!t || *t == u"null") return std::nullopt;
    return t;
}
}  // namespace

AudioOutputRouteSetResult AudioOutputRouteSetResult::tryParseResponse(const QJsonObject& reply) {
    AudioOutputRouteSetResult r;
    r.success = JsonRules::isSuccessCode(reply.value(QStringLiteral("code")));
    r.error = optionalText(reply.value(QStringLiteral("error")));
    // With neither a success code nor an error text the default result is returned, so data in
    // such a reply is dropped.
    if (!r.success && !r.error) return {};
    const QJsonValue data = reply.value(QStringLiteral("data"));
    if (data.isObject()) r.data = data.toObject();
    return r;
}
