#pragma once
#include "app_export.h"
#include "data/models/streaming/third_party_music_info.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class PlaybackRules;
class QJsonObject;
struct MusicFrame;
struct CurrentPlaylistItem;
struct MusicModel;
struct NowPlayingSnapshot;

// A streaming service's say in what the app believes is playing: how the
// playback rules, the now-playing page and the lyrics tell the service's
// tracks apart and name them, and its decisions where the player's frames need
// one. The rules ask through these hooks and never name a service; each
// service's folder supplies its own. Every default answers as a service that
// claims no track, so the registry's shared default is a plain instance.
//
// Grouped by who asks; a new decision is one virtual with the default that
// keeps behaviour for every other service.
class APP_EXPORT StreamingPlaybackHooks {
public:
    using Text = std::optional<QString>;
    virtual ~StreamingPlaybackHooks();

    // --- identity ---
    // The service's app on the player; empty for the shared default.
    virtual QString package() const { return {}; }
    // Whether a source or package value (a track's source, a frame's package) names this service.
    virtual bool isOwnValue(const Text& value) const;
    // Whether the track is one of this service's songs.
    virtual bool ownsTrack(const ThirdPartyMusicInfo& track) const { return isOwnValue(track.actualSource()); }
    // The service's song id of one of its tracks; none for another service's track.
    virtual Text songId(const ThirdPartyMusicInfo& track) const {
        Q_UNUSED(track);
        return std::nullopt;
    }
    // How the player names the streaming track ("external_" + package + ":" + song id); none without an id.
    virtual Text remoteSourceId(const ThirdPartyMusicInfo& track) const;
    // The package alone, when the track is this service's.
    virtual Text sourcePlatform(const ThirdPartyMusicInfo& track) const;

    // --- list rows ---
    // Every key a list row of the track's song may carry (the song id first): the player may name
    // one song several ways. The default: the song id alone.
    virtual QStringList songKeys(const ThirdPartyMusicInfo& track) const;
    // The keys a list row's song goes by besides the row's id, read from the row's record; the default none.
    virtual QStringList rowSongKeys(const QVariant& record) const {
        Q_UNUSED(record);
        return {};
    }

    // --- playback rules ---
    // Asked by the playback rules about one of the service's tracks (the
    // current one unless said otherwise); the defaults are a service whose app
    // plays what it is told, names songs by its path and has no preview.
    //
    // The key the rules tell this track apart by ("<tag>:<song id>"), in place
    // of its title and artist; none to use those.
    virtual Text trackIdentifierKey(const ThirdPartyMusicInfo& track) const {
        Q_UNUSED(track);
        return std::nullopt;
    }
    // The path a control command names for the track; none for its own song path.
    virtual Text controlSongPath(const ThirdPartyMusicInfo& track) const {
        Q_UNUSED(track);
        return std::nullopt;
    }
    // A control command of this service's app must name a song path.
    virtual bool requiresControlSongPath() const { return false; }
    // Whether a comparable path names one whole song of this service, so two
    // equal paths are the same song whatever their track numbers.
    virtual bool pathNamesWholeSong(const QString& comparablePath) const {
        Q_UNUSED(comparablePath);
        return false;
    }
    // Whether a list's track is the playing one, by the service's song id;
    // none to match by path, title and artist.
    virtual std::optional<bool> matchesListTrack(const ThirdPartyMusicInfo& playing, const MusicModel& track) const {
        Q_UNUSED(playing);
        Q_UNUSED(track);
        return std::nullopt;
    }
    // A progress report names its song by the service's song id, so a report
    // of another id (or title, or artist) is another song's.
    virtual bool reportsProgressBySongId() const { return false; }
    // The service's app takes a play over and confirms it later: the rules
    // hold a track-change window, a pending confirmation, and refuse a pause
    // pressed before the app confirmed.
    virtual bool handsOverPlayback() const { return false; }
    // While the hand-over waits, an authoritative HTTP sample of the player's
    // own source keeps the service's track shown.
    virtual bool keepsTrackForInternalHttpPlayback(const ThirdPartyMusicInfo& current, const Text& artist,
                                                   const std::optional<MusicModel>& localTrack, const Text& mediaId,
                                                   const QString& packageName, const Text& title) const;
    // The preview window of a track playing only a preview: its length in
    // seconds (none for a full track), a device position mapped into it, and
    // whether a position reached its end.
    virtual std::optional<double> previewLengthSeconds(const ThirdPartyMusicInfo& track) const {
        Q_UNUSED(track);
        return std::nullopt;
    }
    virtual double mapPreviewPosition(const ThirdPartyMusicInfo& track, double positionSeconds, double limit) const {
        Q_UNUSED(track);
        Q_UNUSED(limit);
        return positionSeconds;
    }
    virtual bool isPreviewAtLimit(const ThirdPartyMusicInfo& track, double limit, double positionSeconds) const {
        Q_UNUSED(track);
        Q_UNUSED(limit);
        Q_UNUSED(positionSeconds);
        return false;
    }
    // A queue entry's start and end offsets mark the preview window inside
    // the full track, so the now-playing poll fetches the entry when the
    // sample lacks them.
    virtual bool previewWindowFromOffsets() const { return false; }

