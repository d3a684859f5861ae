#include "data/models/app/app_version_response.h"
#include "core/json/json_reader.h"

std::optional<AppVersionResponse> AppVersionResponse::tryFromJson(const QJsonObject& json, QString* error) {
    JsonReader::Strict s(json, QStringLiteral("AppVersionResponse"));
    AppVersionResponse r;
    r.code = s.requiredNumber(QStringLiteral("code"));
    if (const auto data = s.optionalObject(QStringLiteral("data"))) {
        QString dataError;
        r.data = AppVersionData::tryFromJson(*data, &dataError);
        if (!r.data) s.fail(dataError);
    }
    return s.result(std::move(r), error);
}

QJsonObject AppVersionResponse::toJson() const {
    return {{"code", code}, {"data", data ? QJsonValue(data->toJson()) : QJsonValue()}};
}
