#include "features/kugou_music/domain/kugou_playback_hooks.h"
#include "domain/playback/streaming_song_ids.h"

bool KugouPlaybackHooks::isOwnValue(const Text& value) const { return ThirdPartyMusicInfo::isKugouHifiValue(value); }
bool KugouPlaybackHooks::ownsTrack(const ThirdPartyMusicInfo& track) const { return track.isKugouHifi(); }
KugouPlaybackHooks::Text KugouPlaybackHooks::songId(const ThirdPartyMusicInfo& track) const { return track.kugouHifiSongId(); }

std::optional<int> KugouPlaybackHooks::nextPlayMode(int current) const {
    const int mode = shownPlayMode(current);
    return mode == 1 ? 2 : mode == 2 ? 3 : 1;
}

KugouPlaybackHooks::Text KugouPlaybackHooks::favoriteSongId(const QString& songPath, const QString&) const {
    const QString path = songPath.trimmed();
    return path.isEmpty() ? std::nullopt : StreamingSongIds::bySource(package(), path);
}

QString KugouPlaybackHooks::favoriteSongPath(const QString& songId) const {
    return QStringLiteral("kugouhifi://song?songId=") + songId;
}
