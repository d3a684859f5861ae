#include "features/qq_music/domain/qq_music_playback_hooks.h"

bool QqMusicPlaybackHooks::isOwnValue(const Text& value) const { return ThirdPartyMusicInfo::isQqMusicValue(value); }
bool QqMusicPlaybackHooks::ownsTrack(const ThirdPartyMusicInfo& track) const { return track.isQqMusic(); }
QqMusicPlaybackHooks::Text QqMusicPlaybackHooks::songId(const ThirdPartyMusicInfo& track) const { return track.qqMusicSongIdentity(); }

namespace {
QqMusicPlaybackHooks::Text qqIdentity(const QqMusicPlaybackHooks::Text& reference) {
    const auto id = ThirdPartyMusicInfo::normalizeQqMusicSongIdentity(reference);
    if (!id || id->trimmed().isEmpty()) return std::nullopt;
    return id->trimmed();
}
}  // namespace

QqMusicPlaybackHooks::Text QqMusicPlaybackHooks::favoriteSongId(const QString& songPath,
                                                                const QString& mediaIdentity) const {
    if (auto id = qqIdentity(songPath.trimmed())) return id;
    return qqIdentity(mediaIdentity);
}

QqMusicPlaybackHooks::Text QqMusicPlaybackHooks::karaokeSongId(const std::optional<ThirdPartyMusicInfo>& track,
                                                               const QString& songPath) const {
    if (track && track->isQqMusic())
        if (auto id = qqIdentity(track->songPath)) return id;
    return qqIdentity(songPath);
}
