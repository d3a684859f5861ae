#include "data/models/app/android_info.h"
#include "core/json/json_reader.h"

std::optional<AndroidInfo> AndroidInfo::tryFromJson(const QJsonObject& json, QString* error) {
    JsonReader::Strict s(json);
    AndroidInfo a;
    if (auto d = PlatformDownloadInfo::tryFromJson(json, error)) a.download = *d;
    else return std::nullopt;
    a.size = s.requiredNumber(QStringLiteral("size"));
    return s.result(std::move(a), error);
}

QJsonObject AndroidInfo::toJson() const {
    QJsonObject o = download.toJson();
    o.insert(QLatin1String("size"), size);
    return o;
}
