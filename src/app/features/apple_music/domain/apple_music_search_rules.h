#pragma once
#include "app_export.h"
#include "data/models/library/music_model.h"
#include "domain/search/search_rules.h"

// How Apple Music's catalogue songs become search hits, pure.
struct APP_EXPORT AppleMusicSearchRules {
    // Tracks the player can play: a song id, and playable with play
    // parameters unless playability is unknown.
    static bool isPlayable(const StreamingSearchTrack& track);
    static QString resolvedSongId(const StreamingSearchTrack& track);
    static MusicModel song(const StreamingSearchTrack& track);
};
