#include "data/models/library/local_library_batch_response.h"
#include "core/json/json_reader.h"
#include "core/json/json_rules.h"
#include <QJsonArray>
#include <cmath>

LocalLibraryBatchResponse LocalLibraryBatchResponse::fromJson(const QJsonObject& json) {
    using namespace JsonRules;
    LocalLibraryBatchResponse r;
    const QJsonValue code = json.value(QStringLiteral("code"));
    r.success = code.isDouble() && (code.toDouble() == 1 || code.toDouble() == 200);
    r.reason = JsonReader::text(json.value(QStringLiteral("reason")));
    r.outcomeUnknown = isTrue(json.value(QStringLiteral("outcomeUnknown")));
    r.playlistId = optionalNumber(json, QStringLiteral("playlistId"));
    r.revisionAfter = optionalNumber(json, QStringLiteral("revisionAfter"));
    const QJsonValue outcomes = json.value(QStringLiteral("outcomes"));
    if (outcomes.isArray()) {
        for (const QJsonValue& e : outcomes.toArray()) {
            if (!e.isObject()) throw JsonTypeError("batch outcome is not an object");
            const QJsonObject o = e.toObject();
            const QJsonValue index = o.value(QStringLiteral("index"));
            const QJsonValue success = o.value(QStringLiteral("success"));
            // JSON cannot tell 1 from 1.0; a fraction is refused.
            if (!index.isDouble() || index.toDouble() != std::trunc(index.toDouble()) || !success.isBool())
                throw JsonTypeError("Invalid batch outcome");
            r.outcomes.append({qint64(index.toDouble()), success.toBool(), JsonReader::text(o.value(QStringLiteral("reason"))),
                               isTrue(o.value(QStringLiteral("outcomeUnknown")))});
        }
    }
    return r;
}
