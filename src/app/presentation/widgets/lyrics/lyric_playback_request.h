#pragma once
#include "app_export.h"
#include "data/models/library/music_model.h"
#include "data/models/streaming/third_party_music_info.h"
#include "data/services/lyrics/lyric_service.h"
#include "domain/playback/managed_music_source_policy.h"
#include "domain/streaming/streaming_playback_hooks.h"
#include <QString>
#include <optional>

class MusicProvider;

// The track whose lyrics are wanted, and the key that names it: two states of
// the player that give the same key show the same lyrics. Texts are trimmed;
// empty texts are held as absent.
struct APP_EXPORT LyricPlaybackRequest {
    QString title;  // never empty
    std::optional<QString> artist;
    std::optional<QString> album;
    std::optional<int> durationSec;
    std::optional<QString> musicPath;
    std::optional<int> trackId;  // positive, and never for a streaming app's track
    std::optional<QString> sourcePlatform;
    std::optional<QString> songId;
    std::optional<QString> remoteSourceId;
    QString requestKey;

    struct ExternalIdentity {
        QString remoteSourceId;
        QString songId;
        QString sourcePlatform;
    };

    // None without a title on either side.
    // `hooks`: the registered services, which name their own songs.
    static std::optional<LyricPlaybackRequest> from(const StreamingPlaybackHookSet& hooks,
                                                    const std::optional<MusicModel>& local,
                                                    const std::optional<ThirdPartyMusicInfo>& info,
                                                    const QString& identitySource);
    static std::optional<LyricPlaybackRequest> fromProvider(const MusicProvider& music);
    // The player's own app first, else the one the controls address.
    static QString identitySourceOf(const MusicProvider& music);
    // Whether the device's now-playing report describes the track better than the library row.
    static bool preferRealtime(const std::optional<MusicModel>& local, const std::optional<ThirdPartyMusicInfo>& info);
    // The track's own source values, as the managed-source rule reads them.
    static ManagedMusicSourcePolicy::TrackSources trackSourcesOf(const std::optional<ThirdPartyMusicInfo>& info,
                                                                 const QString& songPath);
    // The service that plays: the managed source the identity source and the track's values name.
    static const StreamingPlaybackHooks* playingService(const StreamingPlaybackHookSet& hooks,
                                                        const std::optional<ThirdPartyMusicInfo>& info,
                                                        const QString& identitySource, const QString& songPath);
    static std::optional<ExternalIdentity> externalIdentity(const StreamingPlaybackHookSet& hooks,
                                                            const std::optional<ThirdPartyMusicInfo>& info,
                                                            const QString& identitySource, const QString& songPath);
    static std::optional<QString> lyricMusicPath(const StreamingPlaybackHookSet& hooks, const QString& identitySource,
                                                 const QString& remoteSourceId,
                                                 const QString& songPath,
                                                 const std::optional<ThirdPartyMusicInfo>& info);
    // Whole seconds rounded up; none below 1 ms.
    static std::optional<int> ceilSeconds(std::optional<qint64> ms);

    LyricService::Query query() const;
    bool operator==(const LyricPlaybackRequest&) const = default;
};
