#pragma once
#include "app_export.h"
#include "domain/recent/recent_music_origin.h"
#include <QString>

struct ThirdPartyMusicInfo;

// The origin of a recently played entry and, for a streaming service, its song id.
struct APP_EXPORT RecentMusicSourceIdentity {
    RecentMusicOrigin origin = RecentMusicOrigin::local;
    QString mediaId;

    static RecentMusicSourceIdentity local() { return {RecentMusicOrigin::local, {}}; }
    static RecentMusicSourceIdentity unsupported() { return {RecentMusicOrigin::unsupported, {}}; }

    // Whether the streaming track the device reports now is this entry.
    bool matchesThirdParty(const ThirdPartyMusicInfo* track) const;
    // The service's song id of a reported track, for this origin; empty when none.
    static QString thirdPartyMediaId(RecentMusicOrigin origin, const ThirdPartyMusicInfo& track);

    bool operator==(const RecentMusicSourceIdentity&) const = default;
};
