/*
 * Reads a favourite album row leniently and derives the texts used for showing it, looking it up
 * and picking its picture. The fields keep the text as it was received; trimming happens only in
 * the derived getters, which all treat blank text as absent.
 */
#include "collect_albums_item.h"
#include "json_rules.h"
#include <cmath>

namespace {
std::optional<qint64> songNumFromJson(const QJsonValue& v) {
    // JSON cannot tell 7 from 7.0: a whole number counts as an integer.
    if (v.isDouble() && v.toDouble() == std::trunc(v.toDouble()) && std::fabs(v.toDouble()) < 9e15)
        return qint64(v.toDouble());
    // Text must be an integer as a whole: " 7 " gives 7, while "7.0" and "7.5" fail the conversion
    // and give none.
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

CollectAlbumsItem CollectAlbumsItem::fromJson(const QJsonObject& json) {
    // Rows of a device reply: a member of the wrong kind reads as absent
    // rather than failing the whole list.
    const auto optionalText = [&json](const QString& key) -> std::optional<QString> {
        // An empty string still counts as present here; the getters below sort out blank values.
        const QJsonValue v = json.value(key);
        return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
    };
    return {optionalText(QStringLiteral("albumName")), optionalText(QStringLiteral("singerName")),
            optionalText(QStringLiteral("singerPhoto")), optionalText(QStringLiteral("coverArt")),
            songNumFromJson(json.value(QStringLiteral("songNum")))};
}

QJsonObject CollectAlbumsItem::toJson() const {
    // Absent fields are written as null, which the text fields read back as absent.
    auto opt = [](const auto& v) { return v ? QJsonValue(*v) : QJsonValue(); };
    return {{QStringLiteral("albumName"), opt(albumName)}, {QStringLiteral("singerName"), opt(singerName)},
            {QStringLiteral("singerPhoto"), opt(singerPhoto)}, {QStringLiteral("coverArt"), opt(coverArt)},
            {QStringLiteral("songNum"), opt(songNum)}};
}

std::optional<QString> CollectAlbumsItem::normalizedAlbumName() const { return trimmedNonEmpty(albumName); }

QString CollectAlbumsItem::displayAlbumName() const {
    return normalizedAlbumName().value_or(QStringLiteral("未知专辑"));
}

std::optional<QString> CollectAlbumsItem::albumLookupName() const {
    // Blankness is tested on the trimmed name but the untrimmed one is returned: " Jazz " is shown
    // as "Jazz" and looked up as " Jazz ".
    return normalizedAlbumName() ? albumName : std::nullopt;
}

std::optional<QString> CollectAlbumsItem::effectiveCoverArt() const {
    // A cover of only spaces counts as missing, so the singer's photo takes its place; with both
    // blank the result is none.
    if (auto cover = trimmedNonEmpty(coverArt)) return cover;
    return trimmedNonEmpty(singerPhoto);
}
