#include "collect_albums_item.h"
#include "json_reader.h"

namespace {
std::optional<QString> optionalString(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
}
}  // namespace

std::optional<qint64> CollectAlbumsItem::songNumFromJson(const QJsonValue& v) {
    if (v.isDouble()) return JsonReader::isWholeNumber(v) ? JsonReader::wholeNumber(v) : std::nullopt;
    if (v.isString()) return JsonReader::wholeNumber(v);
    return std::nullopt;
}

CollectAlbumsItem CollectAlbumsItem::fromJson(const QJsonObject& json) {
    return {optionalString(json, "albumName"), optionalString(json, "singerName"), optionalString(json, "singerPhoto"),
            optionalString(json, "coverArt"), songNumFromJson(json.value(QLatin1String("songNum")))};
}

QJsonObject CollectAlbumsItem::toJson() const {
    auto opt = [](const auto& v) { return v ? QJsonValue(*v) : QJsonValue(); };
    return {{"albumName", opt(albumName)},
            {"singerName", opt(singerName)},
            {"singerPhoto", opt(singerPhoto)},
            {"coverArt", opt(coverArt)},
            {"songNum", opt(songNum)}};
}
