#include "data/models/library/artist_item.h"
#include "core/json/json_reader.h"

std::optional<ArtistItem> ArtistItem::tryFromJson(const QJsonObject& json, QString* error) {
    JsonReader::Strict s(json);
    ArtistItem a;
    a.id = s.requiredNumber(QStringLiteral("id"));
    a.name = s.requiredText(QStringLiteral("name"));
    a.songCount = s.requiredNumber(QStringLiteral("songCount"));
    a.albumCount = s.requiredNumber(QStringLiteral("albumCount"));
    a.singerPhoto = s.optionalText(QStringLiteral("singerPhoto"));
    a.isArtistFollowed = s.requiredFlag(QStringLiteral("isArtistFollowed"));
    a.firstLetter = s.optionalText(QStringLiteral("firstLetter"));
    return s.result(std::move(a), error);
}

ArtistItem ArtistItem::fromLenientJson(const QJsonObject& json) {
    using namespace JsonReader;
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
