#pragma once
#include "app_export.h"
#include "domain/streaming/streaming_playback_hooks.h"

// Kugou's say in what the playback rules believe is playing.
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
    QString missingSongMessageKey() const override { return QStringLiteral("neteaseSongIdMissingCannotPlay"); }
    int shownPlayMode(int mode) const override { return mode == 2 || mode == 3 ? mode : 1; }
    std::optional<int> nextPlayMode(int current) const override;
    Text favoriteSongId(const QString& songPath, const QString& mediaIdentity) const override;
    QString favoriteSongPath(const QString& songId) const override;
    // The hand-over keeps the song's favourite state until the player's frames agree.
    bool favoriteFollowsHandOver() const override { return true; }
};
