#include "data/models/library/scan_child_folder.h"
#include "core/json/json_reader.h"
#include "core/json/json_rules.h"

ScanChildFolder ScanChildFolder::fromJson(const QJsonObject& json) {
    return {JsonReader::text(json.value(QStringLiteral("name"))), JsonReader::text(json.value(QStringLiteral("path"))),
            JsonRules::optionalNumber(json, QStringLiteral("musicCount")).value_or(0)};
}

QJsonObject ScanChildFolder::toJson() const {
    return {{QStringLiteral("name"), name}, {QStringLiteral("path"), path}, {QStringLiteral("musicCount"), musicCount}};
}
