/*
 * Adapts the poll's sink interface to the playback state, so the poll can report what it fetched
 * through ForegroundPollSink without naming MusicProvider. Calls go one way, from the poll into
 * the provider, and come back at most with a bool or a package name. The object holds no data of
 * its own besides the reference to the provider.
 */
#pragma once
#include "app_export.h"
#include "data/services/session/foreground_poll_sink.h"

// A forward declaration is enough because the class only stores a reference; the full type is
// needed where the methods are defined.
class MusicProvider;

// Hands the foreground poll's answers to the playback state.
class APP_EXPORT MusicProviderPollSink final : public ForegroundPollSink {
public:
    // Takes no ownership: the provider must outlive this sink.
    explicit MusicProviderPollSink(MusicProvider& music) : m_music(music) {}

    void configureHttpNowPlayingV2(bool enabled) override;
    bool applyNowPlayingV2Contract(const NowPlayingSnapshot& snapshot,
                                   const std::optional<CurrentPlaylistItem>& currentPlayingItem) override;
    // Accepts 64-bit figures, but those outside int's range are clamped to its limits, not
    // rejected.
    void updateOutputAudioInfo(qint64 bitDepth, qint64 channels, const QString& format, qint64 sampleRate) override;
    void syncInactivePlaybackFromHttp(const QString& reason) override;
    void prepareForAuthoritativeHttpPlaybackSource(const std::optional<QString>& artist,
                                                   const std::optional<MusicModel>& track,
                                                   const std::optional<QString>& mediaId,
                                                   const std::optional<QString>& sourcePackage,
                                                   const std::optional<QString>& title) override;
    bool syncThirdPartyPlaybackSnapshotFromHttp(const std::optional<QString>& album,
                                                const std::optional<QString>& artist,
                                                const std::optional<MusicModel>& track, qint64 duration,
                                                const std::optional<QString>& mediaId,
                                                const std::optional<QString>& mediaIdentity,
                                                const std::optional<QString>& sourcePackage,
                                                const std::optional<QString>& title,
                                                qint64 clientRequestStartedAtElapsedMs) override;
    void syncCurrentPlayingMusicFromHttp(const MusicModel& model, qint64 clientRequestStartedAtElapsedMs) override;
    bool isThirdPartyPlaybackPackage(const QString& package) const override;
    std::optional<QString> activePlaybackPackageName() const override;
    void updateRealTimeProgress(qint64 position, qint64 duration, std::optional<bool> isPlaying,
                                const std::optional<QString>& artist, const std::optional<QString>& mediaId,
                                const std::optional<QString>& sourcePackage, const std::optional<QString>& title,
                                bool isHttpNowPlayingV2) override;

private:
    // A reference cannot be rebound, so a sink serves the same provider for its whole life.
    MusicProvider& m_music;
};
