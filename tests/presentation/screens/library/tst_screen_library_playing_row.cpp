#include "library_playing_row_stage.h"

// The library's song rows over the real root and a loopback player that
// reports through its now-playing route what plays: every kind of song list
// asks the player for its rows' covers and gives the playing row the accent;
// the collection pages also veil its cover.
using QuickItems::findVisible;

class TestScreenLibraryPlayingRow : public QObject {
    Q_OBJECT
    PlayingRowStages m_stages;

private slots:
    void cleanup() { m_stages.cleanup(); }
    void cleanupTestCase() { m_stages.stage.reset(); }

    // Each kind of list: the library tab to open, what to press there and the page it opens
    // (none: the tab is the list), the rows' name, whether its rows number themselves in the
    // cover's place (a genre's and an artist's), and whether the playing row veils its cover.
    void everyListShowsCoversAndMarksThePlayingRow_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("press");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("rowName");
        QTest::addColumn<bool>("numbered");
        QTest::addColumn<bool>("veiled");
        QTest::newRow("songs tab") << 1 << "song-row-0" << "" << "song-row-" << false << false;
        QTest::newRow("album page") << 2 << "albums-row-0" << "album-songs-page" << "album-song-" << false << true;
        QTest::newRow("artist page") << 3 << "artists-row-0" << "artist-detail-page" << "artist-song-" << true << false;
        QTest::newRow("genre page") << 4 << "genre-card-0" << "genre-songs-page" << "genre-song-" << true << false;
        QTest::newRow("folder page") << 5 << "scan-folder-0" << "folder-music-page" << "folder-song-" << false << true;
    }
    void everyListShowsCoversAndMarksThePlayingRow() {
        QFETCH(int, tab);
        QFETCH(QString, press);
        QFETCH(QString, page);
        QFETCH(QString, rowName);
        QFETCH(bool, numbered);
        QFETCH(bool, veiled);
        // The app keeps covers it drew over the run: each case's are its own.
        QVERIFY(m_stages.in({}, QString::number(tab)));
        PlayingRowStage& s = *m_stages.stage;
        QVERIFY(s.openList(QSize(1180, 820), tab, press, page));

        QStringList rows;
        for (int i = 0; i < 3; ++i) rows << rowName + QString::number(i);
        QVERIFY(s.waitFor(rows.last(), 15'000));

        // The rows in view ask the player for their record's cover and draw it;
        // a genre's and an artist's rows show their place in the list instead.
        QQuickItem* first = s.item(rows.first());
        const QString cover = first->property("music").toMap().value("coverArt").toString();
        QVERIFY(!cover.isEmpty());
        if (numbered) {
            for (int i = 0; i < rows.size(); ++i) {
                QQuickItem* number = findVisible(s.item(rows.at(i)), "song-row-number");
                QVERIFY(number);
                QCOMPARE(number->property("text").toString(), QString::number(i + 1));
                QCOMPARE(findVisible(s.item(rows.at(i)), "song-row-cover")->property("source").toString(), QString());
            }
            QVERIFY(!first->property("coverPending").toBool());
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(s.coversServed.contains(cover), 10'000);
            QTRY_VERIFY_WITH_TIMEOUT(!first->property("coverPending").toBool(), 10'000);
            QVERIFY(!first->property("coverFailed").toBool());
        }
        QCOMPARE(s.marked(rows), QStringList());

        const QString playing = rows.at(1);
        s.play(playing);
        QTRY_COMPARE_WITH_TIMEOUT(s.marked(rows), QStringList{playing}, 15'000);
        for (const QString& name : rows)
            QCOMPARE(findVisible(s.item(name), "song-playing-veil") != nullptr, veiled && name == playing);
    }
};

QTEST_MAIN(TestScreenLibraryPlayingRow)
#include "tst_screen_library_playing_row.moc"
