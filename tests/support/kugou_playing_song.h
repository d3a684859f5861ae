#pragma once
#include "data/models/streaming/third_party_music_info.h"
#include <QString>

// A Kugou song as the player reports it playing in place of a library track.
namespace KugouPlayingSong {
inline const QString kPackage = QStringLiteral("com.vessany.kugouhifi");

inline ThirdPartyMusicInfo info(const QString& id) {
    ThirdPartyMusicInfo info;
    info.title = QStringLiteral("Song ") + id;
    info.artist = QStringLiteral("Singer");
    info.metadataKeySource = kPackage;
    info.songPath = QStringLiteral("kugouhifi://play?songId=") + id;
    info.durationMs = 200'000;
    return info;
}
}  // namespace KugouPlayingSong
