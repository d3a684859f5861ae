#include "features/apple_music/domain/apple_music_playing_match.h"
#include "domain/playback/playback_state.h"

namespace AppleMusicPlayingMatch {

QString normalized(const QString& text) { return text.trimmed().toLower(); }

bool artistMatches(const QString& a, const QString& b) {
    const QString x = normalized(a), y = normalized(b);
    if (x.isEmpty() || y.isEmpty()) return true;
    return x == y || x.contains(y) || y.contains(x);
}

bool isPlaying(const PlaybackState& state, const QString& artist, const QString& title) {
    if (!state.track.isPlaying) return false;
    const QString t = normalized(title);
    if (t.isEmpty()) return false;
    const QString a = normalized(artist);
    if (const auto& local = state.track.currentMusic) {
        if (normalized(local->displayTitle()) == t && artistMatches(local->displayArtist(), a)) return true;
    }
    const auto& app = state.app.thirdPartyMusicInfo;
    if (!app) return false;
    const QString appArtist = app->artist ? *app->artist : app->albumArtist.value_or(QString());
    return normalized(app->title.value_or(QString())) == t && artistMatches(appArtist, a);
}

}  // namespace AppleMusicPlayingMatch
