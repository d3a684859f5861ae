#include "presentation/screens/library/library_rows.h"
#include <QJsonObject>

namespace LibraryRows {
QVariantMap song(const MusicModel& song) {
    return {{"title", song.displayTitle()},
            {"artist", song.displayArtist()},
            {"album", song.album.value_or(QString())},
            {"format", song.format.value_or(QString())},
            {"path", song.path},
            {"identity", song.playbackIdentity()},
            {"isFavorite", song.isFavorite ? QVariant(*song.isFavorite) : QVariant()},
            {"coverArt", song.coverArt.value_or(QString())}};
}

QVariantMap recentSong(const MusicModel& s) {
    QVariantMap row = song(s);
    row.insert(QStringLiteral("record"), s.toJson().toVariantMap());
    return row;
}

std::optional<MusicModel> recentSongRecord(const QVariantMap& row) {
    const QVariantMap record = row.value(QStringLiteral("record")).toMap();
    if (record.isEmpty()) return std::nullopt;
    return MusicModel::tryFromJson(QJsonObject::fromVariantMap(record));
}

QStringList recentSongFields() {
    return {"title", "artist", "album", "format", "path", "identity", "isFavorite", "coverArt", "record"};
}

void showRecentSongs(PagedListModel& model, const QList<QVariantMap>& rows) {
    model.reload();
    model.applyPage(model.generation(), 0, rows, false);
}

std::optional<qint64> favoriteOf(const QVariantMap& row) {
    const QVariant value = row.value(QStringLiteral("isFavorite"));
    if (!value.isValid() || value.isNull()) return std::nullopt;
    return value.toLongLong();
}

QVariantMap album(const AlbumItem& album) {
    return {{"name", album.name},
            {"artist", album.artist.value_or(QString())},
            {"songCount", album.trackCount},
            {"coverArt", album.coverArt.value_or(QString())}};
}

QVariantMap artist(const ArtistItem& artist) {
    return {{"name", artist.name},
            {"songCount", artist.songCount},
            {"followed", artist.isArtistFollowed},
            {"singerPhoto", artist.singerPhoto.value_or(QString())}};
}
}  // namespace LibraryRows
