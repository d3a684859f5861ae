#include "data/models/library/local_library_all_task_status.h"
#include "core/json/json_reader.h"
#include "core/json/json_rules.h"

LocalLibraryAllTaskStatus LocalLibraryAllTaskStatus::fromJson(const QJsonObject& json) {
    using namespace JsonRules;
    LocalLibraryAllTaskStatus s;
    s.success = json.value(QStringLiteral("code")).toDouble(-1) == 1;
    s.taskId = JsonReader::text(json.value(QStringLiteral("taskId")));
    s.state = JsonReader::text(json.value(QStringLiteral("state")));
    s.reason = JsonReader::text(json.value(QStringLiteral("reason")));
    s.total = optionalNumber(json, QStringLiteral("total")).value_or(0);
    s.succeeded = optionalNumber(json, QStringLiteral("succeeded")).value_or(0);
    optionalNumber(json, QStringLiteral("failed"));  // not kept, but must be a number
    s.remaining = optionalNumber(json, QStringLiteral("remaining")).value_or(0);
    s.resolved = isTrue(json.value(QStringLiteral("resolved")));
    s.outcomeUnknown = isTrue(json.value(QStringLiteral("outcomeUnknown")));
    s.playlistId = optionalNumber(json, QStringLiteral("playlistId"));
    return s;
}
