#pragma once
#include <optional>
#include "app_export.h"
#include <QJsonObject>
#include <QString>

// A sub-folder of a scanned folder's listing.
struct APP_EXPORT ScanChildFolder {
    QString name;
    QString path;
    qint64 musicCount = 0;

    // None when "musicCount" is present and not a number.
    static std::optional<ScanChildFolder> tryFromJson(const QJsonObject& json, QString* error = nullptr);
    QJsonObject toJson() const;
    bool operator==(const ScanChildFolder&) const = default;
};
