/*
 * Receives what the foreground poll learns over HTTP, so that the poll needs no knowledge of how
 * playback state is kept. A refresh first sets the v2 mode, then offers the v2 snapshot if there
 * is one. Output details follow, and after them either the inactive call or the sequence of
 * source, metadata and progress. The poll holds a plain pointer to the sink and does not own it.
 */
#pragma once
#include "app_export.h"
#include "data/models/library/music_model.h"
#include "data/models/playback/current_playlist_item.h"
#include "data/models/playback/now_playing_snapshot.h"
#include <QString>
#include <optional>

// The playback state operations the foreground poll feeds; the playback
// state implements them. Absent values are none, as the player sent them.
class APP_EXPORT ForegroundPollSink {
public:
    virtual ~ForegroundPollSink() = default;

    // Called on each refresh that gets as far as reading, before the first request, with false for
    // players that lack v2.
    virtual void configureHttpNowPlayingV2(bool enabled) = 0;
    // False when the snapshot was ignored as a stale local selection.
    virtual bool applyNowPlayingV2Contract(const NowPlayingSnapshot& snapshot,
                                           const std::optional<CurrentPlaylistItem>& currentPlayingItem) = 0;
    // Arrives before the poll decides whether playback is active, so it must not be taken as a
    // sign that something plays.
    virtual void updateOutputAudioInfo(qint64 bitDepth, qint64 channels, const QString& format, qint64 sampleRate) = 0;
    // Ends the cycle: no source, metadata or progress call follows it.
    virtual void syncInactivePlaybackFromHttp(const QString& reason) = 0;
    // Comes before the metadata and progress of the same reply; the track is none when the player
    // gave no usable song.
    virtual void prepareForAuthoritativeHttpPlaybackSource(const std::optional<QString>& artist,
                                                           const std::optional<MusicModel>& track,
                                                           const std::optional<QString>& mediaId,
                                                           const std::optional<QString>& sourcePackage,
                                                           const std::optional<QString>& title) = 0;
    // True when the package is a streaming-app source and the snapshot was applied.
    // `clientRequestStartedAtElapsedMs`: when the answer's request left (0 unknown).
    virtual bool syncThirdPartyPlaybackSnapshotFromHttp(const std::optional<QString>& album,
                                                        const std::optional<QString>& artist,
                                                        const std::optional<MusicModel>& track, qint64 duration,
                                                        const std::optional<QString>& mediaId,
                                                        const std::optional<QString>& mediaIdentity,
                                                        const std::optional<QString>& sourcePackage,
                                                        const std::optional<QString>& title,
                                                        qint64 clientRequestStartedAtElapsedMs) = 0;
    // The poll calls this only after its source comparison has accepted the track.
    virtual void syncCurrentPlayingMusicFromHttp(const MusicModel& model, qint64 clientRequestStartedAtElapsedMs) = 0;
    // The poll passes the package trimmed and in lower case, so a comparison has to expect that
    // form.
    virtual bool isThirdPartyPlaybackPackage(const QString& package) const = 0;
    // Stands in for the playback source when the progress reply is missing.
    virtual std::optional<QString> activePlaybackPackageName() const = 0;
    // Position and duration are in milliseconds; a duration below 1 means unknown, and the poll
    // sends it all the same.
    virtual void updateRealTimeProgress(qint64 position, qint64 duration, std::optional<bool> isPlaying,
                                        const std::optional<QString>& artist, const std::optional<QString>& mediaId,
                                        const std::optional<QString>& sourcePackage, const std::optional<QString>& title,
                                        bool isHttpNowPlayingV2 = false) = 0;
};
