#pragma once
#include "app_export.h"
#include "data/models/streaming/third_party_music_info.h"

// How a track is recognised as QQ Music's and which song it is: QQ Music names
// a song by its canonical identity ("qqmusic:song:mid:<mid>" or
// "qqmusic:song:id:<n>").
namespace QqMusicTrackIdentity {
using Text = std::optional<QString>;
inline constexpr auto kPackage = "com.vessany.qqmusic";

APP_EXPORT bool isOwnValue(const Text& value);
APP_EXPORT Text extractMediaId(const Text& reference);
// "qqmusic:song:mid:<mid>" or "qqmusic:song:id:<n>", or none.
APP_EXPORT Text normalizeSongIdentity(const Text& reference);
// By mid when the mid is valid, else by a numeric id of at least 1, else none.
APP_EXPORT Text buildSongIdentity(const Text& songId, const Text& songMid);
APP_EXPORT bool ownsTrack(const ThirdPartyMusicInfo& track);
APP_EXPORT Text songIdentity(const ThirdPartyMusicInfo& track);
// The track's identity matches the song's mid identity or its numeric-id
// identity (a track named by mid never matches by numeric id).
APP_EXPORT bool matchesSong(const ThirdPartyMusicInfo& track, const Text& songId, const Text& songMid);
// Every identity the player's track may name its song by: its own identity,
// and a bare reference ("qqmusic:song:<x>", "qq://song/<x>") read as a mid
// and, when it is a number, as a numeric id. Empty for another service's track.
APP_EXPORT QStringList songKeys(const ThirdPartyMusicInfo& track);
// The identities of a song of a list: by its mid and by its numeric id.
APP_EXPORT QStringList itemKeys(const Text& songId, const Text& songMid);
// The song path a frame of this service gets from its references: the
// identity, else "qqmusic:song:" + the media id; none when neither reads.
APP_EXPORT Text songPathFrom(const QList<Text>& references);
}  // namespace QqMusicTrackIdentity
