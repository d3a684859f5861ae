/*
 * Parses the reply's envelope and hands its data object to the section parsers, merging their
 * error into its own.
 */
#include "data/models/device/device_settings_info.h"
#include "core/json/json_reader.h"

std::optional<DeviceSettingsInfo> DeviceSettingsInfo::tryFromJson(const QJsonObject& json, QString* error) {
    JsonReader::Strict s(json, QStringLiteral("DeviceSettingsInfo"));
    DeviceSettingsInfo r;
    r.code = s.requiredWholeNumber(QStringLiteral("code"));
    r.type = s.requiredText(QStringLiteral("type"));
    // Without a data object the record keeps the defaults its member was initialised with.
    if (const auto data = s.optionalObject(QStringLiteral("data"))) {
        QString dataError;
        if (auto d = DeviceInfoData::tryFromJson(*data, &dataError))
            r.data = *d;
        else
            s.fail(dataError);
    }
    return s.result(std::move(r), error);
}

QJsonObject DeviceSettingsInfo::toJson() const {
    return {{"code", code}, {"type", type}, {"data", data.toJson()}};
}
