/*
 * Reads the receipt of a collection action leniently, supplying a status when the reply has none,
 * and tells whether the action succeeded. The status is settled first because outcomeUnknown is
 * partly derived from it; isSuccess then weighs both.
 */
#include "data/models/library/local_album_action_result.h"
#include "core/json/json_reader.h"

namespace {
// A JSON number truncated; 0 for anything else, a number past 64 bits included.
qint64 truncatedAlbumActionNumber(const QJsonValue& v) {
    // The type check keeps numeric text out, which wholeNumber alone would accept: 5.9 gives 5,
    // but the text "5" gives 0.
    return v.isDouble() ? JsonReader::wholeNumber(v).value_or(0) : 0;
}
}

LocalAlbumActionResult LocalAlbumActionResult::fromJson(const QJsonObject& json) {
    LocalAlbumActionResult r;
    const auto status = JsonReader::optionalText(JsonReader::first(json, {QStringLiteral("status"), QStringLiteral("reason")}));
    if (status) {
        r.status = *status;
    } else {
        const QJsonValue code = json.value(QStringLiteral("code"));
        const bool unknownRoute = code.isDouble() && code.toDouble() == 0
                                  && json.value(QStringLiteral("message")).toString() == u"Unknown request path";
        r.status = unknownRoute ? QStringLiteral("UNSUPPORTED_VERSION") : QStringLiteral("UNAVAILABLE");
    }
    r.groupIdentity = JsonReader::text(json.value(QStringLiteral("groupIdentity")));
    // Anything but a JSON boolean leaves this unset, which keeps "not told" apart from false.
    if (const QJsonValue s = json.value(QStringLiteral("selected")); s.isBool()) r.selected = s.toBool();
    r.revision = truncatedAlbumActionNumber(json.value(QStringLiteral("revision")));
    r.count = truncatedAlbumActionNumber(json.value(QStringLiteral("count")));
    r.completed = truncatedAlbumActionNumber(json.value(QStringLiteral("completed")));
    r.total = truncatedAlbumActionNumber(json.value(QStringLiteral("total")));
    r.catalogChanged = JsonReader::isTrue(json.value(QStringLiteral("catalogChanged")));
    // A "PENDING" status marks the outcome as unknown even when the reply's own flag is false or
    // missing.
    r.outcomeUnknown = JsonReader::isTrue(json.value(QStringLiteral("outcomeUnknown"))) || r.status == u"PENDING";
    return r;
}

bool LocalAlbumActionResult::isSuccess() const {
    // An unknown outcome overrides the status, so "OK" with outcomeUnknown set is not a success.
    // "NO_CHANGE" does count as one.
    return !outcomeUnknown && (status == u"OK" || status == u"DISPATCHED" || status == u"NO_CHANGE");
}
