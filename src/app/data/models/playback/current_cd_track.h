#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>

// One track of the disc in the drive.
struct APP_EXPORT CurrentCdTrack {
    qint64 trackNumber = 0;
    QString title;
    QString artist;

    static CurrentCdTrack fromJson(const QJsonObject& json);
    bool operator==(const CurrentCdTrack&) const = default;
};
