#pragma once
#include "app_export.h"
#include "domain/streaming/streaming_playback_hooks.h"

// NetEase Cloud Music's say in what the playback rules believe is playing.
class APP_EXPORT NeteasePlaybackHooks final : public StreamingPlaybackHooks {
public:
    QString package() const override { return QStringLiteral("com.vessany.vsncloudmusic"); }
    bool isOwnValue(const Text& value) const override;
    bool ownsTrack(const ThirdPartyMusicInfo& track) const override;
    Text songId(const ThirdPartyMusicInfo& track) const override;

    Text controlSongPath(const ThirdPartyMusicInfo& track) const override;
    std::optional<bool> matchesListTrack(const ThirdPartyMusicInfo& playing, const MusicModel& track) const override;

    // --- recent plays ---
    bool isRecentPlaySource(const QString& platform) const override {
        return platform == package() || platform == u"netease";
    }
    bool isRecentPlayMedia(const QString& host, const QString& segment) const override {
        return host == package() && segment == u"netease";
    }
    bool offersRecentPlaysOutsideChina() const override { return false; }

    bool ownsPlaybackControls(const QString& metadataSource, bool managesPlayback) const override {
        Q_UNUSED(managesPlayback);
        return metadataSource == package();
    }

    Text favoriteSongId(const QString& songPath, const QString& mediaIdentity) const override;
    // A path alone names the song for the lyrics.
    Text lyricSongIdFromPath(const QString& path) const override;

    // --- play queue ---
    // The app playing now claims its entries by song id too.
    bool playsQueueEntry(const QueueEntry& entry) const override;

    // --- policies ---
    bool isManagedSourceName(const QString& value) const override;
    bool isManagedSongPath(const QString& path) const override;
    // --- hand-over and staging ---
    Text packageOfTrackPath(const QString& path) const override {
        return isManagedSongPath(path) ? Text(package()) : std::nullopt;
    }
    bool namesProviderSong(const QString& path) const override { return isManagedSongPath(path); }
    Text songIdInValue(const QString& value) const override;
    bool isServiceWord(const QString& word) const override;
    bool isOwnQualityLevel(const QString& word) const override;
    bool isSkipSourceAlias(const QString& value) const override;
    bool isPlaylistSourceAlias(const QString& value) const override;
    bool namesTrackFirstInEncyclopedia() const override { return true; }
    bool wordsFormatBySampleRate() const override { return true; }

    // --- source apps ---
    // Its car app on the player is its app too.
    bool isSourceAppValue(const QString& value) const override {
        return isManagedSourceName(value) || isManagedSongPath(value) || isSkipSourceAlias(value);
    }
};
