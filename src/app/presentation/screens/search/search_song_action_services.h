#pragma once
#include "features/apple_music/data/apple_music_song_actions.h"
#include "features/kugou_music/data/kugou_song_actions.h"
#include "features/netease_music/data/netease_song_actions.h"

// The song actions of the services whose hits the search results act on.
struct RecentSongActionServices {
    AppleMusicSongActions* appleMusic = nullptr;
    NetEaseSongActions* netease = nullptr;
    KugouSongActions* kugou = nullptr;
};

// The app's until the streaming services land: all "not available".
struct UnavailableRecentSongActions {
    AppleMusicSongActions appleMusic;
    NetEaseSongActions netease;
    KugouSongActions kugou;
    RecentSongActionServices all() { return {&appleMusic, &netease, &kugou}; }
};
