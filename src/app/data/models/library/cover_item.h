#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>

// One cover of the cover request's reply (both keys required).
struct APP_EXPORT CoverItem {
    QString songName;
    QString coverContent;  // Base64 image

    static CoverItem fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    bool operator==(const CoverItem&) const = default;
};
