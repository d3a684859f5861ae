#include "album_item.h"
#include "json_reader.h"

AlbumItem AlbumItem::fromJson(const QJsonObject& json) {
    using namespace JsonReader;
    auto number = [&](const char* key) { return wholeNumber(json.value(QLatin1String(key))).value_or(0); };
    auto optText = [&](const char* key) { return textForm(json.value(QLatin1String(key))); };
    AlbumItem a;
    a.id = number("id");
    a.name = optText("name").value_or(QString());
    a.path = optText("path").value_or(QString());
    a.trackCount = number("trackCount");
    a.lastModified = number("lastModified");
    a.coverArt = optText("coverArt");
    a.artist = optText("artist");
    a.addalbum = number("addalbum");
    a.firstLetter = optText("firstLetter");
    return a;
}

QJsonObject AlbumItem::toJson() const {
    auto opt = [](const auto& v) { return v ? QJsonValue(*v) : QJsonValue(); };
    return {{"id", id},
            {"name", name},
            {"path", path},
            {"trackCount", trackCount},
            {"lastModified", lastModified},
            {"coverArt", opt(coverArt)},
            {"artist", opt(artist)},
            {"addalbum", addalbum},
            {"firstLetter", opt(firstLetter)}};
}
