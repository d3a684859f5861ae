#pragma once
#include "domain/streaming/streaming_playback_hooks.h"
#include "features/apple_music/domain/apple_music_playback_hooks.h"
#include "features/kugou_music/domain/kugou_playback_hooks.h"
#include "features/netease_music/domain/netease_playback_hooks.h"
#include "features/qq_music/domain/qq_music_playback_hooks.h"

// The app's four services' playback hooks, in the order its table registers them.
struct AppPlaybackHooks {
    KugouPlaybackHooks kugou;
    AppleMusicPlaybackHooks appleMusic;
    NeteasePlaybackHooks netease;
    QqMusicPlaybackHooks qqMusic;
    StreamingPlaybackHookSet set;
    AppPlaybackHooks() {
        for (const StreamingPlaybackHooks* h : std::initializer_list<const StreamingPlaybackHooks*>{&kugou, &appleMusic, &netease, &qqMusic})
            set.add(h);
    }
    AppPlaybackHooks(const AppPlaybackHooks&) = delete;
    AppPlaybackHooks& operator=(const AppPlaybackHooks&) = delete;
};
