#include "domain/recent/recent_music_source_identity.h"
#include "data/models/streaming/third_party_music_info.h"

QString RecentMusicSourceIdentity::thirdPartyMediaId(RecentMusicOrigin origin, const ThirdPartyMusicInfo& track) {
    std::optional<QString> id;
    switch (origin) {
    case RecentMusicOrigin::appleMusic: id = track.appleMusicSongId(); break;
    case RecentMusicOrigin::netease: id = track.cloudMusicSongId(); break;
    case RecentMusicOrigin::kugou: id = track.kugouHifiSongId(); break;
    case RecentMusicOrigin::local:
    case RecentMusicOrigin::unsupported: break;
    }
    return id.value_or(QString()).trimmed();
}

bool RecentMusicSourceIdentity::matchesThirdParty(const ThirdPartyMusicInfo* track) const {
    if (origin == RecentMusicOrigin::local || origin == RecentMusicOrigin::unsupported || !track) return false;
    const QString theirs = thirdPartyMediaId(origin, *track);
    return !mediaId.isEmpty() && !theirs.isEmpty() && mediaId == theirs;
}
