#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>

// A favourite album row of the home summary.
struct APP_EXPORT HomeFavoriteAlbumItem {
    QString album;
    QString artist;
    QString coverArt;
    qint64 songCount = 0;

    static HomeFavoriteAlbumItem fromJson(const QJsonObject& json);
    bool operator==(const HomeFavoriteAlbumItem&) const = default;
};
