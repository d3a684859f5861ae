#pragma once
#include "app_export.h"
#include "domain/streaming/streaming_playback_hooks.h"

// Apple Music's say in what the playback rules believe is playing.
class APP_EXPORT AppleMusicPlaybackHooks final : public StreamingPlaybackHooks {
public:
    QString package() const override { return QStringLiteral("com.vessany.vsnapplemusic"); }
    bool isOwnValue(const Text& value) const override;
    bool ownsTrack(const ThirdPartyMusicInfo& track) const override;
    Text songId(const ThirdPartyMusicInfo& track) const override;

    Text controlSongPath(const ThirdPartyMusicInfo& track) const override;

    // --- list rows ---
    // A row's record names its song by the id the player plays (a library entry's catalogue id)
    // and its own id, at its top or under the queue track it carries.
    QStringList rowSongKeys(const QVariant& record) const override;

    // --- realtime frames ---
    // Its app reports the staged play's state in a frame of its own.
    bool ownsFrameName(const QString& name) const override { return name == QLatin1String("appleMusicPlaybackState"); }
    void applyOwnFrame(PlaybackRules& rules, const MusicFrame& frame) const override;

    // --- hand-over and staging ---
    // A play shows at once, paused, until its app confirms it.
    bool stagesPlayback() const override { return true; }
    void stagePlayback(PlaybackRules& rules, const MusicModel& track, const QString& songId,
                       const Text& requestId) const override;
    void deferStagedFailure(PlaybackRules& rules, const QString& songId, const QString& message,
                            const Text& requestId) const override;
    void markStagedFailed(PlaybackRules& rules, const QString& songId, const QString& message,
                          const Text& requestId) const override;
    void applyStagingState(PlaybackRules& rules, const QJsonObject& frame) const override;
    Text packageOfTrackPath(const QString& path) const override;
    // The bit depth of its songs is trusted only from the player's own app report of a known version.
    bool decidesSourceBitDepth(const QString& package) const override;
    std::optional<qint64> trustedSourceBitDepth(const NowPlayingSnapshot& snapshot) const override;
    bool namesProviderSong(const QString& path) const override { return isManagedSongPath(path); }

    // --- recent plays ---
    bool isRecentPlaySource(const QString& platform) const override {
        return platform == package() || platform == u"apple_music";
    }
    bool isRecentPlayMedia(const QString& host, const QString& segment) const override {
        return host == package() && segment == u"apple_music";
    }

    bool ownsPlaybackControls(const QString& metadataSource, bool managesPlayback) const override {
        Q_UNUSED(metadataSource);
        return managesPlayback;
    }

    Text favoriteSongId(const QString& songPath, const QString& mediaIdentity) const override;
    QString favoriteSongPath(const QString& songId) const override;
    QString favoriteRemovalRefusal() const override { return QStringLiteral("Apple Music 暂不支持远程取消收藏"); }

    // --- play queue ---
    // An entry is the app's by its song path alone, whatever is playing.
    bool playsQueueEntry(const QueueEntry& entry) const override;

    // --- policies ---
    bool isManagedSourceName(const QString& value) const override;
    bool isManagedSongPath(const QString& path) const override;
    Text songIdInValue(const QString& value) const override;
    bool isServiceWord(const QString& word) const override;
    // Its app writes its own name where the format goes.
    bool isOwnQualityLevel(const QString& word) const override { return word == u"apple_music"; }
    bool ratesQualityBySampleRate() const override { return true; }
    bool isSkipSourceAlias(const QString& value) const override;
    bool isPlaylistSourceAlias(const QString& value) const override;
    bool namesTrackFirstInEncyclopedia() const override { return true; }

    // --- source apps ---
    // Its own apps on the player, the classical one among them, are its app too.
    bool isSourceAppValue(const QString& value) const override {
        return isManagedSourceName(value) || isManagedSongPath(value) || isSkipSourceAlias(value);
    }
};