    // --- frames ---
    // Asked of every registered service about each frame of the player (the
    // service tells whether the frame or the shown track is its own); `rules`
    // holds the state the frame changes. The defaults pass the frame through.
    //
    // The frame as the service reads it before anything else looks at it.
    virtual ThirdPartyMusicInfo reconcileFrame(PlaybackRules& rules, const ThirdPartyMusicInfo& frame) const;
    // The favourite value the app set for the song of `incoming` (else of `previous`), while it outweighs
    // the frame's; none: the frame's (or the shown track's) value stands.
    virtual std::optional<bool> rememberedFavorite(PlaybackRules& rules, const ThirdPartyMusicInfo& incoming,
                                                   const std::optional<ThirdPartyMusicInfo>& previous) const;
    // Whether two tracks are the same song of this service, so the merge keeps the shown song's identity.
    virtual bool isSameSong(PlaybackRules& rules, const ThirdPartyMusicInfo& a, const ThirdPartyMusicInfo& b) const;
    // Whether the frame is a late echo of the song the app just left, to be refused.
    virtual bool isStaleRollback(PlaybackRules& rules, const ThirdPartyMusicInfo& frame, const QString& identifier,
                                 bool isDevicePlayerFrame) const;
    // Whether the service took the frame as its hand-over's pending one (nothing else is done with it).
    virtual bool takePendingFrame(PlaybackRules& rules, const QJsonObject& raw, const ThirdPartyMusicInfo& frame,
                                  const QString& identifier) const;
    // A new track of the service started while playing: open its track-change window.
    virtual void armTrackChangeWindow(PlaybackRules& rules, const QString& identifier) const;
    // Whether a weak frame (no key of its own) belongs to the shown track and keeps its identifier.
    virtual bool anchorsWeakFrame(PlaybackRules& rules, const ThirdPartyMusicInfo& frame,
                                  const std::optional<ThirdPartyMusicInfo>& current) const;

    // --- realtime frames ---
    // The player's text frames that are the service's own, named by a line's key ("<name>:<value>") or an
    // object's "type"; the service applies them to `rules`. The defaults own none.
    virtual bool ownsFrameName(const QString& name) const {
        Q_UNUSED(name);
        return false;
    }
    virtual void applyOwnFrame(PlaybackRules& rules, const MusicFrame& frame) const;
    // Whether the service's hand-over waits through the device's pause report (its app has not confirmed yet).
    virtual bool holdsPauseReport(PlaybackRules& rules) const;
    // Whether a frame of the service's track marks a preview (by its flag or its window), and whether a
    // shown track plays the service's preview, whose window a sparse frame of the same song keeps.
    virtual bool marksPreview(const ThirdPartyMusicInfo& frame) const {
        Q_UNUSED(frame);
        return false;
    }
    virtual bool playsPreview(const ThirdPartyMusicInfo& track) const {
        Q_UNUSED(track);
        return false;
    }

