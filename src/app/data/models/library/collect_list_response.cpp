#include "data/models/library/collect_list_response.h"
#include "core/json/json_reader.h"

std::optional<CollectListResponse> CollectListResponse::tryFromJson(const QJsonObject& json, QString* error) {
    JsonReader::Strict s(json, QStringLiteral("CollectListResponse"));
    CollectListResponse r;
    r.code = s.requiredNumber(QStringLiteral("code"));
    r.message = s.requiredText(QStringLiteral("message"));
    r.total = s.optionalNumber(QStringLiteral("total")).value_or(0);
    if (json.value(QLatin1String("data")).isArray()) r.data = MusicModel::readList(s, QStringLiteral("data"));
    return s.result(std::move(r), error);
}

QJsonObject CollectListResponse::toJson() const {
    return {{"code", code}, {"message", message}, {"data", MusicModel::toJsonArray(data)}, {"total", total}};
}

CollectListResponse CollectListResponse::defaultValue() {
    CollectListResponse r;
    r.message = QStringLiteral("获取收藏列表失败");
    return r;
}
