#include "artist_item.h"
#include "json_reader.h"

ArtistItem ArtistItem::fromJson(const QJsonObject& json) {
    using namespace JsonReader;
    auto number = [&](const char* key) { return wholeNumber(json.value(QLatin1String(key))).value_or(0); };
    auto optText = [&](const char* key) { return textForm(json.value(QLatin1String(key))); };
    ArtistItem a;
    a.id = number("id");
    a.name = optText("name").value_or(QString());
    a.songCount = number("songCount");
    a.albumCount = number("albumCount");
    a.singerPhoto = optText("singerPhoto");
    a.isArtistFollowed = flag(json, {QStringLiteral("isArtistFollowed")});
    a.firstLetter = optText("firstLetter");
    return a;
}

QJsonObject ArtistItem::toJson() const {
    auto opt = [](const auto& v) { return v ? QJsonValue(*v) : QJsonValue(); };
    return {{"id", id},
            {"name", name},
            {"songCount", songCount},
            {"albumCount", albumCount},
            {"singerPhoto", opt(singerPhoto)},
            {"isArtistFollowed", isArtistFollowed},
            {"firstLetter", opt(firstLetter)}};
}
