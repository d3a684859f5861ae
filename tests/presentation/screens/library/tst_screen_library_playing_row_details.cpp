#include "library_playing_row_stage.h"

// The playing song's row over the real root and a loopback player that
// reports what plays: the album header's cover, the mark moving with the
// player's next song, and rows read right to left in Arabic.
using QuickItems::findVisible;

class TestScreenLibraryPlayingRowDetails : public QObject {
    Q_OBJECT
    // The English cases go first, then the Arabic ones: two apps in all.
    PlayingRowStages m_stages;

private slots:
    void cleanup() { m_stages.cleanup(); }
    void cleanupTestCase() { m_stages.stage.reset(); }

    // The album page's header shows the album's cover from the player.
    void theAlbumHeaderShowsItsCover() {
        QVERIFY(m_stages.in({}, "header"));
        PlayingRowStage& s = *m_stages.stage;
        QVERIFY(s.openList(QSize(420, 860), 2, "albums-row-0", "album-songs-page"));
        QVERIFY(s.waitFor("album-song-1", 15'000));
        QQuickItem* header = s.item("album-cover");
        QVERIFY(header);
        const QString source = header->property("source").toString();
        QVERIFY2(source.contains("/music/cover?path="), qPrintable(source));
        QQuickItem* picture = findVisible(header, "shared-music-cover-image");
        QVERIFY(picture);
        QTRY_COMPARE_WITH_TIMEOUT(picture->property("status").toInt(), 1, 10'000);  // Image.Ready
        // The page's background fades from the cover's blue to black, read from the player's cover.
        QQuickItem* background = findVisible(s.item("album-songs-page"), "cover-to-black-gradient-background");
        QVERIFY(background);
        QTRY_VERIFY_WITH_TIMEOUT(background->property("resolvedTop").value<QColor>() != QColor("#242424"), 10'000);
        const QColor top = background->property("resolvedTop").value<QColor>();
        QVERIFY2(top.blue() > top.red() && top.blue() > top.green(), qPrintable(top.name()));
        const QString coverPath = s.item("album-songs-page")->property("album").value<QObject*>()->property("albumCoverPath").toString();
        QVERIFY2(s.coversServed.contains(coverPath), qPrintable(coverPath + " | " + s.coversServed.join(u' ')));
        s.play("album-song-1");
        QTRY_COMPARE_WITH_TIMEOUT(s.marked({"album-song-0", "album-song-1"}), QStringList{"album-song-1"}, 15'000);
        QVERIFY(!s.shot("album_page_playing_420x860").isEmpty());
        QVERIFY(s.resizeTo(QSize(1180, 820)));
        QVERIFY(s.waitFor("album-song-1"));
        QVERIFY(!s.shot("album_page_playing_1180x820").isEmpty());
    }

    void theRowOfThePlayingSongIsMarked() {
        QVERIFY(m_stages.in({}));
        PlayingRowStage& s = *m_stages.stage;
        QVERIFY(s.resizeTo(QSize(420, 860)));
        QVERIFY(s.waitFor("home_music_library_card", 15'000));
        QVERIFY(s.open("home_music_library_card", "music-management-page"));
        QVERIFY(s.waitFor("music-library-tab-1"));
        QVERIFY(s.click("music-library-tab-1"));

        // Two shown rows of whole files (a CUE sheet's track is told apart by its number too).
        QStringList rows, files;
        for (int i = 0; i < 8; ++i) rows << "song-row-" + QString::number(i);
        QVERIFY(s.waitFor(rows.last(), 15'000));
        for (const QString& name : rows)
            if (!s.item(name)->property("music").toMap().value("path").toString().endsWith(".cue")) files << name;
        QVERIFY(files.size() >= 2);
        QCOMPARE(s.marked(rows), QStringList());

        s.play(files.at(0));
        QTRY_COMPARE_WITH_TIMEOUT(s.marked(rows), QStringList{files.at(0)}, 15'000);
        QCOMPARE(s.item(files.at(0))->property("titleColor").value<QColor>(), QColor(0x52, 0xC8, 0xFF));
        QVERIFY(!s.shot("music_library_songs_playing_420x860").isEmpty());

        // The player moves on: the mark follows it.
        s.play(files.at(1));
        QTRY_COMPARE_WITH_TIMEOUT(s.marked(rows), QStringList{files.at(1)}, 15'000);
        QVERIFY(s.item(files.at(0))->property("titleColor").value<QColor>() != QColor(0x52, 0xC8, 0xFF));
    }

    // In Arabic a song row reads from the right: its cover at the right end,
    // the title beside it, the heart and the more button at the left end.
    void inArabicRowsReadFromTheRight_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("press");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("rowName");
        QTest::addColumn<bool>("heart");
        QTest::addColumn<QString>("shot");
        for (const QSize size : {QSize(1180, 820), QSize(420, 860)}) {
            const QString suffix = QStringLiteral("_ar_%1x%2").arg(size.width()).arg(size.height());
            QTest::newRow(qPrintable("songs tab" + suffix))
                << size << 1 << "song-row-0" << "" << "song-row-" << true << "music_library_songs" + suffix;
            QTest::newRow(qPrintable("album page" + suffix))
                << size << 2 << "albums-row-0" << "album-songs-page" << "album-song-" << false << "album_page" + suffix;
        }
    }
    void inArabicRowsReadFromTheRight() {
        QFETCH(QSize, size);
        QFETCH(int, tab);
        QFETCH(QString, press);
        QFETCH(QString, page);
        QFETCH(QString, rowName);
        QFETCH(bool, heart);
        QFETCH(QString, shot);
        QVERIFY(m_stages.in("ar", "ar" + QString::number(tab)));
        PlayingRowStage& s = *m_stages.stage;
        QVERIFY(s.openList(size, tab, press, page));
        const QString name = rowName + "1";
        QVERIFY(s.waitFor(name, 15'000));
        auto* row = qobject_cast<SongRowItem*>(s.item(name));
        QVERIFY(row);
        QTRY_VERIFY(row->mirrored());
        QTRY_VERIFY_WITH_TIMEOUT(!row->coverPending(), 10'000);
        const auto box = [](QQuickItem* item) { return item->mapRectToScene(item->boundingRect()); };
        const QRectF title = row->mapRectToScene(row->drawnRuns().title);
        QVERIFY(!title.isEmpty());
        QQuickItem* cover = findVisible(row, "song-row-cover");
        QVERIFY(cover);
        QVERIFY(box(cover).left() >= title.right());
        QVERIFY(box(cover).right() > box(row).center().x());
        QQuickItem* more = findVisible(row, "song-row-more");
        QVERIFY(more);
        QVERIFY(box(more).right() <= title.left());
        if (heart) {
            QQuickItem* favorite = findVisible(row, "song-row-favorite");
            QVERIFY(favorite);
            QVERIFY2(box(favorite).right() <= title.left(), "the heart is not left of the title");
            QVERIFY(box(favorite).left() >= box(more).right());
        }
        QVERIFY(!s.shot(shot).isEmpty());
    }
};

QTEST_MAIN(TestScreenLibraryPlayingRowDetails)
#include "tst_screen_library_playing_row_details.moc"
