#pragma once
#include "app_export.h"
#include "features/kugou_music/data/kugou_catalogue_records.h"
#include "features/kugou_music/data/kugou_device_records.h"

// The player's song tracks made from the catalogue's song records.
struct APP_EXPORT KugouDeviceTracks {
    static KugouDeviceTrack fromPlaylistSong(const KugouPlaylistSongDto& song);
    static KugouDeviceTrack fromFreeSong(const KugouFreeSongDto& song);
    // The album's own title and cover stand for every song of it.
    static KugouDeviceTrack fromAlbumSong(const KugouAlbumSongDto& song, const QString& albumTitle,
                                          const QString& albumCoverUrl);
    static KugouDeviceTrack fromCategorySong(const KugouCategorySongDto& song);
    static KugouDeviceTrack fromRecentSong(const KugouMineRecentSongDto& song);
    static KugouDeviceTrack fromSingerSong(const KugouSingerSongDto& song);
};
