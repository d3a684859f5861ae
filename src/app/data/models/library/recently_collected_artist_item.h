#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>
#include <optional>

// One recently followed artist.
struct APP_EXPORT RecentlyCollectedArtistItem {
    QString artist;
    QString singerPhoto;
    qint64 songNum = 0;

    // Strict: "artist" and "singerPhoto" must be texts, "songNum" a number.
    static std::optional<RecentlyCollectedArtistItem> tryFromJson(const QJsonObject& json, QString* error = nullptr);
    QJsonObject toJson() const;
    QString displayArtist() const { return artist.isEmpty() ? QStringLiteral("未知艺术家") : artist; }
    bool operator==(const RecentlyCollectedArtistItem&) const = default;
};
