/*
 * Reads one storage from JSON and tells by its kind whether it is shown.
 */
#include "data/models/storage/ve_link_storage.h"
#include "core/json/json_reader.h"

std::optional<VeLinkStorage> VeLinkStorage::tryFromJson(const QJsonObject& json, QString* error) {
    JsonReader::Strict s(json);
    VeLinkStorage v;
    // Read outside the strict reader, so a missing id does not reject the storage.
    v.id = JsonReader::text(json.value(QStringLiteral("id")));
    v.name = s.requiredText(QStringLiteral("name"));
    v.kind = s.requiredText(QStringLiteral("kind"));
    v.available = JsonReader::isTrue(json.value(QStringLiteral("available")));
    return s.result(std::move(v), error);
}

// Exact, case-sensitive match.
bool VeLinkStorage::isShownKind() const { return kind == u"local" || kind == u"baidu" || kind == u"pan115"; }
