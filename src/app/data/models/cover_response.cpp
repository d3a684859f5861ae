/*
 * Reads the cover reply leniently and writes it back, leaving each row to CoverItem.
 */
#include "cover_response.h"
#include "json_reader.h"
#include <QJsonArray>

CoverResponse CoverResponse::fromJson(const QJsonObject& json) {
    CoverResponse r;
    // A missing or unreadable code becomes -1, the same code defaultValue gives a failed request,
    // so it never passes for success.
    r.code = JsonReader::wholeNumber(json.value(QLatin1String("code"))).value_or(-1);
    r.message = JsonReader::text(json.value(QLatin1String("message")));
    for (const auto& item : JsonReader::objects(json, {QStringLiteral("data")})) r.data.append(CoverItem::fromJson(item));
    return r;
}

QJsonObject CoverResponse::toJson() const {
    QJsonArray items;
    for (const auto& c : data) items.append(c.toJson());
    return {{"code", code}, {"message", message}, {"data", items}};
}
