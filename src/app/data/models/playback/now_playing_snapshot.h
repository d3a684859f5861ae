#pragma once
#include "app_export.h"
#include "data/models/device/audio_processing_state.h"
#include "data/models/playback/mqa_playback_status.h"
#include "data/models/playback/now_playing_capabilities.h"
#include <QJsonObject>
#include <QString>
#include <optional>

class StreamingPlaybackHookSet;
struct MusicModel;
struct CurrentPlaylistItem;

// The whole playback at one moment, from "/music/now_playing/v2" (nested
// layout) or the older flat progress keys; both are read for every field.
struct APP_EXPORT NowPlayingSnapshot {
    QString serviceInstanceId;
    QString controlContextId;
    qint64 snapshotRevision = 0;
    double speed = 0.0;  // position ms per clock ms
    qint64 clientRequestStartedAtElapsedMs = 0;
    qint64 clientResponseReceivedAtElapsedMs = 0;
    bool hasActivePlayback = false;
    QString controlTargetPackage;
    QString packageName;
    QString sourceKind;
    QString mediaId;
    QString mediaIdentity;
    QString songPath;
    std::optional<qint64> trackId;
    std::optional<qint64> startOffset;
    std::optional<qint64> endOffset;
    QString title;
    QString artist;
    QString album;
    QString genre;
    QString artworkUrl;
    qint64 positionMs = 0;
    qint64 durationMs = 0;
    bool isPlaying = false;
    bool isBuffering = false;
    std::optional<int> playMode;  // 0..3
    std::optional<bool> favorite;
    qint64 outputSampleRate = 0;
    qint64 outputDisplaySampleRate = 0;
    qint64 outputChannels = 0;
    qint64 outputBitDepth = 0;
    QString outputFormat;
    QString sourceAudioFormat;
    // The playing app's own name for the stream's quality ("hires", "无损"); the push frame carries it too.
    QString sourceAudioQualityLabel;
    std::optional<qint64> technicalInfoVersion;
    std::optional<qint64> sourceAudioSampleRateHz;
    std::optional<qint64> sourceAudioChannels;
    std::optional<qint64> sourceAudioBitDepth;
    std::optional<qint64> sourceAudioBitRate;
    std::optional<AudioProcessingState> audioProcessing;
    std::optional<MqaPlaybackStatus> mqa;
    NowPlayingCapabilities capabilities;

    // `deviceHost`/`devicePort`: where the request went; device-relative
    // artwork paths become URLs on that port. Never fails: irregular values
    // fall back to defaults. The caller checks "code" before reading.
    static NowPlayingSnapshot fromJson(const QJsonObject& json, qint64 requestStartedAtElapsedMs,
                                       qint64 responseReceivedAtElapsedMs, const QString& deviceHost,
                                       int devicePort);

    QString timelineId() const;
    qint64 clientObservationElapsedMs() const;
    QString resolvedSourceKind() const;
    QString displaySource() const;
    NowPlayingCapabilities effectiveCapabilities() const;
    // The flat shape of the older progress reply.
    QJsonObject toProgressMap() const;
    // The playing track, or none without active playback or anything to name it by.
    std::optional<MusicModel> toMusicModel() const;
    // The same, with the queue's current entry when the caller has one: the
    // sample's service (through `hooks`) says whether it is the sample's song
    // and what it lends the sample.
    std::optional<MusicModel> toMusicModel(const StreamingPlaybackHookSet& hooks,
                                           const CurrentPlaylistItem* currentPlayingItem) const;
    // Whether a queue entry's title (and, with `byArtist`, its artist) agree
    // with the sample's wherever both have one, ignoring case and blanks.
    bool agreesWithEntry(const CurrentPlaylistItem& item, bool byArtist) const;

    bool operator==(const NowPlayingSnapshot&) const = default;

private:
    // The track, with the preview offsets taken from `offsetsFrom` when the
    // sample lacks them and missing audio facts from `audioFrom`.
    std::optional<MusicModel> musicModelWith(const CurrentPlaylistItem* offsetsFrom,
                                             const CurrentPlaylistItem* audioFrom) const;
};
