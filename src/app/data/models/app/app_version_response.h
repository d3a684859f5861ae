#pragma once
#include "data/models/app/app_version_data.h"

// The update manifest ("/qudong/device_update_app.json").
struct APP_EXPORT AppVersionResponse {
    qint64 code = 0;  // 200 or 1 accepted by the update check
    std::optional<AppVersionData> data;

    static std::optional<AppVersionResponse> tryFromJson(const QJsonObject& json, QString* error = nullptr);
    QJsonObject toJson() const;
    bool operator==(const AppVersionResponse&) const = default;
};
