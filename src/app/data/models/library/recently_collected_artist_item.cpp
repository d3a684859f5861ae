/*
 * Converts an artist entry between JSON and its struct, requiring the name and photo while the
 * song count may be absent.
 */
#include "data/models/library/recently_collected_artist_item.h"
#include "core/json/json_reader.h"

std::optional<RecentlyCollectedArtistItem> RecentlyCollectedArtistItem::tryFromJson(const QJsonObject& json,
                                                                                    QString* error) {
    JsonReader::Strict s(json, QStringLiteral("RecentlyCollectedArtistItem"));
    RecentlyCollectedArtistItem a;
    a.artist = s.requiredText(QStringLiteral("artist"));
    a.singerPhoto = s.requiredText(QStringLiteral("singerPhoto"));
    // An absent count becomes 0 and is written back as 0, so the output no longer shows that it
    // was missing.
    a.songNum = s.optionalNumber(QStringLiteral("songNum")).value_or(0);
    return s.result(std::move(a), error);
}

QJsonObject RecentlyCollectedArtistItem::toJson() const {
    return {{"artist", artist}, {"singerPhoto", singerPhoto}, {"songNum", songNum}};
}
