#pragma once
#include "app_export.h"
#include <QString>

struct PlaybackState;

// Whether a list row's song is what the player plays now. Rows carry no id the
// player reports, so the title must be equal and one artist text hold the other
// (a track "Blue River, Guests" marks a row by "Blue River"); a paused song is
// not marked, whatever service plays it.
namespace AppleMusicPlayingMatch {
APP_EXPORT QString normalized(const QString& text);
// Loose: an empty side matches anything, else one contains the other.
APP_EXPORT bool artistMatches(const QString& a, const QString& b);
APP_EXPORT bool isPlaying(const PlaybackState& state, const QString& artist, const QString& title);
}  // namespace AppleMusicPlayingMatch
