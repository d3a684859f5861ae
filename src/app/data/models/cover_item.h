#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>

// One cover of the cover reply: the song and its image as Base64 text.
struct APP_EXPORT CoverItem {
    QString songName;
    QString coverContent;

    static CoverItem fromJson(const QJsonObject& json);
    QJsonObject toJson() const { return {{"songName", songName}, {"coverContent", coverContent}}; }
    bool operator==(const CoverItem&) const = default;
};
