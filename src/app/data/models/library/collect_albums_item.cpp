#include "data/models/library/collect_albums_item.h"
#include "core/common/text_limits.h"
#include "core/json/json_reader.h"
#include <cmath>

namespace {
std::optional<qint64> songNumFromJson(const QJsonValue& v) {
    // JSON cannot tell 7 from 7.0: a whole number counts as an integer.
    if (v.isDouble() && v.toDouble() == std::trunc(v.toDouble()) && std::fabs(v.toDouble()) < 9e15)
        return qint64(v.toDouble());
    if (v.isString()) {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        if (ok) return n;
    }
    return std::nullopt;
}
std::optional<QString> trimmedNonEmpty(const std::optional<QString>& v) {
    if (!v || v->trimmed().isEmpty()) return std::nullopt;
    return v->trimmed();
}
}  // namespace

std::optional<CollectAlbumsItem> CollectAlbumsItem::tryFromJson(const QJsonObject& json, QString* error) {
    JsonReader::Strict s(json);
    CollectAlbumsItem c;
    c.albumName = s.optionalText(QStringLiteral("albumName"));
    c.singerName = s.optionalText(QStringLiteral("singerName"));
    c.singerPhoto = s.optionalText(QStringLiteral("singerPhoto"));
    c.coverArt = s.optionalText(QStringLiteral("coverArt"));
    c.songNum = songNumFromJson(json.value(QStringLiteral("songNum")));
    return s.result(std::move(c), error);
}

QJsonObject CollectAlbumsItem::toJson() const {
    auto opt = [](const auto& v) { return v ? QJsonValue(*v) : QJsonValue(); };
    return {{QStringLiteral("albumName"), opt(albumName)}, {QStringLiteral("singerName"), opt(singerName)},
            {QStringLiteral("singerPhoto"), opt(singerPhoto)}, {QStringLiteral("coverArt"), opt(coverArt)},
            {QStringLiteral("songNum"), opt(songNum)}};
}

std::optional<QString> CollectAlbumsItem::normalizedAlbumName() const { return trimmedNonEmpty(albumName); }

QString CollectAlbumsItem::displayAlbumName() const {
    return TextLimits::elided(normalizedAlbumName().value_or(QStringLiteral("未知专辑")));
}

std::optional<QString> CollectAlbumsItem::albumLookupName() const {
    return normalizedAlbumName() ? albumName : std::nullopt;
}

std::optional<QString> CollectAlbumsItem::effectiveCoverArt() const {
    if (auto cover = trimmedNonEmpty(coverArt)) return cover;
    return trimmedNonEmpty(singerPhoto);
}
