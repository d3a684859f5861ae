#pragma once
#include "app_export.h"
#include "data/models/streaming/third_party_music_info.h"
#include <optional>

class MusicProvider;

// What QQ Music's rows read of the player's playback: the streaming track it
// reports and whether it plays.
class APP_EXPORT QqMusicNowPlaying {
public:
    virtual ~QqMusicNowPlaying() = default;
    virtual std::optional<ThirdPartyMusicInfo> track() const = 0;
    virtual bool isPlaying() const = 0;
};

// The app's playback state as QQ Music reads it.
class APP_EXPORT QqMusicProviderNowPlaying final : public QqMusicNowPlaying {
public:
    explicit QqMusicProviderNowPlaying(const MusicProvider& music) : m_music(music) {}
    std::optional<ThirdPartyMusicInfo> track() const override;
    bool isPlaying() const override;

private:
    const MusicProvider& m_music;
};
