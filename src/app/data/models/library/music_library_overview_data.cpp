/*
 * Joins an overview payload with the first song and the device key, swaps the recent songs on a
 * copy, and tells whether there is anything to show.
 */
#include "data/models/library/music_library_overview_data.h"

MusicLibraryOverviewData MusicLibraryOverviewData::from(const MusicLibraryOverviewPayload& payload,
                                                        std::optional<MusicModel> firstSong, const QString& deviceKey) {
    // Values are matched to members by position, so this order must follow the declaration; two
    // swapped counts would still compile.
    return {payload.songCount,   payload.albumCount,   payload.artistCount,  payload.sourceCount, std::move(firstSong),
            deviceKey,           payload.recentSongs,  payload.recentAlbums, payload.newArtists};
}

MusicLibraryOverviewData MusicLibraryOverviewData::copyWith(const QList<MusicModel>& songs) const {
    MusicLibraryOverviewData copy = *this;
    copy.recentSongs = songs;
    return copy;
}

bool MusicLibraryOverviewData::hasAnyData() const {
    // The device key does not count as data.
    return songCount >= 1 || albumCount >= 1 || artistCount >= 1 || sourceCount >= 1 || firstSong.has_value() ||
           !recentSongs.isEmpty() || !recentAlbums.isEmpty() || !newArtists.isEmpty();
}
