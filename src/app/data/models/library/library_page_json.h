#pragma once
#include "core/json/json_rules.h"
#include <QJsonArray>

// The envelope shared by the album and artist pages: one reader and writer
// for both, over the row type.
namespace LibraryPageJson {

template <class Page, class Row>
Page read(const QJsonObject& json) {
    using namespace JsonRules;
    Page p;
    p.code = requireNumber(json, QStringLiteral("code"));
    p.message = requireText(json, QStringLiteral("message"));
    for (const QJsonObject& o : objectList(json, QStringLiteral("data"))) p.data.append(Row::fromJson(o));
    p.total = optionalNumber(json, QStringLiteral("total"));
    p.offset = optionalNumber(json, QStringLiteral("offset"));
    p.letter = optionalText(json, QStringLiteral("letter"));
    p.pageSize = optionalNumber(json, QStringLiteral("pageSize"));
    p.hasMore = optionalBool(json, QStringLiteral("hasMore"));
    return p;
}

template <class Page>
QJsonObject write(const Page& p) {
    QJsonArray rows;
    for (const auto& r : p.data) rows.append(r.toJson());
    auto opt = [](const auto& v) { return v ? QJsonValue(*v) : QJsonValue(); };
    return {{QStringLiteral("code"), p.code}, {QStringLiteral("message"), p.message}, {QStringLiteral("data"), rows},
            {QStringLiteral("total"), opt(p.total)}, {QStringLiteral("offset"), opt(p.offset)},
            {QStringLiteral("letter"), opt(p.letter)}, {QStringLiteral("pageSize"), opt(p.pageSize)},
            {QStringLiteral("hasMore"), opt(p.hasMore)}};
}

}  // namespace LibraryPageJson
