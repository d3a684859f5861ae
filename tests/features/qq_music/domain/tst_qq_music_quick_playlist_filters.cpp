/*
 * Checks how the chip row is computed from three inputs: the playlists on offer, the chips stored
 * so far and an optional pick. The result depends on these alone, so each case is one data row
 * compared by exact order.
 */
#include "features/qq_music/domain/qq_music_quick_playlist_filters.h"
#include <QTest>

// The playlist tab's chips: kept in place, filled in the player's order, a sheet's pick third.
class TestQqMusicQuickPlaylistFilters : public QObject {
    Q_OBJECT
private slots:
    void resolves_data() {
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QStringList>("current");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QStringList>("chips");
        const QStringList aToJ{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
        // Ten are offered and eight come back, which pins the upper limit of the row.
        QTest::newRow("none stored: the first eight") << aToJ << QStringList{} << "" << QStringList{"a", "b", "c", "d", "e", "f", "g", "h"};
        // j goes in at index 2, c to g move one place right, and h drops off the end to keep
        // eight.
        QTest::newRow("the sheet picks j") << aToJ << QStringList{"a", "b", "c", "d", "e", "f", "g", "h"} << "j"
                                           << QStringList{"a", "b", "j", "c", "d", "e", "f", "g"};
        // The pick is trimmed before it is looked up: " d " finds the chip d.
        QTest::newRow("a pick that is a chip stays put") << aToJ << QStringList{"a", "b", "c", "d", "e", "f", "g", "h"}
                                                         << " d " << QStringList{"a", "b", "c", "d", "e", "f", "g", "h"};
        // a and b keep their stored order although b is offered first; x and y then follow in
        // offered order, and the blank entry is skipped.
        QTest::newRow("kept order, a gone chip dropped, new ones fill")
            << QStringList{"x", "", "b", "a", "y"} << QStringList{"a", "gone", "b"} << "" << QStringList{"a", "b", "x", "y"};
        QTest::newRow("a pick not offered is ignored") << QStringList{"a"} << QStringList{} << "z" << QStringList{"a"};
    }
    void resolves() {
        QFETCH(QStringList, offered);
        QFETCH(QStringList, current);
        QFETCH(QString, picked);
        QFETCH(QStringList, chips);
        QCOMPARE(QqMusicQuickPlaylistFilters::resolve(offered, current, picked), chips);
    }
};

QTEST_GUILESS_MAIN(TestQqMusicQuickPlaylistFilters)
#include "tst_qq_music_quick_playlist_filters.moc"
