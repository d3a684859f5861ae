/*
 * Drives a SongSelectionController through its public calls and compares the selected count, the
 * all-selected flag, the mode and the snapshot with expected values. The helpers derive a song's
 * title and path from one index, so a test can name a song by number and rebuild its key at will.
 * The counts table spells user actions as words, which the test body turns into calls on a fresh
 * controller. Songs are loaded before anything is selected, except at the start of
 * quietWhereNothingChanges, which relies on an empty controller.
 */
#include "presentation/screens/library/song_selection_controller.h"
#include <QSignalSpy>
#include <QTest>

// Selection over a paged selectionSong list: counts against the reported total, the
// two modes, and the snapshot a batch is built from.
namespace {
MusicModel selectionSong(int i) {
    MusicModel m;
    m.title = QStringLiteral("Song %1").arg(i);
    m.path = QStringLiteral("/music/%1.flac").arg(i);
    return m;
}
QList<MusicModel> selectionSongs(int from, int count) {
    QList<MusicModel> list;
    for (int i = from; i < from + count; ++i) list << selectionSong(i);
    return list;
}
// Builds the song afresh each time, so the tests rely on equal fields giving an equal
// playbackIdentity().
QString id(int i) { return selectionSong(i).playbackIdentity(); }
}  // namespace

