/*
 * Reads and writes the page envelope for any page type that has these members, leaving each row to
 * the row type. read passes the fields through one strict reader and ends with its result; write
 * puts out the same keys, unset values included.
 */
#pragma once
#include "core/json/json_reader.h"
#include <QJsonArray>

// The envelope shared by the album and artist pages: one reader and writer
// for both, over the row type.
namespace LibraryPageJson {

// Neither type can be deduced from the arguments, so callers name both, the page first and then
// its row.
template <class Page, class Row>
std::optional<Page> read(const QJsonObject& json, QString* error) {
    JsonReader::Strict s(json);
    Page p;
    p.code = s.requiredNumber(QStringLiteral("code"));
    p.message = s.requiredText(QStringLiteral("message"));
    p.data = s.rows<Row>(QStringLiteral("data"));
    // The paging values stay optional, so a total that was not sent is not mistaken for 0.
    p.total = s.optionalNumber(QStringLiteral("total"));
    p.offset = s.optionalNumber(QStringLiteral("offset"));
    p.letter = s.optionalText(QStringLiteral("letter"));
    p.pageSize = s.optionalNumber(QStringLiteral("pageSize"));
    p.hasMore = s.optionalFlag(QStringLiteral("hasMore"));
    return s.result(std::move(p), error);
}

template <class Page>
QJsonObject write(const Page& p) {
    QJsonArray rows;
    for (const auto& r : p.data) rows.append(r.toJson());
    // An unset value becomes JSON null, so its key is still written. The lambda is generic because
    // it serves numbers, a text and a flag.
    auto opt = [](const auto& v) { return v ? QJsonValue(*v) : QJsonValue(); };
    return {{QStringLiteral("code"), p.code}, {QStringLiteral("message"), p.message}, {QStringLiteral("data"), rows},
            {QStringLiteral("total"), opt(p.total)}, {QStringLiteral("offset"), opt(p.offset)},
            {QStringLiteral("letter"), opt(p.letter)}, {QStringLiteral("pageSize"), opt(p.pageSize)},
            {QStringLiteral("hasMore"), opt(p.hasMore)}};
}

}  // namespace LibraryPageJson
