#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>

// A sub-folder of a scanned folder's listing.
struct APP_EXPORT ScanChildFolder {
    QString name;
    QString path;
    qint64 musicCount = 0;

    // Throws JsonTypeError when "musicCount" is present and not a number.
    static ScanChildFolder fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    bool operator==(const ScanChildFolder&) const = default;
};
