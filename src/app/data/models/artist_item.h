/*
 * Holds an artist row with fromJson and toJson as its JSON ends; singerPhoto and firstLetter may
 * be absent, and equality compares all seven fields.
 */
#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>
#include <optional>

// One row of the device's artist list.
struct APP_EXPORT ArtistItem {
    qint64 id = 0;
    QString name;
    qint64 songCount = 0;
    qint64 albumCount = 0;
    std::optional<QString> singerPhoto;
    bool isArtistFollowed = false;
    std::optional<QString> firstLetter;

    static ArtistItem fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    bool operator==(const ArtistItem&) const = default;
};
