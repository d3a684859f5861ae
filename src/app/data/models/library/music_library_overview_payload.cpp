/*
 * Reads the overview's counts and three recent lists without ever failing as a whole. Song rows
 * take an extra step, because their reader is strict: songRowForTrackReader first rewrites keys
 * and texts, and a row still refused is dropped with a debug line. Album and artist rows go
 * straight to their lenient readers.
 */
#include "data/models/library/music_library_overview_payload.h"
#include "core/json/json_reader.h"
#include <QDebug>
#include "core/log/log_categories.h"

namespace {
QList<QJsonObject> overviewRows(const QJsonObject& json, const char* key) {
    QList<QJsonObject> rows;
    const QJsonValue v = json.value(QLatin1String(key));
    // A value that is not an array gives no rows, and entries that are not objects are dropped
    // silently.
    if (!v.isArray()) return rows;
    for (const QJsonValue& e : v.toArray())
        if (e.isObject()) rows.append(e.toObject());
    return rows;
}
}  // namespace

QJsonObject MusicLibraryOverviewPayload::songRowForTrackReader(const QJsonObject& row) {
    // Each pair names the key to fill first and the key to take the value from second.
    static const QList<QPair<QString, QString>> kSnakeFromCamel = {
        {QStringLiteral("bit_depth"), QStringLiteral("bitDepth")},
        {QStringLiteral("bit_rate"), QStringLiteral("bitRate")},
        {QStringLiteral("is_artist_followed"), QStringLiteral("isArtistFollowed")},
        {QStringLiteral("last_modified"), QStringLiteral("lastModified")},
        {QStringLiteral("add_play"), QStringLiteral("addPlay")},
        {QStringLiteral("release_year"), QStringLiteral("releaseYear")},
        {QStringLiteral("sample_rate"), QStringLiteral("sampleRate")},
    };
    QJsonObject copy = row;
    for (const auto& [snake, camel] : kSnakeFromCamel) {
        const QJsonValue current = copy.value(snake);
        // A null snake_case value is replaced as well as a missing one: "bit_rate" null with
        // "bitRate" 320 becomes 320, while a "bit_rate" of 0 stays. Inserting an undefined value
        // into a QJsonObject would remove the key, hence the explicit null below.
        const QJsonValue camelValue = row.value(camel);
        // An absent camelCase value still fills the key, as null.
        if (current.isUndefined() || current.isNull()) copy.insert(snake, camelValue.isUndefined() ? QJsonValue() : camelValue);
    }
    // The track reader refuses a song whose "name" is not text, so it is converted here.
    copy.insert(QStringLiteral("name"), JsonReader::text(row.value(QStringLiteral("name"))));
    copy.insert(QStringLiteral("path"), JsonReader::text(row.value(QStringLiteral("path"))));
    return copy;
}

MusicLibraryOverviewPayload MusicLibraryOverviewPayload::fromJson(const QJsonObject& json) {
    using JsonReader::integerOrZero;
    MusicLibraryOverviewPayload p;
    p.songCount = integerOrZero(json.value(QStringLiteral("songCount")));
    p.albumCount = integerOrZero(json.value(QStringLiteral("albumCount")));
    p.artistCount = integerOrZero(json.value(QStringLiteral("artistCount")));
    p.sourceCount = integerOrZero(json.value(QStringLiteral("sourceCount")));
    for (const QJsonObject& row : overviewRows(json, "recentSongs")) {
        // Declared inside the loop so that the logged message belongs to this row.
        QString error;
        // The track reader is strict; one odd row must not cost the whole overview.
        if (auto song = MusicModel::tryFromJson(songRowForTrackReader(row), &error))
            p.recentSongs.append(std::move(*song));
        else
            qCDebug(lcModels).noquote() << "[MusicLibraryOverview] 跳过无法读取的歌曲: " + error;
    }
    for (const QJsonObject& row : overviewRows(json, "recentAlbums")) p.recentAlbums.append(AlbumItem::fromLenientJson(row));
    for (const QJsonObject& row : overviewRows(json, "newArtists")) p.newArtists.append(ArtistItem::fromLenientJson(row));
    return p;
}
