#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>
#include <optional>

// One platform's download entry of the update manifest. The macOS, Windows
// and iOS entries share this shape; Android adds the package size.
struct APP_EXPORT PlatformDownloadInfo {
    std::optional<QString> version;
    std::optional<qint64> buildNumber;
    QString url;

    static std::optional<PlatformDownloadInfo> tryFromJson(const QJsonObject& json, QString* error = nullptr);
    QJsonObject toJson() const;
    bool operator==(const PlatformDownloadInfo&) const = default;
};

using MacosInfo = PlatformDownloadInfo;
using WindowsInfo = PlatformDownloadInfo;
using IosInfo = PlatformDownloadInfo;
