/*
 * Fills the status by two routes: texts and flags are read leniently, while numbers go through one
 * Strict reader. A bad number does not stop the reading; the reader's verdict is applied once,
 * when the finished status is handed over.
 */
#include "data/models/library/local_library_all_task_status.h"
#include "core/json/json_reader.h"

std::optional<LocalLibraryAllTaskStatus> LocalLibraryAllTaskStatus::tryFromJson(const QJsonObject& json,
                                                                                QString* error) {
    using JsonReader::isTrue;
    JsonReader::Strict strict(json);
    LocalLibraryAllTaskStatus s;
    // A missing or non-numeric code becomes -1 and so is no success. Only 1 counts here; 200,
    // which the batch response also accepts, does not.
    s.success = json.value(QStringLiteral("code")).toDouble(-1) == 1;
    s.taskId = JsonReader::text(json.value(QStringLiteral("taskId")));
    s.state = JsonReader::text(json.value(QStringLiteral("state")));
    s.reason = JsonReader::text(json.value(QStringLiteral("reason")));
    s.total = strict.optionalNumber(QStringLiteral("total")).value_or(0);
    s.succeeded = strict.optionalNumber(QStringLiteral("succeeded")).value_or(0);
    strict.optionalNumber(QStringLiteral("failed"));  // not kept, but must be a number
    s.remaining = strict.optionalNumber(QStringLiteral("remaining")).value_or(0);
    s.resolved = isTrue(json.value(QStringLiteral("resolved")));
    s.outcomeUnknown = isTrue(json.value(QStringLiteral("outcomeUnknown")));
    s.playlistId = strict.optionalNumber(QStringLiteral("playlistId"));
    return strict.result(std::move(s), error);
}
