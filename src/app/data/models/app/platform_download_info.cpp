#include "data/models/app/platform_download_info.h"
#include "core/json/json_reader.h"

std::optional<PlatformDownloadInfo> PlatformDownloadInfo::tryFromJson(const QJsonObject& json, QString* error) {
    JsonReader::Strict s(json);
    PlatformDownloadInfo i;
    i.version = s.optionalText(QStringLiteral("version"));
    i.buildNumber = s.optionalNumber(QStringLiteral("buildNumber"));
    i.url = s.requiredText(QStringLiteral("url"));
    return s.result(std::move(i), error);
}

QJsonObject PlatformDownloadInfo::toJson() const {
    return {{"version", version ? QJsonValue(*version) : QJsonValue()},
            {"buildNumber", buildNumber ? QJsonValue(*buildNumber) : QJsonValue()},
            {"url", url}};
}
