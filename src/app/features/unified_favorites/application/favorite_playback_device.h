#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "data/models/library/music_model.h"
#include "features/unified_favorites/domain/favorite_records.h"
#include <QCoroTask>
#include <QMetaObject>
#include <functional>

class QObject;
class StreamingPlaybackHookSet;
struct ThirdPartyMusicInfo;

// What playing a favourite needs of the player and of the playback state.
class APP_EXPORT FavoritePlaybackDevice {
public:
    virtual ~FavoritePlaybackDevice() = default;
    // Plays the device's favourite songs from `track`.
    virtual QCoro::Task<Outcome<>> playFavoriteSong(MusicModel track) = 0;
    // Plays a recent play again, by the device's record.
    virtual QCoro::Task<Outcome<>> playRecentPlayed(MusicModel track, qint64 recordId) = 0;
    // Hands a streaming entry to its service, `queue` being its section's entries;
    // without a service, "not available" (StreamingUnavailable).
    virtual QCoro::Task<Outcome<>> playStreaming(FavoriteItem item, QList<FavoriteItem> queue);
    // The name of a streaming source's service, as its tab gives it, for the hub's messages; empty: none.
    virtual QString streamingName(const FavoriteSource& source) const;
    // Whether the player plays a streaming entry, as its service reads the reported track.
    virtual bool isStreamingSelection(const FavoriteItem& item) const;
    // Whether a streaming entry's play waits for the player to report it.
    virtual bool confirmsStreamingPlayback(const FavoriteItem& item) const;
    // Shows `track` as playing before the player reports it.
    virtual void showPlaying(const MusicModel& track) = 0;
    virtual const MusicModel* currentTrack() const = 0;
    virtual const ThirdPartyMusicInfo* currentStreamingTrack() const = 0;
    // Whether the player plays this library song, as the playback state reads it (the same
    // song, or the same file and track, whichever app of the player reports it); by
    // default the current track's identity alone.
    virtual bool isLocalTrackPlaying(const MusicModel& track) const;
    // The registered services' playback hooks: which service a record or a track is.
    virtual const StreamingPlaybackHookSet& playbackHooks() const = 0;
    // Calls `onChange` (in `receiver`'s thread, while it lives) whenever what plays changes.
    virtual QMetaObject::Connection watchPlayback(QObject* receiver, std::function<void()> onChange) = 0;
};
