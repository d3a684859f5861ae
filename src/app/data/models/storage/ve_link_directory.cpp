/*
 * Reads one page of a storage directory, with path, page and items under strict rules.
 */
#include "data/models/storage/ve_link_directory.h"
#include "core/json/json_reader.h"
#include <cmath>

std::optional<VeLinkDirectory> VeLinkDirectory::tryFromJson(const QJsonObject& json, QString* error) {
    JsonReader::Strict s(json);
    VeLinkDirectory d;
    // Read outside the strict reader, as hasMore is, so neither can make the page fail.
    d.storageId = JsonReader::text(json.value(QStringLiteral("storageId")));
    d.path = s.requiredText(QStringLiteral("path"));
    d.page = s.requiredWholeNumber(QStringLiteral("page"));
    d.items = s.rows<VeLinkFile>(QStringLiteral("items"), true);
    d.hasMore = JsonReader::isTrue(json.value(QStringLiteral("hasMore")));
    return s.result(std::move(d), error);
}
