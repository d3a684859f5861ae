#include "features/kugou_music/data/kugou_device_track_factories.h"

namespace {
KugouDeviceTrack songTrack(const QString& id, const QString& title, const QString& artist, const QString& album,
                           const QString& cover, const QString& quality, qint64 duration) {
    KugouDeviceTrack t;
    t.id = id;
    t.title = title;
    t.artist = artist;
    t.album = album;
    t.coverUrl = cover;
    t.qualityLabel = quality;
    t.duration = duration;
    return t;
}
}  // namespace

KugouDeviceTrack KugouDeviceTracks::fromPlaylistSong(const KugouPlaylistSongDto& s) {
    return songTrack(s.songId, s.songName, s.singerName, s.albumName, s.coverUrl, s.qualityLabel, s.duration);
}

KugouDeviceTrack KugouDeviceTracks::fromFreeSong(const KugouFreeSongDto& f) {
    KugouDeviceTrack t = fromPlaylistSong(f.song);
    t.qualityLabel = f.qualityLabel.isEmpty() ? f.song.qualityLabel : f.qualityLabel;
    t.highestQuality = t.qualityLabel;
    t.supportQuality = f.supportQualities;
    return t;
}

KugouDeviceTrack KugouDeviceTracks::fromAlbumSong(const KugouAlbumSongDto& s, const QString& albumTitle,
                                                  const QString& albumCoverUrl) {
    return songTrack(s.songId, s.songName, s.singerName, albumTitle, albumCoverUrl, s.qualityLabel, 0);
}

KugouDeviceTrack KugouDeviceTracks::fromCategorySong(const KugouCategorySongDto& s) {
    return songTrack(s.songId, s.songName, s.singerName, s.albumName, s.coverUrl, s.qualityLabel, s.duration);
}

KugouDeviceTrack KugouDeviceTracks::fromRecentSong(const KugouMineRecentSongDto& s) {
    return songTrack(s.songId, s.songName, s.singerName, s.albumName, s.coverUrl, s.qualityLabel, s.duration);
}

KugouDeviceTrack KugouDeviceTracks::fromSingerSong(const KugouSingerSongDto& s) {
    return songTrack(s.songId, s.songName, s.singerName, s.albumName, s.coverUrl, s.qualityLabel, 0);
}
