#pragma once
#include <optional>
#include "app_export.h"
#include <QJsonObject>
#include <QString>

// One cover of the cover request's reply (both keys required).
struct APP_EXPORT CoverItem {
    QString songName;
    QString coverContent;  // Base64 image

    static std::optional<CoverItem> tryFromJson(const QJsonObject& json, QString* error = nullptr);
    QJsonObject toJson() const;
    bool operator==(const CoverItem&) const = default;
};
