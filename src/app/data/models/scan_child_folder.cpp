/*
 * Reads a folder's name, path and musicCount from JSON and writes the same three keys back; a
 * count that can't be read becomes 0.
 */
#include "scan_child_folder.h"
#include "json_reader.h"
#include "json_rules.h"

ScanChildFolder ScanChildFolder::fromJson(const QJsonObject& json) {
    return {JsonReader::text(json.value(QStringLiteral("name"))), JsonReader::text(json.value(QStringLiteral("path"))),
            JsonRules::optionalNumber(json, QStringLiteral("musicCount")).value_or(0)};
}

QJsonObject ScanChildFolder::toJson() const {
    return {{QStringLiteral("name"), name}, {QStringLiteral("path"), path}, {QStringLiteral("musicCount"), musicCount}};
}
