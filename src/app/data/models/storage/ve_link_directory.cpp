#include "data/models/storage/ve_link_directory.h"
#include "core/json/json_reader.h"
#include "core/json/json_rules.h"
#include <cmath>

VeLinkDirectory VeLinkDirectory::fromJson(const QJsonObject& json) {
    using namespace JsonRules;
    VeLinkDirectory d;
    d.storageId = JsonReader::text(json.value(QStringLiteral("storageId")));
    d.path = requireText(json, QStringLiteral("path"));
    const QJsonValue page = json.value(QStringLiteral("page"));
    if (!page.isDouble() || page.toDouble() != std::trunc(page.toDouble())) throw JsonTypeError("\"page\" is not an integer");
    d.page = qint64(page.toDouble());
    for (const QJsonObject& o : objectList(json, QStringLiteral("items"), true)) d.items.append(VeLinkFile::fromJson(o));
    d.hasMore = isTrue(json.value(QStringLiteral("hasMore")));
    return d;
}