class TestSongSelectionController : public QObject {
    Q_OBJECT
private slots:
    // Each row: loaded selectionSongs, reported total, then what the user does.
    void counts_data() {
        QTest::addColumn<int>("loaded");
        QTest::addColumn<int>("total");  // -1: none reported
        QTest::addColumn<QString>("steps");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<bool>("all");
        QTest::newRow("select all counts the unloaded songs") << 200 << 500 << "all" << qint64(500) << true;
        // 500 reported less 3 excluded gives 497, although only 200 songs are loaded.
        QTest::newRow("unticking three after select all") << 200 << 500 << "all untick3" << qint64(497) << false;
        QTest::newRow("select all again drops exclusions") << 200 << 500 << "all untick3 all" << qint64(500) << true;
        QTest::newRow("ticking every loaded song is not all") << 200 << 500 << "tickLoaded" << qint64(200) << false;
        QTest::newRow("ticking every song of a complete list is all") << 50 << -1 << "tickLoaded" << qint64(50) << true;
        // Songs 50 to 59 are not in the list but are toggled too: 60 exclusions against 50 songs
        // must stop at 0, not reach -10.
        QTest::newRow("more exclusions than loaded songs") << 50 << -1 << "all untick60" << qint64(0) << false;
        QTest::newRow("a total below the loaded count is overruled") << 50 << 10 << "all" << qint64(50) << true;
        QTest::newRow("deselect all from a complete selection") << 200 << 500 << "all all" << qint64(0) << false;
        // 49 listed songs plus song 100000 make 50, the length of the list, so comparing the two
        // counts alone is not enough to report all.
        QTest::newRow("as many ticked as listed, one of them not listed") << 50 << -1 << "tickAllButLast tickStranger" << qint64(50)
                                                                         << false;
        QTest::newRow("songs whose rows were let go still count") << 50 << -1 << "forget10 tickLoaded" << qint64(50) << true;
    }
    void counts() {
        QFETCH(int, loaded);
        QFETCH(int, total);
        QFETCH(QString, steps);
        SongSelectionController c;
        // A total above loaded also sets the second argument: 200 of 500 passes true and 500, 50
        // with -1 passes false and no total, 50 of 10 passes false and 10.
        c.updateSongs(selectionSongs(0, loaded), total > loaded, total < 0 ? std::nullopt : std::optional<qint64>(total));
        // The words run from left to right on the same controller. A word that matches no branch
        // is skipped silently, so a new step needs its own if.
        for (const QString& step : steps.split(' ')) {
            if (step == u"all") c.toggleAll();
            if (step == u"untick3")
                for (int i = 0; i < 3; ++i) c.toggle(id(i));
            if (step == u"untick60")
                for (int i = 0; i < 60; ++i) c.toggle(id(i));
            if (step == u"tickLoaded")
                for (int i = 0; i < loaded; ++i) c.toggle(id(i));
            if (step == u"tickAllButLast")
                for (int i = 0; i < loaded - 1; ++i) c.toggle(id(i));
            if (step == u"tickStranger") c.toggle(id(100'000));
            if (step == u"forget10") {
                QStringList first;
                for (int i = 0; i < 10; ++i) first << id(i);
                c.forgetSongs(first);
            }
        }
        QTEST(c.selectedCount(), "count");
        QTEST(c.areAllSelected(), "all");
        // Holds for the rows with count 0 as well: toggling everything off does not end selection
        // mode, whereas replaceSelection with an empty list does.
        QVERIFY(c.selectionMode());
    }

    void laterPagesCountAsSelectedInAllExceptMode() {
        SongSelectionController c;
        c.updateSongs(selectionSongs(0, 200), true, 500);
        c.toggleAll();
        c.toggle(id(1));
        c.addLoadedSongs(selectionSongs(200, 200), true, 500);
        // Song 250 arrived after toggleAll() and was never toggled. It counts as selected because
        // only song 1 is excluded: 500 - 1 = 499.
        QVERIFY(c.isSelected(id(250)));
        QVERIFY(!c.isSelected(id(1)));
        QCOMPARE(c.selectedCount(), 499);
    }

    void quietWhereNothingChanges() {
        SongSelectionController c;
        QSignalSpy spy(&c, &SongSelectionController::changed);
        c.toggleAll();  // nothing loaded
        QVERIFY(!c.selectionMode());
        c.clear();  // not in selection mode
        QCOMPARE(spy.count(), 0);
        c.updateSongs({selectionSong(1), selectionSong(2)}, false, 2);
        c.updateSongs({selectionSong(2), selectionSong(1)}, false, 2);
        // The one signal belongs to the first updateSongs; the second brings the same two songs in
        // another order, which is no change.
        QCOMPARE(spy.count(), 1);
    }

    void replaceSelectionWithNothingLeavesSelectionMode() {
        SongSelectionController c;
        c.updateSongs(selectionSongs(0, 5), false, 5);
        c.replaceSelection({selectionSong(1), selectionSong(3)});
        QVERIFY(c.selectionMode());
        QCOMPARE(c.selectedCount(), 2);
        c.replaceSelection({});
        QVERIFY(!c.selectionMode());
    }

    // The snapshot is what a batch acts on: the mode, the sets and the
    // records of every loaded, selected or excluded selectionSong in first-seen order.
    void snapshotFreezesTheSelection() {
        SongSelectionController c;
        c.updateSongs(selectionSongs(0, 3), true, 500);
        c.toggleAll();
        c.toggle(id(2));
        const LocalLibrarySelectionSnapshot s = c.snapshot();
        QVERIFY(s.allExcept);
        QVERIFY(s.libraryWide);
        QCOMPARE(s.excludedKeys, QSet<QString>{id(2)});
        QCOMPARE(s.songs.size(), 3);
        QCOMPARE(s.songs.first().playbackIdentity(), id(0));
        // Excluding another song afterwards must not reach the snapshot already taken: s keeps its
        // single excluded key.
        c.toggle(id(0));
        QCOMPARE(s.excludedKeys.size(), 1);

        SongSelectionController explicitOnly;
        explicitOnly.updateSongs(selectionSongs(0, 3), true, 500);
        explicitOnly.toggleSong(selectionSong(7));  // from another list: still carried along
        const auto e = explicitOnly.snapshot();
        QVERIFY(!e.allExcept);
        QCOMPARE(e.selectedKeys, QSet<QString>{id(7)});
        // The three loaded songs and the toggled song 7 make four records.
        QCOMPARE(e.songs.size(), 4);
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestSongSelectionController)
#include "tst_song_selection_controller.moc"
