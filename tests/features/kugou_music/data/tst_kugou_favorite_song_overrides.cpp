/*
 * Checks how the app's recorded likes and removals are laid over a page of songs from the
 * platform. record() stores a change, apply() merges the live ones into a page and drops those the
 * page has confirmed, and size() shows what is left. Age comes from a FakeClock, so expiry is
 * tested without waiting.
 */
#include "fake_clock.h"
#include "features/kugou_music/data/kugou_favorite_song_overrides.h"
#include <QtTest>

// The app's own recent changes over a page of liked songs.
class TestKugouFavoriteSongOverrides : public QObject {
    Q_OBJECT
    static QList<KugouFavoriteSong> songs(const QStringList& ids) {
        QList<KugouFavoriteSong> out;
        for (const QString& id : ids) out.append({id, "Song " + id});
        return out;
    }
    static QStringList ids(const QList<KugouFavoriteSong>& list) {
        QStringList out;
        for (const KugouFavoriteSong& s : list) out << s.songId;
        return out;
    }
private slots:
    void newestLikedFirstOnPageOne() {
        FakeClock clock;
        KugouFavoriteSongOverrides o(clock);
        o.record(true, {}, "3");
        o.record(true, {}, "007");
        const auto first = o.apply(1, songs({"1", "2", "3", "4", "7"}), 5);
        // "007" matches the listed "7" as a number, so both liked songs move to the front, the
        // latest first, without being doubled.
        QCOMPARE(ids(first.songs), QStringList({"7", "3", "1", "2", "4"}));
        QCOMPARE(o.size(), 1);  // "3" is listed now; "007" differs as text
        const auto second = o.apply(2, songs({"9", "7"}), 20);
        // Later pages keep their order: the lift to the front is for page one only.
        QCOMPARE(ids(second.songs), QStringList({"9", "7"}));
    }

    void removedSongsLeaveUntilACompleteListLacksThem() {
        FakeClock clock;
        KugouFavoriteSongOverrides o(clock);
        o.record(false, "x2", "2");
        const auto listed = o.apply(1, songs({"1", "2", "3"}), 10);
        QCOMPARE(ids(listed.songs), QStringList({"1", "3"}));
        // The hidden song is taken off the total as well: 10 becomes 9.
        QCOMPARE(listed.total, qint64(9));
        QCOMPARE(o.size(), 1);
        const auto partial = o.apply(1, songs({"1", "3"}), 10);
        QCOMPARE(o.size(), 1);  // not complete: it stays
        // Two songs of a total of two make the list complete, so its lack of "2" confirms the
        // removal.
        o.apply(1, songs({"1", "3"}), 2);
        QCOMPARE(o.size(), 0);
        Q_UNUSED(partial);
    }

    void expireAfterFiveMinutes_data() {
        QTest::addColumn<qint64>("ageMs");
        QTest::addColumn<bool>("live");
        QTest::newRow("4:59") << qint64(299'000) << true;
        QTest::newRow("5:00") << qint64(300'000) << false;
    }
    void expireAfterFiveMinutes() {
        QFETCH(qint64, ageMs);
        QFETCH(bool, live);
        FakeClock clock;
        KugouFavoriteSongOverrides o(clock);
        o.record(false, {}, "2");
        clock.advance(ageMs);
        QCOMPARE(o.liveFor("2").has_value(), live);
        // At exactly 300000 ms the change is dead and the song shows again.
        QCOMPARE(ids(o.apply(1, songs({"1", "2"}), 2).songs).contains("2"), !live);
    }
};

QTEST_GUILESS_MAIN(TestKugouFavoriteSongOverrides)
#include "tst_kugou_favorite_song_overrides.moc"
