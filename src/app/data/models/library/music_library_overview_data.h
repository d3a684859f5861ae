#pragma once
#include "app_export.h"
#include "data/models/library/music_library_overview_payload.h"
#include <optional>

// What the music-management page shows for one device: the overview's
// payload plus the library's first song, built by the page.
struct APP_EXPORT MusicLibraryOverviewData {
    qint64 songCount = 0;
    qint64 albumCount = 0;
    qint64 artistCount = 0;
    qint64 sourceCount = 0;
    std::optional<MusicModel> firstSong;
    QString deviceKey;
    QList<MusicModel> recentSongs;
    QList<AlbumItem> recentAlbums;
    QList<ArtistItem> newArtists;

    static MusicLibraryOverviewData from(const MusicLibraryOverviewPayload& payload,
                                         std::optional<MusicModel> firstSong, const QString& deviceKey);
    MusicLibraryOverviewData copyWith(const QList<MusicModel>& recentSongs) const;
    bool hasAnyData() const;
    bool operator==(const MusicLibraryOverviewData&) const = default;
};
