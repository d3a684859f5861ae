/*
 * Parses the favourites list strictly: errors gather in the Strict reader, and one check at the
 * end decides between the finished response and none with the error text.
 */
#include "collect_list_response.h"
#include "json_reader.h"

std::optional<CollectListResponse> CollectListResponse::tryFromJson(const QJsonObject& json, QString* error) {
    JsonReader::Strict s(json, QStringLiteral("CollectListResponse"));
    CollectListResponse r;
    r.code = s.requiredNumber(QStringLiteral("code"));
    r.message = s.requiredText(QStringLiteral("message"));
    r.total = s.optionalNumber(QStringLiteral("total")).value_or(0);
    // Songs are parsed only while no earlier key has failed. If data is missing or not an array,
    // the list stays empty without an error.
    if (s.ok() && json.value(QLatin1String("data")).isArray()) {
        const auto items = s.objectList(QStringLiteral("data"));
        QString songError;
        if (auto songs = MusicModel::tryListFromJson(items, &songError))
            r.data = *songs;
        else
            s.fail(songError);
    }
    if (!s.ok()) {
        // The caller may pass null when it does not want the error text.
        if (error) *error = s.error();
        return std::nullopt;
    }
    return r;
}

QJsonObject CollectListResponse::toJson() const {
    return {{"code", code}, {"message", message}, {"data", MusicModel::toJsonArray(data)}, {"total", total}};
}

CollectListResponse CollectListResponse::defaultValue() {
    CollectListResponse r;
    r.message = QStringLiteral("获取收藏列表失败");
    return r;
}
