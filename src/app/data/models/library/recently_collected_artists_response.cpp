/*
 * Reads and writes the artist list reply, leaving each row to RecentlyCollectedArtistItem.
 * Problems in the header fields and in the rows go to one strict reader, whose result ends
 * tryFromJson.
 */
#include "data/models/library/recently_collected_artists_response.h"
#include "core/json/json_reader.h"
#include <QJsonArray>

std::optional<RecentlyCollectedArtistsResponse> RecentlyCollectedArtistsResponse::tryFromJson(const QJsonObject& json,
                                                                                              QString* error) {
    JsonReader::Strict s(json, QStringLiteral("RecentlyCollectedArtistsResponse"));
    RecentlyCollectedArtistsResponse r;
    r.code = s.requiredNumber(QStringLiteral("code"));
    r.message = s.requiredText(QStringLiteral("message"));
    for (const auto& item : s.objectList(QStringLiteral("data"))) {
        QString itemError;
        auto a = RecentlyCollectedArtistItem::tryFromJson(item, &itemError);
        if (!a) {
            // The row's own reason is handed to the reader and the loop stops there, so of several
            // bad rows just the first is reported.
            s.fail(itemError);
            break;
        }
        r.data.append(*a);
    }
    return s.result(std::move(r), error);
}

QJsonObject RecentlyCollectedArtistsResponse::toJson() const {
    QJsonArray items;
    for (const auto& a : data) items.append(a.toJson());
    return {{"code", code}, {"message", message}, {"data", items}};
}
