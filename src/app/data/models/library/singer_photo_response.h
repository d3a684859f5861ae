#pragma once
#include <optional>
#include "app_export.h"
#include "data/models/library/singer_photo_item.h"
#include <QList>

// Reply of the singer-photo request (strict: "data" must be a list).
struct APP_EXPORT SingerPhotoResponse {
    qint64 code = 0;
    QString message;
    QList<SingerPhotoItem> data;

    static std::optional<SingerPhotoResponse> tryFromJson(const QJsonObject& json, QString* error = nullptr);
    static SingerPhotoResponse defaultValue();
    QJsonObject toJson() const;
    bool operator==(const SingerPhotoResponse&) const = default;
};
