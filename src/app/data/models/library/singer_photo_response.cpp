/*
 * Reads and writes the singer photo reply through one strict reader, with SingerPhotoItem handling
 * the rows, and supplies the record that stands for a failed request.
 */
#include "data/models/library/singer_photo_response.h"
#include "core/json/json_reader.h"
#include <QJsonArray>

std::optional<SingerPhotoResponse> SingerPhotoResponse::tryFromJson(const QJsonObject& json, QString* error) {
    JsonReader::Strict s(json);
    SingerPhotoResponse r;
    r.code = s.requiredNumber(QStringLiteral("code"));
    r.message = s.requiredText(QStringLiteral("message"));
    r.data = s.rows<SingerPhotoItem>(QStringLiteral("data"), true);
    return s.result(std::move(r), error);
}

// Filled by position, so it depends on the field order code, message, data. The -1 differs from
// the 0 of a fresh record.
SingerPhotoResponse SingerPhotoResponse::defaultValue() { return {-1, QStringLiteral("获取歌手头像失败"), {}}; }

QJsonObject SingerPhotoResponse::toJson() const {
    QJsonArray rows;
    for (const auto& r : data) rows.append(r.toJson());
    return {{QStringLiteral("code"), code}, {QStringLiteral("message"), message}, {QStringLiteral("data"), rows}};
}
