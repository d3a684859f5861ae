#include "data/models/library/album_item.h"
#include "core/json/json_reader.h"
#include "core/json/json_rules.h"

namespace {
QJsonValue orNull(const std::optional<QString>& v) { return v ? QJsonValue(*v) : QJsonValue(); }
}

AlbumItem AlbumItem::fromJson(const QJsonObject& json) {
    using namespace JsonRules;
    return {requireNumber(json, QStringLiteral("id")), requireText(json, QStringLiteral("name")),
            requireText(json, QStringLiteral("path")), requireNumber(json, QStringLiteral("trackCount")),
            requireNumber(json, QStringLiteral("lastModified")), optionalText(json, QStringLiteral("coverArt")),
            optionalText(json, QStringLiteral("artist")), requireNumber(json, QStringLiteral("addalbum")),
            optionalText(json, QStringLiteral("firstLetter"))};
}

AlbumItem AlbumItem::fromLenientJson(const QJsonObject& json) {
    using namespace JsonRules;
    auto number = [&](const char* key) { return integerOrZero(json.value(QLatin1String(key))); };
    auto text = [&](const char* key) { return JsonReader::text(json.value(QLatin1String(key))); };
    auto optional = [&](const char* key) { return trimmedText(json.value(QLatin1String(key))); };
    return {number("id"), text("name"), text("path"), number("trackCount"), number("lastModified"),
            optional("coverArt"), optional("artist"), number("addalbum"), optional("firstLetter")};
}

QJsonObject AlbumItem::toJson() const {
    return {{QStringLiteral("id"), id}, {QStringLiteral("name"), name}, {QStringLiteral("path"), path},
            {QStringLiteral("trackCount"), trackCount}, {QStringLiteral("lastModified"), lastModified},
            {QStringLiteral("coverArt"), orNull(coverArt)}, {QStringLiteral("artist"), orNull(artist)},
            {QStringLiteral("addalbum"), addalbum}, {QStringLiteral("firstLetter"), orNull(firstLetter)}};
}
