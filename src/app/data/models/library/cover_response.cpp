/*
 * Converts a cover reply between JSON and its record. Reading passes the fields through one strict
 * reader, whose result call at the end gives either the record or none; toJson writes the same
 * three keys back.
 */
#include "data/models/library/cover_response.h"
#include "core/json/json_reader.h"
#include <QJsonArray>

std::optional<CoverResponse> CoverResponse::tryFromJson(const QJsonObject& json, QString* error) {
    JsonReader::Strict s(json);
    CoverResponse r;
    r.code = s.requiredNumber(QStringLiteral("code"));
    r.message = s.requiredText(QStringLiteral("message"));
    r.data = s.rows<CoverItem>(QStringLiteral("data"), true);
    return s.result(std::move(r), error);
}

// The code -1 sets this value apart from a default-constructed record, whose code is 0.
CoverResponse CoverResponse::defaultValue() { return {-1, QStringLiteral("获取封面失败"), {}}; }

QJsonObject CoverResponse::toJson() const {
    QJsonArray rows;
    for (const auto& r : data) rows.append(r.toJson());
    return {{QStringLiteral("code"), code}, {QStringLiteral("message"), message}, {QStringLiteral("data"), rows}};
}
