#include "data/models/storage/ve_link_storage.h"
#include "core/json/json_reader.h"
#include "core/json/json_rules.h"

VeLinkStorage VeLinkStorage::fromJson(const QJsonObject& json) {
    using namespace JsonRules;
    return {JsonReader::text(json.value(QStringLiteral("id"))), requireText(json, QStringLiteral("name")),
            requireText(json, QStringLiteral("kind")), isTrue(json.value(QStringLiteral("available")))};
}

bool VeLinkStorage::isShownKind() const { return kind == u"local" || kind == u"baidu" || kind == u"pan115"; }
