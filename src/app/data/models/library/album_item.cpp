#include "data/models/library/album_item.h"
#include "core/json/json_reader.h"

namespace {
QJsonValue orNull(const std::optional<QString>& v) { return v ? QJsonValue(*v) : QJsonValue(); }
}

std::optional<AlbumItem> AlbumItem::tryFromJson(const QJsonObject& json, QString* error) {
    JsonReader::Strict s(json);
    AlbumItem a;
    a.id = s.requiredNumber(QStringLiteral("id"));
    a.name = s.requiredText(QStringLiteral("name"));
    a.path = s.requiredText(QStringLiteral("path"));
    a.trackCount = s.requiredNumber(QStringLiteral("trackCount"));
    a.lastModified = s.requiredNumber(QStringLiteral("lastModified"));
    a.coverArt = s.optionalText(QStringLiteral("coverArt"));
    a.artist = s.optionalText(QStringLiteral("artist"));
    a.addalbum = s.requiredNumber(QStringLiteral("addalbum"));
    a.firstLetter = s.optionalText(QStringLiteral("firstLetter"));
    return s.result(std::move(a), error);
}

AlbumItem AlbumItem::fromLenientJson(const QJsonObject& json) {
    using namespace JsonReader;
    auto number = [&](const char* key) { return integerOrZero(json.value(QLatin1String(key))); };
    auto textOf = [&](const char* key) { return JsonReader::text(json.value(QLatin1String(key))); };
    auto optional = [&](const char* key) { return trimmedText(json.value(QLatin1String(key))); };
    return {number("id"), textOf("name"), textOf("path"), number("trackCount"), number("lastModified"),
            optional("coverArt"), optional("artist"), number("addalbum"), optional("firstLetter")};
}

QJsonObject AlbumItem::toJson() const {
    return {{QStringLiteral("id"), id}, {QStringLiteral("name"), name}, {QStringLiteral("path"), path},
            {QStringLiteral("trackCount"), trackCount}, {QStringLiteral("lastModified"), lastModified},
            {QStringLiteral("coverArt"), orNull(coverArt)}, {QStringLiteral("artist"), orNull(artist)},
            {QStringLiteral("addalbum"), addalbum}, {QStringLiteral("firstLetter"), orNull(firstLetter)}};
}