    // --- hand-over and staging ---
    // Asked by the playback rules of the service whose app takes plays over (`handsOverPlayback`) or that
    // stages a play until its app confirms it (`stagesPlayback`); the defaults change nothing.
    virtual void previewHandOverTrack(PlaybackRules& rules, const QString& songId, const QString& title,
                                      const QString& artist, const QString& album, const QString& coverUrl,
                                      std::optional<qint64> durationMs, std::optional<bool> isFavorite,
                                      const Text& qualityLabel) const;
    virtual void updateHandOverFavorite(PlaybackRules& rules, bool isFavorite, const QString& songId) const;
    // Whether the failed favourite change was rolled back.
    virtual bool rollbackHandOverFavorite(PlaybackRules& rules, bool failedValue, bool restoreValue,
                                          const QString& songId) const;
    // The shown track (one of the service's, else the service ignores it) became a favourite or stopped being one.
    virtual void rememberShownFavorite(PlaybackRules& rules, bool isFavorite) const;
    virtual bool stagesPlayback() const { return false; }
    virtual void stagePlayback(PlaybackRules& rules, const MusicModel& track, const QString& songId,
                               const Text& requestId) const;
    virtual void deferStagedFailure(PlaybackRules& rules, const QString& songId, const QString& message,
                                    const Text& requestId) const;
    virtual void markStagedFailed(PlaybackRules& rules, const QString& songId, const QString& message,
                                  const Text& requestId) const;
    // The service app's report of the staged play's state.
    virtual void applyStagingState(PlaybackRules& rules, const QJsonObject& frame) const;
    // The package of an HTTP current-playing track whose path (trimmed, lower case) names one of the service's songs.
    virtual Text packageOfTrackPath(const QString& path) const {
        Q_UNUSED(path);
        return std::nullopt;
    }
    // Whether the service decides the source bit depth a now-playing sample of `package` (lower case) shows,
    // and the one it trusts (none: none shown).
    virtual bool decidesSourceBitDepth(const QString& package) const {
        Q_UNUSED(package);
        return false;
    }
    virtual std::optional<qint64> trustedSourceBitDepth(const NowPlayingSnapshot& snapshot) const;
    // Whether a song path (trimmed, lower case) names one of the service's songs, a sign of a rich description.
    virtual bool namesProviderSong(const QString& path) const {
        Q_UNUSED(path);
        return false;
    }
    // A path naming one of the service's songs in the one form two such paths compare by; none: not its path.
    virtual Text comparableSongPath(const QString& path) const {
        Q_UNUSED(path);
        return std::nullopt;
    }

    // --- now-playing sample ---
    // Whether the player's current queue entry is the song of the service's
    // now-playing sample, so the entry lends the sample what it lacks: the
    // preview offsets (see `previewWindowFromOffsets`) or its audio facts.
    virtual bool isSampleEntry(const NowPlayingSnapshot& sample, const CurrentPlaylistItem& entry) const {
        Q_UNUSED(sample);
        Q_UNUSED(entry);
        return false;
    }
    // The service's samples leave out audio facts that its queue entry carries.
    virtual bool entryLendsAudio() const { return false; }

    // --- play queue ---
    // A queue entry as the queue sheet asks about it: whether its own values
    // name the service's app, the app track shown (if any) with the managed
    // app that track belongs to, whether the entry carries one of the
    // service's song ids, and its path.
    struct QueueEntry {
        bool namesService = false;
        const ThirdPartyMusicInfo* appTrack = nullptr;
        QString appTrackPackage;
        bool hasOwnSongId = false;
        QString musicPath;
    };
    // Whether the service's app plays the entry through its own control when
    // tapped; the default leaves it to the plain play command.
    virtual bool playsQueueEntry(const QueueEntry& entry) const {
        Q_UNUSED(entry);
        return false;
    }
    // The service's song id in a queue entry's path or URL while one of its songs plays
    // (the entry may carry the bare id the player's sample names).
    virtual Text queueEntrySongId(const QString& value) const { return songIdInValue(value); }

