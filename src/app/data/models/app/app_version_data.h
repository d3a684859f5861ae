#pragma once
#include "data/models/app/android_info.h"
#include <QStringList>

// The offered version of the update manifest.
struct APP_EXPORT AppVersionData {
    QString version;
    qint64 buildNumber = 0;
    bool forceUpdate = false;
    std::optional<AndroidInfo> android;
    std::optional<IosInfo> ios;
    std::optional<WindowsInfo> windows;
    std::optional<MacosInfo> macos;
    QStringList notes;
    std::optional<QStringList> notesEn;

    static std::optional<AppVersionData> tryFromJson(const QJsonObject& json, QString* error = nullptr);
    QJsonObject toJson() const;
    bool operator==(const AppVersionData&) const = default;
};
