#include "data/models/library/artist_item.h"
#include "core/json/json_reader.h"
#include "core/json/json_rules.h"

ArtistItem ArtistItem::fromJson(const QJsonObject& json) {
    using namespace JsonRules;
    return {requireNumber(json, QStringLiteral("id")), requireText(json, QStringLiteral("name")),
            requireNumber(json, QStringLiteral("songCount")), requireNumber(json, QStringLiteral("albumCount")),
            optionalText(json, QStringLiteral("singerPhoto")), requireBool(json, QStringLiteral("isArtistFollowed")),
            optionalText(json, QStringLiteral("firstLetter"))};
}

ArtistItem ArtistItem::fromLenientJson(const QJsonObject& json) {
    using namespace JsonRules;
    auto number = [&](const char* key) { return integerOrZero(json.value(QLatin1String(key))); };
    auto optional = [&](const char* key) { return trimmedText(json.value(QLatin1String(key))); };
    return {number("id"), JsonReader::text(json.value(QStringLiteral("name"))), number("songCount"), number("albumCount"),
            optional("singerPhoto"), flagTrueOrOne(json.value(QStringLiteral("isArtistFollowed"))), optional("firstLetter")};
}

QJsonObject ArtistItem::toJson() const {
    auto orNull = [](const std::optional<QString>& v) { return v ? QJsonValue(*v) : QJsonValue(); };
    return {{QStringLiteral("id"), id}, {QStringLiteral("name"), name}, {QStringLiteral("songCount"), songCount},
            {QStringLiteral("albumCount"), albumCount}, {QStringLiteral("singerPhoto"), orNull(singerPhoto)},
            {QStringLiteral("isArtistFollowed"), isArtistFollowed}, {QStringLiteral("firstLetter"), orNull(firstLetter)}};
}
