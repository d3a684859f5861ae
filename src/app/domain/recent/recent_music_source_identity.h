#pragma once
#include "app_export.h"
#include "domain/recent/recent_music_origin.h"
#include <QString>

struct ThirdPartyMusicInfo;
class StreamingPlaybackHookSet;

// The origin of a recently played entry and, for a streaming service, the
// service's package and its song id.
struct APP_EXPORT RecentMusicSourceIdentity {
    RecentMusicOrigin origin = RecentMusicOrigin::local;
    QString mediaId;
    QString service;  // the package of a streaming origin's service

    static RecentMusicSourceIdentity local() { return {RecentMusicOrigin::local, {}, {}}; }
    static RecentMusicSourceIdentity unsupported() { return {RecentMusicOrigin::unsupported, {}, {}}; }
    static RecentMusicSourceIdentity streaming(QString service, QString mediaId) {
        return {RecentMusicOrigin::streaming, std::move(mediaId), std::move(service)};
    }

    // Whether the streaming track the device reports now is this entry.
    bool matchesThirdParty(const ThirdPartyMusicInfo* track, const StreamingPlaybackHookSet& hooks) const;
    // The service's song id of a reported track, when the track is this entry's service's; empty otherwise.
    QString thirdPartyMediaId(const ThirdPartyMusicInfo& track, const StreamingPlaybackHookSet& hooks) const;

    bool operator==(const RecentMusicSourceIdentity&) const = default;
};
