/*
 * Reads the reply to a batch request, gathering number and structure errors in one Strict reader
 * that decides at the end between a response and none. Reply-level values come first, then one
 * outcome per array entry.
 */
#include "data/models/library/local_library_batch_response.h"
#include "core/json/json_reader.h"
#include <QJsonArray>
#include <cmath>

std::optional<LocalLibraryBatchResponse> LocalLibraryBatchResponse::tryFromJson(const QJsonObject& json,
                                                                                QString* error) {
    using JsonReader::isTrue;
    JsonReader::Strict s(json);
    LocalLibraryBatchResponse r;
    const QJsonValue code = json.value(QStringLiteral("code"));
    // Only a JSON number counts, so the text "200" is no success. This flag covers the whole
    // request; each outcome has its own.
    r.success = code.isDouble() && (code.toDouble() == 1 || code.toDouble() == 200);
    r.reason = JsonReader::text(json.value(QStringLiteral("reason")));
    r.outcomeUnknown = isTrue(json.value(QStringLiteral("outcomeUnknown")));
    r.playlistId = s.optionalNumber(QStringLiteral("playlistId"));
    r.revisionAfter = s.optionalNumber(QStringLiteral("revisionAfter"));
    const QJsonValue outcomes = json.value(QStringLiteral("outcomes"));
    // Missing outcomes, or a value that is not an array, leave the list empty without failing the
    // reply.
    if (outcomes.isArray()) {
        for (const QJsonValue& e : outcomes.toArray()) {
            if (!e.isObject()) {
                // One malformed entry refuses the whole reply, so reading on would be pointless.
                s.fail(QStringLiteral("batch outcome is not an object"));
                break;
            }
            const QJsonObject o = e.toObject();
            const QJsonValue index = o.value(QStringLiteral("index"));
            const QJsonValue success = o.value(QStringLiteral("success"));
            // JSON cannot tell 1 from 1.0; a fraction, or a number past 64 bits, is refused.
            if (!JsonReader::isWholeNumber(index) || !success.isBool()) {
                s.fail(QStringLiteral("Invalid batch outcome"));
                break;
            }
            // The index comes from the entry itself, not from its place in this array.
            r.outcomes.append({qint64(index.toDouble()), success.toBool(), JsonReader::text(o.value(QStringLiteral("reason"))),
                               isTrue(o.value(QStringLiteral("outcomeUnknown")))});
        }
    }
    return s.result(std::move(r), error);
}
