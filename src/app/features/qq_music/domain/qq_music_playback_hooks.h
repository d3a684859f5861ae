#pragma once
#include "app_export.h"
#include "domain/streaming/streaming_playback_hooks.h"

// QQ Music's say in what the playback rules believe is playing.
class APP_EXPORT QqMusicPlaybackHooks final : public StreamingPlaybackHooks {
public:
    QString package() const override { return QStringLiteral("com.vessany.qqmusic"); }
    bool isOwnValue(const Text& value) const override;
    bool ownsTrack(const ThirdPartyMusicInfo& track) const override;
    Text songId(const ThirdPartyMusicInfo& track) const override;
};
