/*
 * Checks which catalogue tracks a song search lets through, and what it answers while there is no
 * token. The fake client supplies both the token and the tracks, and it counts the searches that
 * reach it.
 */
#include "data/services/search/streaming_search_checks.h"
#include "fake_clock.h"
#include "fake_apple_music_search.h"
#include "features/apple_music/application/apple_music_search.h"
#include <QTest>

namespace {
// Members are built in the order they are declared, so the clock must stay ahead of checks, and
// client and checks ahead of search.
struct Stage {
    FakeClock clock;
    FakeSearch::Apple client;
    StreamingSearchChecks checks{clock};
    AppleMusicSearch search{client, checks};
};
}  // namespace

// Apple Music's search lanes: the catalogue's playable songs, once the player handed a token over.
class TestAppleMusicSearch : public QObject {
    Q_OBJECT
private slots:
    void showsOnlyPlayableTracks() {
        Stage s;
        s.client.token = "dev";
        auto track = [](QString id, QString playable, bool known, bool canPlay, bool params) {
            StreamingSearchTrack t;
            t.id = id;
            t.playableId = playable;
            t.title = " Blue ";
            t.playabilityKnown = known;
            t.playable = canPlay;
            t.hasPlayParameters = params;
            return t;
        };
        s.client.tracks = {track("1", "", false, false, false),   // unknown: shown
                           track("", "", false, false, false),    // no id
                           track("3", "", true, false, true),     // known unplayable
                           track("4", "", true, true, false),     // no play parameters
                           track("5", "55", true, true, true)};   // playable id wins
        const auto page = QCoro::waitFor(s.search.songsPage("blue", 10, 0));
        QVERIFY(page.ok());
        QCOMPARE(page->size(), 2);
        // Track 1 has no playable id, so its path uses its own id; track 5 has both, and 55
        // replaces 5.
        QCOMPARE(page->at(0).path, QString("applemusic:song:1"));
        QCOMPARE(page->at(1).path, QString("applemusic:song:55"));
        // The title was given as " Blue ", so this also shows the trimming.
        QCOMPARE(page->at(1).name, QString("Blue"));
        QCOMPARE(page->at(1).sourcePlatform, QString("com.vessany.vsnapplemusic"));
    }

    void withoutATokenEndsEmpty() {
        Stage s;
        const auto page = QCoro::waitFor(s.search.songsPage("blue", 10, 0));
        QCOMPARE(page.kind(), OutcomeKind::NotSignedIn);
        // The lane returns a plain list with no room for a reason, so a missing token shows there
        // only as no songs.
        QVERIFY(QCoro::waitFor(s.search.songsLane("blue")).isEmpty());
        // Covers both calls above: neither got as far as the client.
        QCOMPARE(s.client.songSearches, 0);
    }
};

QTEST_GUILESS_MAIN(TestAppleMusicSearch)
#include "tst_apple_music_search.moc"
