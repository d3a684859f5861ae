/*
 * Reads the reply's envelope and holds the text rule that the data record shares. When "data" is
 * not an object, the member's initial unavailable value stays in place.
 */
#include "data/models/library/folder_continuation_preview_response.h"
#include "core/json/json_reader.h"

std::optional<QString> FolderContinuationPreviewResponse::readText(const QJsonValue& v) {
    const auto t = JsonReader::trimmedText(v);
    // " NULL " is trimmed, then matches "null" regardless of case and gives none.
    if (!t || t->compare(QStringLiteral("null"), Qt::CaseInsensitive) == 0) return std::nullopt;
    return t;
}

FolderContinuationPreviewResponse FolderContinuationPreviewResponse::fromJson(const QJsonObject& json) {
    FolderContinuationPreviewResponse r;
    r.code = JsonReader::integerOrZero(json.value(QStringLiteral("code")));
    const QJsonValue data = json.value(QStringLiteral("data"));
    if (data.isObject()) r.data = FolderContinuationPreviewData::fromJson(data.toObject());
    r.message = readText(json.value(QStringLiteral("message")));
    return r;
}
