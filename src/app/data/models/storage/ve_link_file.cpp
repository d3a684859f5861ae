#include "data/models/storage/ve_link_file.h"
#include "core/json/json_rules.h"

VeLinkFile VeLinkFile::fromJson(const QJsonObject& json) {
    using namespace JsonRules;
    optionalNumber(json, QStringLiteral("size"));  // not kept, but must be a number
    const bool directory = isTrue(json.value(QStringLiteral("isDirectory")));
    return {requireText(json, QStringLiteral("name")), requireText(json, QStringLiteral("path")), directory,
            !directory && isTrue(json.value(QStringLiteral("playable")))};
}
