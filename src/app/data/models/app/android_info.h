#pragma once
#include "data/models/app/platform_download_info.h"

// The Android download entry: the common fields plus the package size.
struct APP_EXPORT AndroidInfo {
    PlatformDownloadInfo download;
    qint64 size = 0;

    static std::optional<AndroidInfo> tryFromJson(const QJsonObject& json, QString* error = nullptr);
    QJsonObject toJson() const;
    bool operator==(const AndroidInfo&) const = default;
};