    // --- recent plays ---
    // Whether a recent-play record's source platform (trimmed, lower case) names this service.
    virtual bool isRecentPlaySource(const QString& platform) const {
        Q_UNUSED(platform);
        return false;
    }
    // Whether a "vsnmedia://<host>/<segment>/song/<id>" record is this service's (both lower case).
    virtual bool isRecentPlayMedia(const QString& host, const QString& segment) const {
        Q_UNUSED(host);
        Q_UNUSED(segment);
        return false;
    }
    // Whether the service's recent plays are offered outside Greater China.
    virtual bool offersRecentPlaysOutsideChina() const { return true; }

    // --- now playing ---
    // The service's app resumes its own session when a play names no song.
    virtual bool resumesWithoutSongPath() const { return false; }
    // The catalogue key shown when a play of the service's track lacks the song it needs; empty: none of its own.
    virtual QString missingSongMessageKey() const { return {}; }
    // Whether the service's app owns the transport row's playback (the row then is not the library's):
    // `metadataSource` is the track's lower-cased metadata source, `managesPlayback` that the service plays now.
    virtual bool ownsPlaybackControls(const QString& metadataSource, bool managesPlayback) const {
        Q_UNUSED(metadataSource);
        Q_UNUSED(managesPlayback);
        return false;
    }
    // Whether the now-playing page hides its "more" button for the service's tracks.
    virtual bool hidesSongMore() const { return false; }
    // The play mode the page shows for the player's `mode`.
    virtual int shownPlayMode(int mode) const { return mode; }
    // The mode a press moves to when the player lists no modes; none: the shared cycle.
    virtual std::optional<int> nextPlayMode(int current) const {
        Q_UNUSED(current);
        return std::nullopt;
    }
    // The song id a favourite names, from the track's path, else the player's media identity; none without one.
    virtual Text favoriteSongId(const QString& songPath, const QString& mediaIdentity) const {
        Q_UNUSED(songPath);
        Q_UNUSED(mediaIdentity);
        return std::nullopt;
    }
    // The song path a favourite names for the song id ("external_" + package + ":" + id).
    virtual QString favoriteSongPath(const QString& songId) const;
    // Whether the track's own song path, when it has one, is named instead of the built one.
    virtual bool favoriteNamesTrackPath() const { return true; }
    // Whether the favourite state follows the hand-over's record of the song instead of the track's.
    virtual bool favoriteFollowsHandOver() const { return false; }
    // The words shown when removing a favourite cannot be asked of the app (a UI literal); empty: it can.
    virtual QString favoriteRemovalRefusal() const { return {}; }
    // The song id the karaoke page names for the track (or for `songPath` alone); none without one.
    virtual Text karaokeSongId(const std::optional<ThirdPartyMusicInfo>& track, const QString& songPath) const {
        Q_UNUSED(track);
        Q_UNUSED(songPath);
        return std::nullopt;
    }
    // Whether the karaoke sheet lists only the modes the song offers (else every mode, the missing ones disabled).
    virtual bool karaokeListsOnlySupportedModes() const { return false; }
    // The song id the lyrics ask with for one of the service's tracks; none: they ask by title and path.
    virtual Text lyricSongId(const ThirdPartyMusicInfo& track) const { return songId(track); }
    // The song id the lyrics ask with when only a path names the song; none: the path says nothing.
    virtual Text lyricSongIdFromPath(const QString& path) const {
        Q_UNUSED(path);
        return std::nullopt;
    }

