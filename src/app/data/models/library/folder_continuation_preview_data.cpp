/*
 * Turns the preview's data object into a record and judges whether it can be shown. Texts follow
 * the response type's readText rule, with none stored as an empty text. fromJson rejects nothing
 * as a whole; hasDisplayableItems applies the checks afterwards.
 */
#include "data/models/library/folder_continuation_preview_data.h"
#include "data/models/library/folder_continuation_preview_response.h"
#include "core/json/json_reader.h"
#include <QJsonArray>

FolderContinuationPreviewData FolderContinuationPreviewData::fromJson(const QJsonObject& json) {
    const auto readText = &FolderContinuationPreviewResponse::readText;
    auto text = [&](const char* key) { return readText(json.value(QLatin1String(key))).value_or(QString()); };
    auto number = [&](const char* key) { return JsonReader::integerOrZero(json.value(QLatin1String(key))); };
    FolderContinuationPreviewData d;
    d.version = number("version");
    d.status = text("status");
    d.reason = text("reason");
    d.contextKey = text("context_key");
    d.currentPath = text("current_path");
    d.trackId = number("track_id");
    d.folderPath = text("folder_path");
    for (const QJsonValue& v : json.value(QStringLiteral("files")).toArray()) {
        // The cap counts names kept, not entries read, so skipped entries do not use it up.
        if (d.files.size() >= kMaxFiles) break;
        // Only JSON strings count as file names; a number such as 12 is skipped.
        if (!v.isString()) continue;
        if (const auto f = readText(v)) d.files.append(*f);
    }
    d.totalCount = number("total_count");
    return d;
}

FolderContinuationPreviewData FolderContinuationPreviewData::unavailable() {
    FolderContinuationPreviewData d;
    d.status = QStringLiteral("unavailable");
    return d;
}

bool FolderContinuationPreviewData::hasDisplayableItems() const {
    // The total may exceed the list, which is capped: a total of 250 with 100 files passes, a
    // total of 5 with 6 files does not.
    return version == 1 && status == u"ok" && !contextKey.isEmpty() && !currentPath.isEmpty() && !folderPath.isEmpty()
           && !files.isEmpty() && totalCount > 0 && totalCount >= files.size();
}
