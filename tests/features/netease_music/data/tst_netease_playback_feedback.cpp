/*
 * Drives the pending-song record with a hand-moved FakeClock, so the expiry is reached without
 * waiting. begin() answers an id, clear() takes that id back, and matches() and pending() show
 * what is left in between. The clock is declared before the feedback object built on it, so it
 * also outlives it.
 */
#include "fake_clock.h"
#include "features/netease_music/data/netease_playback_feedback.h"
#include <QSignalSpy>
#include <QtTest>

// The one NetEase song between a tap and the player's report of it.
class TestNetEasePlaybackFeedback : public QObject {
    Q_OBJECT
private slots:
    void staleClearLeavesTheNewerSong() {
        FakeClock clock;
        NetEasePlaybackFeedback f(clock);
        const qint64 a = f.begin(u" A1 "_qs, u"Song A"_qs);
        const qint64 b = f.begin(u"B2"_qs, u"Song B"_qs, u"Band"_qs);
        // Ids grow by one with a new song; that is how clear() can tell an older song's id from
        // the current one.
        QCOMPARE(b, a + 1);
        f.clear(a);
        // The title is empty here: an equal id is enough.
        QVERIFY(f.matches(u"B2"_qs, {}));
        // A blank song id changes nothing and answers the last id.
        QCOMPARE(f.begin(u"  "_qs, u"Song C"_qs), b);
        QCOMPARE(f.pending()->songId, u"B2"_qs);
        f.clear(b);
        QVERIFY(!f.pending());
    }

    void expiresThirtySecondsAfterTheLastBegin() {
        FakeClock clock;
        NetEasePlaybackFeedback f(clock);
        QSignalSpy changed(&f, &NetEasePlaybackFeedback::changed);
        f.begin(u"A1"_qs, u"Song A"_qs);
        // The second begin restarts the wait. At 20 000 + kExpiryMs - 1 ms the song must still be
        // pending; a timer left over from the first begin would have ended it 20 000 ms after this
        // step's successor began counting down.
        clock.advance(20'000);
        f.begin(u"B2"_qs, u"Song B"_qs);
        clock.advance(NetEasePlaybackFeedback::kExpiryMs - 1);
        QVERIFY(f.pending());
        // One signal per begin; the expiry adds the third.
        QCOMPARE(changed.size(), 2);
        clock.advance(1);
        QVERIFY(!f.pending());
        QCOMPARE(changed.size(), 3);
        // A blank begin while idle starts no timer.
        f.begin({}, u"Song C"_qs);
        QVERIFY(!f.pending());
    }

    void matches_data() {
        QTest::addColumn<QString>("songId");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("pendingArtist");
        QTest::addColumn<bool>("match");
        // Equal ids settle it, so the different title is not held against the song.
        QTest::newRow("id decides") << "A1" << "Other" << "" << "Band" << true;
        QTest::newRow("ids are case-sensitive") << "a1" << "Song A" << "" << "Band" << false;
        QTest::newRow("title and artist ignore case") << "" << " song a " << "BAND" << "Band" << true;
        QTest::newRow("other artist") << "" << "Song A" << "Else" << "Band" << false;
        QTest::newRow("no pending artist: any artist") << "" << "Song A" << "Else" << "" << true;
        QTest::newRow("no title, no id") << "" << "" << "Band" << "Band" << false;
    }
    void matches() {
        QFETCH(QString, songId);
        QFETCH(QString, title);
        QFETCH(QString, artist);
        QFETCH(QString, pendingArtist);
        QFETCH(bool, match);
        FakeClock clock;
        NetEasePlaybackFeedback f(clock);
        // With nothing pending, even the right id and title must not match.
        QVERIFY(!f.matches(u"A1"_qs, u"Song A"_qs));
        f.begin(u"A1"_qs, u"Song A"_qs, pendingArtist);
        QCOMPARE(f.matches(songId, title, artist), match);
    }
};

QTEST_GUILESS_MAIN(TestNetEasePlaybackFeedback)
#include "tst_netease_playback_feedback.moc"