    // --- policies ---
    // Asked by the playback policies, the queue window and the device commands
    // about a service whose app the player hosts and controls itself. Values
    // come trimmed and lower case; the defaults claim nothing.
    //
    // Whether a source value is one of the names the managed app goes by (a name decides alone).
    virtual bool isManagedSourceName(const QString& value) const {
        Q_UNUSED(value);
        return false;
    }
    // Whether a song path names one of the managed app's songs.
    virtual bool isManagedSongPath(const QString& path) const {
        Q_UNUSED(path);
        return false;
    }
    // The song id the service's rules find in one raw value (not normalised); none without one.
    virtual Text songIdInValue(const QString& value) const {
        Q_UNUSED(value);
        return std::nullopt;
    }
    // Whether another app's package the player may report for the service's
    // songs counts as the service in a mixed queue (its skips go to the player).
    virtual bool isSkipSourceAlias(const QString& value) const {
        Q_UNUSED(value);
        return false;
    }
    // Whether a queue entry's source value names the service (a skip alias or a short name).
    virtual bool isPlaylistSourceAlias(const QString& value) const { return isSkipSourceAlias(value); }
    // Whether the AI encyclopedia names the service's tracks by their own title and artist first.
    virtual bool namesTrackFirstInEncyclopedia() const { return false; }
    // Whether a track's quality word (lower case) only names the service, not a quality.
    virtual bool isServiceWord(const QString& word) const {
        Q_UNUSED(word);
        return false;
    }
    // Whether a track's format word (lower case, "-" as "_") is one of the quality levels the
    // service's app writes there; such a word under the player's title is the sample rate's.
    virtual bool isOwnQualityLevel(const QString& word) const {
        Q_UNUSED(word);
        return false;
    }
    // Whether the service's quality badge follows the sample rate alone, not its quality word.
    virtual bool ratesQualityBySampleRate() const { return false; }
    // Whether the format word under the player's title for the service's song is its sample
    // rate's word (无损, 母带), not the format the player names.
    virtual bool wordsFormatBySampleRate() const { return ratesQualityBySampleRate(); }

    // --- source apps ---
    // Whether a source value, package, id or path (trimmed, lower case) names
    // the service's app as the one a track comes from.
    virtual bool isSourceAppValue(const QString& value) const {
        Q_UNUSED(value);
        return false;
    }
};

// The registered services' hooks as one list: which service a track or a
// package belongs to. It does not own the hooks (their services do).
class APP_EXPORT StreamingPlaybackHookSet {
public:
    void add(const StreamingPlaybackHooks* hooks);
    void remove(const StreamingPlaybackHooks* hooks);
    // The hooks of the service the track belongs to; null when no service claims it.
    const StreamingPlaybackHooks* forTrack(const ThirdPartyMusicInfo& track) const;
    // The hooks of the service whose app `packageOrSource` names; null for none.
    const StreamingPlaybackHooks* forValue(const StreamingPlaybackHooks::Text& packageOrSource) const;
    // Either lookup, or the shared default (claims nothing) instead of null.
    const StreamingPlaybackHooks& forTrackOrDefault(const ThirdPartyMusicInfo& track) const;
    const StreamingPlaybackHooks& forValueOrDefault(const StreamingPlaybackHooks::Text& packageOrSource) const;
    const QList<const StreamingPlaybackHooks*>& all() const { return m_hooks; }

    // --- playback rules ---
    // The hooks of a track that may be absent, or the shared default.
    const StreamingPlaybackHooks& forCurrent(const std::optional<ThirdPartyMusicInfo>& track) const;
    // Whether a registered service says the path names one whole song.
    bool pathNamesWholeSong(const QString& comparablePath) const;
    // Whether the sample's service takes its preview window from the queue entry's offsets.
    bool needsQueueEntryOffsets(const NowPlayingSnapshot& snapshot) const;

    // --- realtime frames ---
    // The hooks of the service whose frames are named `name`; null for none.
    const StreamingPlaybackHooks* forFrameName(const QString& name) const;
    // Whether a registered service says the path (trimmed, lower case) names one of its songs.
    bool namesProviderSong(const QString& path) const;
    // The first service's comparable form of a path naming one of its songs; none when none names it.
    StreamingPlaybackHooks::Text comparableSongPath(const QString& path) const;

    // --- hand-over and staging ---
    // The first service whose app takes plays over, and the first that stages them; null for none.
    const StreamingPlaybackHooks* handOverService() const;
    const StreamingPlaybackHooks* stagingService() const;
    // --- now-playing sample ---
    // Whether the active sample's service takes audio facts from the queue entry and the sample lacks some.
    bool needsQueueEntryAudio(const NowPlayingSnapshot& snapshot) const;

private:
    QList<const StreamingPlaybackHooks*> m_hooks;
    StreamingPlaybackHooks m_default;
};
