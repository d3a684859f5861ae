#pragma once
#include "app_export.h"
#include "data/models/library/album_item.h"
#include "data/models/library/artist_item.h"
#include "data/models/library/music_model.h"
#include "presentation/widgets/library/paged_list_model.h"
#include <QVariantList>
#include <QVariantMap>
#include <optional>

// The library page's records as the rows its QML lists bind to.
namespace LibraryRows {
APP_EXPORT QVariantMap song(const MusicModel& song);
// A song row of the short recent lists, which carries its whole record to play it from.
APP_EXPORT QVariantMap recentSong(const MusicModel& song);
// The record of a recentSong row; none when it has none.
APP_EXPORT std::optional<MusicModel> recentSongRecord(const QVariantMap& row);
// The fields of a recentSong row, for a list model the song actions change in place.
APP_EXPORT QStringList recentSongFields();
// `model` shows `rows` (recentSong rows) in place of what it showed.
APP_EXPORT void showRecentSongs(PagedListModel& model, const QList<QVariantMap>& rows);
// A row's favourite flag as the song record holds it: none when unknown.
APP_EXPORT std::optional<qint64> favoriteOf(const QVariantMap& row);
APP_EXPORT QVariantMap album(const AlbumItem& album);
APP_EXPORT QVariantMap artist(const ArtistItem& artist);
// The first `limit` entries of `items` as rows.
template <class T, class Row>
QVariantList firstRows(const QList<T>& items, qsizetype limit, Row row) {
    QVariantList out;
    for (qsizetype i = 0; i < items.size() && i < limit; ++i) out << row(items.at(i));
    return out;
}
}  // namespace LibraryRows
