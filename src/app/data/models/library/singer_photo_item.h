#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>
#include <optional>

// One artist photo of the singer-photo reply.
struct APP_EXPORT SingerPhotoItem {
    QString artistName;
    std::optional<QString> coverContent;  // Base64 photo, absent when the device has none

    static std::optional<SingerPhotoItem> tryFromJson(const QJsonObject& json, QString* error = nullptr);
    QJsonObject toJson() const;
    bool operator==(const SingerPhotoItem&) const = default;
};
