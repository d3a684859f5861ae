/*
 * Converts one sub-folder entry between JSON and its record.
 */
#include "data/models/library/scan_child_folder.h"
#include "core/json/json_reader.h"

std::optional<ScanChildFolder> ScanChildFolder::tryFromJson(const QJsonObject& json, QString* error) {
    JsonReader::Strict s(json);
    ScanChildFolder f;
    // Name and path bypass the strict reader, so "musicCount" is the one key that can fail the
    // entry; without it the count is 0.
    f.name = JsonReader::text(json.value(QStringLiteral("name")));
    f.path = JsonReader::text(json.value(QStringLiteral("path")));
    f.musicCount = s.optionalNumber(QStringLiteral("musicCount")).value_or(0);
    return s.result(std::move(f), error);
}

QJsonObject ScanChildFolder::toJson() const {
    return {{QStringLiteral("name"), name}, {QStringLiteral("path"), path}, {QStringLiteral("musicCount"), musicCount}};
}
