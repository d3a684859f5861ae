/*
 * Reads the streaming track and the playing flag from the provider on each call, keeping no copy.
 */
#include "features/qq_music/application/qq_music_now_playing.h"
#include "providers/music_provider.h"

std::optional<ThirdPartyMusicInfo> QqMusicProviderNowPlaying::track() const {
    return m_music.state().app.thirdPartyMusicInfo;
}
bool QqMusicProviderNowPlaying::isPlaying() const { return m_music.isPlaying(); }
