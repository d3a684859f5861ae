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

    bool ownsPlaybackControls(const QString& metadataSource, bool managesPlayback) const override {
        Q_UNUSED(managesPlayback);
        return metadataSource == package();
    }

    Text favoriteSongId(const QString& songPath, const QString& mediaIdentity) const override;
    // A path alone names the song for the lyrics.
    Text lyricSongIdFromPath(const QString& path) const override;
};
