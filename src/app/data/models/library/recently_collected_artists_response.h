/*
 * Holds the artist list reply as a plain value that tryFromJson builds, toJson writes back and the
 * defaulted comparison checks field by field.
 */
#pragma once
#include "app_export.h"
#include "data/models/library/recently_collected_artist_item.h"
#include <QList>

// The recently followed artists list.
struct APP_EXPORT RecentlyCollectedArtistsResponse {
    // Stays -1 until a reply has been read.
    qint64 code = -1;
    QString message;
    QList<RecentlyCollectedArtistItem> data;

    static std::optional<RecentlyCollectedArtistsResponse> tryFromJson(const QJsonObject& json,
                                                                       QString* error = nullptr);
    QJsonObject toJson() const;
    bool operator==(const RecentlyCollectedArtistsResponse&) const = default;
};
