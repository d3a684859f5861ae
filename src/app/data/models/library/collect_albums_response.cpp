#include "data/models/library/collect_albums_response.h"
#include "core/json/json_reader.h"
#include <QJsonArray>

std::optional<CollectAlbumsResponse> CollectAlbumsResponse::tryFromJson(const QJsonObject& json, QString* error) {
    JsonReader::Strict s(json);
    CollectAlbumsResponse r;
    r.code = s.requiredNumber(QStringLiteral("code"));
    r.data = s.rows<CollectAlbumsItem>(QStringLiteral("data"));
    r.message = s.optionalText(QStringLiteral("message"));
    return s.result(std::move(r), error);
}

CollectAlbumsResponse CollectAlbumsResponse::defaultValue() { return {-1, {}, QStringLiteral("获取数据失败")}; }

QJsonObject CollectAlbumsResponse::toJson() const {
    QJsonArray rows;
    for (const auto& r : data) rows.append(r.toJson());
    return {{QStringLiteral("code"), code}, {QStringLiteral("data"), rows},
            {QStringLiteral("message"), message ? QJsonValue(*message) : QJsonValue()}};
}
