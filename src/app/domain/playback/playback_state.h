#pragma once
#include "data/models/device/audio_processing_state.h"
#include "data/models/library/music_model.h"
#include "data/models/playback/mqa_playback_status.h"
#include "data/models/playback/now_playing_capabilities.h"
#include "data/models/streaming/third_party_music_info.h"
#include "domain/playback/favorite_snapshot_store.h"
#include "domain/playback/favorite_state_overrides.h"
#include "domain/playback/playback_command_lock.h"
#include "domain/playback/playback_timeline.h"
#include <QList>
#include <QString>
#include <optional>

// Everything the app knows about what the current player plays, as one value.
// `PlaybackHandlers` turn (state, input, now) into the next state; the
// provider stores it and tells QML which group changed. The first five groups
// are what a reader sees; the rest is bookkeeping for the guard windows.
// Every `...At` / `...Until` holds monotonic milliseconds.
struct PlaybackState {
    // The library track the player plays, and the play state shown for it.
    struct Track {
        std::optional<MusicModel> currentMusic;
        bool isPlaying = false;
        std::optional<bool> explicitPlayingState;
        int playMode = 0;
        std::optional<QString> errorMessage;
        bool operator==(const Track&) const = default;
    };
    // What a streaming app (or an input) plays, as the device described it.
    struct AppTrack {
        std::optional<ThirdPartyMusicInfo> thirdPartyMusicInfo;
        std::optional<QString> activePlaybackPackageName;
        // The description's own equality skips the cover, genre and
        // segment, which readers do see.
        bool operator==(const AppTrack& o) const {
            if (thirdPartyMusicInfo != o.thirdPartyMusicInfo ||
                activePlaybackPackageName != o.activePlaybackPackageName)
                return false;
            if (!thirdPartyMusicInfo) return true;
            const ThirdPartyMusicInfo &a = *thirdPartyMusicInfo, &b = *o.thirdPartyMusicInfo;
            return a.artworkUrl == b.artworkUrl && a.artworkThumbnailUrl == b.artworkThumbnailUrl &&
                   a.genre == b.genre && a.startOffset == b.startOffset && a.endOffset == b.endOffset;
        }
    };
    struct Progress {
        double storedPosition = 0;
        double totalDuration = 0;
        double storedProgressPercentage = 0;
        bool operator==(const Progress&) const = default;
    };
    // The version-2 now-playing contract of the HTTP poll.
    struct Contract {
        bool httpNowPlayingV2Enabled = false;
        std::optional<NowPlayingCapabilities> nowPlayingCapabilities;
        bool hasActivePlayback = false;
        QString controlContextId;
        QString nowPlayingSourcePackage;
        QString nowPlayingControlPackage;
        QString nowPlayingSourceKind;
        QString nowPlayingMediaIdentity;
        QString nowPlayingLocalPath;
        std::optional<qint64> nowPlayingSourceBitDepth;
        // The snapshot's quality label, for the track the app describes from this poll.
        QString nowPlayingQualityLabel;
        std::optional<AudioProcessingState> audioProcessing;
        std::optional<MqaPlaybackStatus> mqaStatus;
        bool operator==(const Contract&) const = default;
    };
    struct OutputAudio {
        int outputSampleRate = 0;
        int outputChannels = 0;
        int outputBitDepth = 0;
        QString outputFormat;
        bool operator==(const OutputAudio&) const = default;
    };

    // Which track frames and progress samples belong to.
    struct Identity {
        std::optional<QString> currentTrackIdentifier;
        std::optional<QString> lastThirdPartyPackageName;
        std::optional<qint64> lastThirdPartySnapshotAt;
        std::optional<QString> lastThirdPartyIdentifier;
        std::optional<qint64> lastThirdPartyIdentifierAt;
        std::optional<qint64> lastDevicePlayerFrameAt;
        bool operator==(const Identity&) const = default;
    };
    // The smoothed position, a seek waiting for the device, the last realtime sample.
    struct Timeline {
        PlaybackTimeline playbackTimeline = PlaybackTimeline();
        std::optional<qint64> pendingSeekTargetMs;
        qint64 pendingSeekStartedAtElapsedMs = 0;
        QString pendingSeekTimelineId;
        std::optional<qint64> lastRealTimeProgressAt;
        std::optional<qint64> lastRealTimeProgressDurationMs;
        std::optional<QString> lastRealTimeProgressPackage;
        // The running tick counts a preview window, not the whole track.
        bool progressTimerPreview = false;
        bool operator==(const Timeline&) const = default;
    };
    // Windows that keep late device echoes from undoing the user's newer choice.
    struct Guards {
        PlaybackCommandLock commandLock;
        std::optional<MusicModel> pendingLocalSelection;
        std::optional<qint64> pendingLocalSelectionAt;
        FavoriteStateOverrides favoriteOverrides;
        bool operator==(const Guards&) const = default;
    };
    // A streaming hand-over: a chosen track shown before the device confirms it.
    struct HandOver {
        bool pending = false;
        std::optional<qint64> pendingAt;
        std::optional<qint64> transitionUntil;
        std::optional<QString> transitionIdentifier;
        FavoriteSnapshotStore favoriteSnapshots;
        bool operator==(const HandOver&) const = default;
    };
    // A streaming song staged on the device, waiting for its confirmation.
    struct Staging {
        std::optional<QString> pendingSongId;
        std::optional<QString> pendingRequestId;
        std::optional<QString> confirmedSongId;
        std::optional<QString> confirmedRequestId;
        bool pendingAcknowledged = false;
        QString failureMessage;  // what a staged song that never plays says; its service sets it as it stages
        bool operator==(const Staging&) const = default;
    };

    Track track;
    AppTrack app;
    Progress progress;
    Contract contract;
    OutputAudio output;
    Identity identity;
    Timeline timeline;
    Guards guards;
    HandOver handOver;
    Staging staging;
    // Bumped by every progress tick: progress bars redraw, nothing else does.
    int playbackProgressTicks = 0;

    bool operator==(const PlaybackState&) const = default;
};

// Something a handler wants done outside the value: timers the provider owns.
struct PlaybackEffect {
    enum class Kind {
        startProgressTimer,           // repeating, every `intervalMs`
        stopProgressTimer,
        startStagingConfirmation,  // single shot after `intervalMs`, for `songId` / `requestId`
        stopStagingConfirmation,
        redrawProgress,               // progress readers refresh even if no stored value changed
    };
    Kind kind;
    qint64 intervalMs = 0;
    QString songId;
    std::optional<QString> requestId;
    bool operator==(const PlaybackEffect&) const = default;
};

// A handler's answer: the next state and the effects to run, in order.
struct PlaybackStep {
    PlaybackState state;
    QList<PlaybackEffect> effects;
};
