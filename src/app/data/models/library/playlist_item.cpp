/*
 * Reads one playlist from JSON through a strict reader and writes it back under the same five
 * keys.
 */
#include "data/models/library/playlist_item.h"
#include "core/json/json_reader.h"
#include <QJsonArray>

std::optional<PlaylistItem> PlaylistItem::tryFromJson(const QJsonObject& json, QString* error) {
    JsonReader::Strict s(json);
    PlaylistItem p;
    p.playListId = s.requiredNumber(QStringLiteral("playListId"));
    p.playListName = s.requiredText(QStringLiteral("playListName"));
    p.songCount = s.requiredNumber(QStringLiteral("songCount"));
    // The revision and the covers may be absent, and stay none then; the id, name and song count
    // are required.
    p.catalogRevision = s.optionalNumber(QStringLiteral("catalogRevision"));
    p.coverUrls = s.optionalTextList(QStringLiteral("coverUrls"));
    return s.result(std::move(p), error);
}

QJsonObject PlaylistItem::toJson() const {
    // An absent cover list is written as null but an empty one as [], so the two remain distinct
    // in the output.
    return {{QStringLiteral("playListId"), playListId}, {QStringLiteral("playListName"), playListName},
            {QStringLiteral("songCount"), songCount},
            {QStringLiteral("coverUrls"), coverUrls ? QJsonValue(QJsonArray::fromStringList(*coverUrls)) : QJsonValue()},
            {QStringLiteral("catalogRevision"), catalogRevision ? QJsonValue(*catalogRevision) : QJsonValue()}};
}
