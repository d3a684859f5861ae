#pragma once
#include "app_export.h"
#include "domain/streaming/streaming_playback_hooks.h"

// Kugou's say in what the playback rules believe is playing: its app takes a
// play over and confirms it later, and it may play only a preview window.
class APP_EXPORT KugouPlaybackHooks final : public StreamingPlaybackHooks {
public:
    QString package() const override { return QStringLiteral("com.vessany.kugouhifi"); }
    bool isOwnValue(const Text& value) const override;
    bool ownsTrack(const ThirdPartyMusicInfo& track) const override;
    Text songId(const ThirdPartyMusicInfo& track) const override;

    bool ownsPlaybackControls(const QString& metadataSource, bool managesPlayback) const override {
        Q_UNUSED(managesPlayback);
        return metadataSource == package();
    }

    // Its app resumes its own session, so a play needs no song; its modes run 1 → 2 → 3 → 1.
    bool resumesWithoutSongPath() const override { return true; }
    bool hidesSongMore() const override { return true; }
    QString missingSongMessageKey() const override;
    int shownPlayMode(int mode) const override { return mode == 2 || mode == 3 ? mode : 1; }
    std::optional<int> nextPlayMode(int current) const override;
    Text favoriteSongId(const QString& songPath, const QString& mediaIdentity) const override;
    QString favoriteSongPath(const QString& songId) const override;
    // The hand-over keeps the song's favourite state until the player's frames agree.
    bool favoriteFollowsHandOver() const override { return true; }

    Text trackIdentifierKey(const ThirdPartyMusicInfo& track) const override;
    Text controlSongPath(const ThirdPartyMusicInfo& track) const override;
    bool requiresControlSongPath() const override { return true; }
    bool pathNamesWholeSong(const QString& comparablePath) const override;
    bool reportsProgressBySongId() const override { return true; }
    bool handsOverPlayback() const override { return true; }
    bool keepsTrackForInternalHttpPlayback(const ThirdPartyMusicInfo& current, const Text& artist,
                                           const std::optional<MusicModel>& localTrack, const Text& mediaId,
                                           const QString& packageName, const Text& title) const override;
    std::optional<double> previewLengthSeconds(const ThirdPartyMusicInfo& track) const override;
    double mapPreviewPosition(const ThirdPartyMusicInfo& track, double positionSeconds, double limit) const override;
    bool isPreviewAtLimit(const ThirdPartyMusicInfo& track, double limit, double positionSeconds) const override;
    bool previewWindowFromOffsets() const override { return true; }

    // --- frames ---
    // Its hand-over's rules: the device's D2P hand-off frame keeps the song, the favourite the app set
    // outweighs the frames' until they agree, late echoes of the song it left are refused.
    ThirdPartyMusicInfo reconcileFrame(PlaybackRules& rules, const ThirdPartyMusicInfo& frame) const override;
    std::optional<bool> rememberedFavorite(PlaybackRules& rules, const ThirdPartyMusicInfo& incoming,
                                           const std::optional<ThirdPartyMusicInfo>& previous) const override;
    bool isSameSong(PlaybackRules& rules, const ThirdPartyMusicInfo& a, const ThirdPartyMusicInfo& b) const override;
    bool isStaleRollback(PlaybackRules& rules, const ThirdPartyMusicInfo& frame, const QString& identifier,
                         bool isDevicePlayerFrame) const override;
    bool takePendingFrame(PlaybackRules& rules, const QJsonObject& raw, const ThirdPartyMusicInfo& frame,
                          const QString& identifier) const override;
    void armTrackChangeWindow(PlaybackRules& rules, const QString& identifier) const override;
    bool anchorsWeakFrame(PlaybackRules& rules, const ThirdPartyMusicInfo& frame,
                          const std::optional<ThirdPartyMusicInfo>& current) const override;

    // --- realtime frames ---
    // Its preview window arrives in a frame of its own; its hand-over waits through the device's pause reports.
    bool ownsFrameName(const QString& name) const override { return name == QLatin1String("vsn_kugou_audition_info"); }
    void applyOwnFrame(PlaybackRules& rules, const MusicFrame& frame) const override;
    bool holdsPauseReport(PlaybackRules& rules) const override;
    bool marksPreview(const ThirdPartyMusicInfo& frame) const override;
    bool playsPreview(const ThirdPartyMusicInfo& track) const override;

    // --- hand-over and staging ---
    void previewHandOverTrack(PlaybackRules& rules, const QString& songId, const QString& title, const QString& artist,
                              const QString& album, const QString& coverUrl, std::optional<qint64> durationMs,
                              std::optional<bool> isFavorite, const Text& qualityLabel) const override;
    void updateHandOverFavorite(PlaybackRules& rules, bool isFavorite, const QString& songId) const override;
    bool rollbackHandOverFavorite(PlaybackRules& rules, bool failedValue, bool restoreValue,
                                  const QString& songId) const override;
    void rememberShownFavorite(PlaybackRules& rules, bool isFavorite) const override;
    Text packageOfTrackPath(const QString& path) const override;
    bool namesProviderSong(const QString& path) const override { return isManagedSongPath(path); }
    Text comparableSongPath(const QString& path) const override;

    // --- recent plays ---
    bool isRecentPlaySource(const QString& platform) const override {
        return platform == package() || isRecentPlayName(platform);
    }
    bool isRecentPlayMedia(const QString& host, const QString& segment) const override {
        return host == package() && isRecentPlayName(segment);
    }
    bool offersRecentPlaysOutsideChina() const override { return false; }


    // --- play queue ---
    // The app playing now claims its entries by song id too.
    bool playsQueueEntry(const QueueEntry& entry) const override;

    // --- now-playing sample ---
    // The entry of the sample's media id (else its song path) with an agreeing title.
    bool isSampleEntry(const NowPlayingSnapshot& sample, const CurrentPlaylistItem& entry) const override;

    // --- policies ---
    bool isManagedSourceName(const QString& value) const override;
    bool isManagedSongPath(const QString& path) const override;
    Text songIdInValue(const QString& value) const override;
    bool isServiceWord(const QString& word) const override;
    bool isSkipSourceAlias(const QString& value) const override;
    bool isPlaylistSourceAlias(const QString& value) const override;
    bool namesTrackFirstInEncyclopedia() const override { return true; }

    // --- source apps ---
    // Its HD app on the player is another app, not this one.
    bool isSourceAppValue(const QString& value) const override {
        return isManagedSourceName(value) || isManagedSongPath(value);
    }

private:
    static bool isRecentPlayName(const QString& name) {
        return name == u"kugou" || name == u"kugou_hifi" || name == u"kugouhifi";
    }
};
