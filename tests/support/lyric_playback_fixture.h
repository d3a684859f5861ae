#pragma once
#include "app_streaming_services.h"
#include "fake_clock.h"
#include "fake_lyric_source.h"
#include "presentation/widgets/lyrics/lyrics_page_controller.h"
#include "providers/music_provider.h"

// What a lyric view stands on in tests: the playback state and a scripted
// lyric source, both on one fake clock; the app's streaming services name their songs.
struct LyricPlaybackFixture {
    AppStreamingServices services;
    FakeClock clock;
    MusicProvider music{clock};
    FakeLyricSource source{clock};
    LyricPlaybackFixture() { music.setPlaybackHooks(services.hooks()); }

    // A five-minute library track named `title`, at `positionMs`.
    void play(const QString& title, qint64 positionMs = 0, bool playing = true) {
        MusicModel track;
        track.title = title;
        track.artist = QStringLiteral("Artist");
        track.path = QStringLiteral("/music/") + title + QStringLiteral(".flac");
        track.duration = 300'000;
        music.setCurrentPlayingMusic(track);
        music.updateRealTimeProgress(positionMs, 300'000, playing, {}, {}, {}, {});
    }

    // "So What" from the library with an album but no artist, lasting `durationMs`.
    void setArtistlessLibraryTrack(qint64 durationMs) {
        MusicModel track;
        track.title = QStringLiteral("So What");
        track.path = QStringLiteral("/music/So What.flac");
        track.album = QStringLiteral("Kind of Blue");
        track.duration = durationMs;
        music.setCurrentPlayingMusic(track);
    }
};

// A lyrics page over that fixture, on a 300 × 541 viewport, each reply after 100 ms.
struct LyricsPageFixture : LyricPlaybackFixture {
    LyricsPageController page{clock};

    LyricsPageFixture() {
        page.setMusic(&music);
        page.setLyrics(&source);
        page.setViewportWidth(300);
        page.setViewportHeight(541);
        source.replyMs = 100;
    }
};
