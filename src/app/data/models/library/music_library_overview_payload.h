#pragma once
#include "data/models/library/album_item.h"
#include "app_export.h"
#include "data/models/library/artist_item.h"
#include "data/models/library/music_model.h"
#include <QList>

// The counts and recent additions of "/music/library_overview". Tolerant:
// a value of the wrong kind reads as 0 or empty, never as a failure.
struct APP_EXPORT MusicLibraryOverviewPayload {
    qint64 songCount = 0;
    qint64 albumCount = 0;
    qint64 artistCount = 0;
    qint64 sourceCount = 0;
    QList<MusicModel> recentSongs;
    QList<AlbumItem> recentAlbums;
    QList<ArtistItem> newArtists;

    static MusicLibraryOverviewPayload fromJson(const QJsonObject& json);
    // One overview song row in either key style, ready for the track reader:
    // camelCase values fill missing snake_case keys; "name" and "path" are always text.
    static QJsonObject songRowForTrackReader(const QJsonObject& row);
    bool operator==(const MusicLibraryOverviewPayload&) const = default;
};
