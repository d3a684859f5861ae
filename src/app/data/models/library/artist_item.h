#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>
#include <optional>

// One artist row of the device's artist list. tryFromJson is strict
// (none on a missing or mistyped required key).
struct APP_EXPORT ArtistItem {
    qint64 id = 0;
    QString name;
    qint64 songCount = 0;
    qint64 albumCount = 0;
    std::optional<QString> singerPhoto;
    bool isArtistFollowed = false;
    std::optional<QString> firstLetter;

    static std::optional<ArtistItem> tryFromJson(const QJsonObject& json, QString* error = nullptr);
    // The overview's tolerant reading: never fails, optional texts trimmed.
    static ArtistItem fromLenientJson(const QJsonObject& json);
    QJsonObject toJson() const;
    bool hasPhoto() const { return singerPhoto && !singerPhoto->isEmpty(); }
    bool operator==(const ArtistItem&) const = default;
};
