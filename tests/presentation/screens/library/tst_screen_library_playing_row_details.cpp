/*
 * Each case picks a stage with m_stages.in, opens a song list in it at a set window size, then
 * reads what the scene shows through item properties, mapped rectangles and the stage's record of
 * served covers. The reference to the stage is taken only after that call has succeeded. Rows,
 * covers and marks turn up asynchronously, so every step waits for its item before reading from
 * it. Cases that play a song compare the whole list of marked rows, which catches a stray mark as
 * well as a missing one.
 */
#include "library_playing_row_stage.h"
#include "shown_text.h"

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
    // Runs once after the last case, while the application object made by QTEST_MAIN still exists,
    // so the stage does not wait for the test object's destructor.
    void cleanupTestCase() { m_stages.stage.reset(); }

    // The album page's header shows the album's cover from the player.
    void theAlbumHeaderShowsItsCover() {
        // The app keeps covers it has drawn, so this case gets its own: a cover kept from another
        // case need not be requested again, and coversServed is checked below.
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
        // The colour starts without the cover's tint, so the blue test has to wait. On #242424 all
        // three channels are 0x24, and the strict comparisons below would fail.
        QTRY_VERIFY_WITH_TIMEOUT(background->property("resolvedTop").value<QColor>() != QColor("#242424"), 10'000);
        const QColor top = background->property("resolvedTop").value<QColor>();
        QVERIFY2(top.blue() > top.red() && top.blue() > top.green(), qPrintable(top.name()));
        // The path comes from the page's album object and not from the picture's URL, so the check
        // ties the request the player answered to this very album.
        const QString coverPath = s.item("album-songs-page")->property("album").value<QObject*>()->property("albumCoverPath").toString();
        QVERIFY2(s.coversServed.contains(coverPath), qPrintable(coverPath + " | " + s.coversServed.join(u' ')));
        s.play("album-song-1");
        QTRY_COMPARE_WITH_TIMEOUT(s.marked({"album-song-0", "album-song-1"}), QStringList{"album-song-1"}, 15'000);
        QVERIFY(!s.shot("album_page_playing_420x860").isEmpty());
        QVERIFY(s.resizeTo(QSize(1180, 820)));
        QVERIFY(s.waitFor("album-song-1"));
        QVERIFY(!s.shot("album_page_playing_1180x820").isEmpty());
    }

    // The one details sheet from the album page, the artist page and the folder
    // list: the format as a badge under the title, then the rows the song knows.
    // The library's songs carry their quality (the bit rate in bit/s), the
    // folder's only their size.
    void eachPageShowsWhatTheSongKnows_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("press");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("rowName");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("fileSize");
        // The order matters: the test collects the visible rows in this same sequence and compares
        // the two lists as they are.
        const QStringList library{"album", "artist", "duration", "format", "quality", "bitRate",
                                  "sampleRate", "bitDepth", "size", "path"};
        // Two sizes by three pages give six cases; the suffix keeps their tags apart, as in "album
        // 1440x900" and "album 720x900".
        for (const QSize size : {QSize(1440, 900), QSize(720, 900)}) {
            const QString suffix = QStringLiteral(" %1x%2").arg(size.width()).arg(size.height());
            QTest::newRow(qPrintable("album" + suffix))
                << size << 2 << "albums-row-0" << "album-songs-page" << "album-song-" << library << "30.0MB";
            QTest::newRow(qPrintable("artist" + suffix))
                << size << 3 << "artists-row-0" << "artist-detail-page" << "artist-song-" << library << "30.0MB";
            QTest::newRow(qPrintable("folder" + suffix))
                << size << 5 << "scan-folder-0" << "folder-music-page" << "folder-song-"
                << QStringList{"album", "artist", "format", "quality", "size", "path"} << "50.0MB";
        }
    }
    void eachPageShowsWhatTheSongKnows() {
        QFETCH(QSize, size);
        QFETCH(int, tab);
        QFETCH(QString, press);
        QFETCH(QString, page);
        QFETCH(QString, rowName);
        QFETCH(QStringList, rows);
        QFETCH(QString, fileSize);
        QVERIFY(m_stages.in({}));
        PlayingRowStage& s = *m_stages.stage;
        QVERIFY(s.openList(size, tab, press, page));
        const QString first = rowName + "0";
        QVERIFY(s.waitFor(first, 15'000));
        // Taken from the row before the sheet opens, so title, badge, format and path are compared
        // with the data behind the row that was pressed.
        const QVariantMap song = s.item(first)->property("music").toMap();
        QVERIFY(QuickItems::waitAtRest(s.window));
        // Every song row has a button of this name, so the search is confined to the first row.
        QVERIFY(s.click("song-row-more", s.item(first)));
        QVERIFY(s.waitFor("song-option-show_details"));
        // The entry must have stopped moving, or the press could land where it no longer is.
        QVERIFY(s.waitAtRest("song-option-show_details") && s.click("song-option-show_details"));
        QVERIFY(s.waitFor("music-detail-title"));
        QVERIFY(QuickItems::waitAtRest(s.window));

        QCOMPARE(s.item("music-detail-title")->property("text").toString(), song.value("title").toString());
        const QString format = song.value("format").toString();
        // The badge shows the format in lower case while the format row keeps its spelling: "MP3"
        // gives "mp3" here and "MP3" below.
        QCOMPARE(s.item("music-detail-badge")->property("text").toString(), format.toLower());
        QStringList shown;
        // All ten possible rows are probed, not just the expected ones, so a folder song that
        // showed a duration would fail too.
        for (const QString& key : {"album", "artist", "duration", "format", "quality", "bitRate", "sampleRate", "bitDepth",
                                   "size", "path"})
            if (s.item("music-detail-" + key)) shown << key;
        QCOMPARE(shown, rows);
        // Only these two exact spellings count as lossy; any other format string makes the test
        // expect "Lossless".
        const bool lossy = format == u"MP3" || format == u"AAC";
        // Each row holds its own "music-detail-value", hence the search within the row. The result
        // is used without a null check, so call this only for keys in rows, which the comparison
        // above has shown to be present.
        const auto value = [&](const QString& key) {
            return shownText(findVisible(s.item("music-detail-" + key), "music-detail-value")->property("text").toString());
        };
        QCOMPARE(value("format"), format);
        QCOMPARE(value("quality"), QString(lossy ? "Lossy" : "Lossless"));
        QCOMPARE(value("size"), fileSize);
        QCOMPARE(value("path"), song.value("path").toString());
        if (rows.contains("bitRate")) {
            QCOMPARE(value("bitRate"), QString("1411 kbps"));
            QCOMPARE(value("sampleRate"), QString("96000 Hz"));
            QCOMPARE(value("bitDepth"), QString("24 bit"));
        }
        // Every row stays inside the window.
        for (const QString& key : rows) {
            // Only the horizontal extent counts, so a height of 1 will do. The half pixel below
            // leaves room for rounding: at 720 wide, a right edge of 720.5 still passes.
            const QRectF box = s.item("music-detail-" + key)->mapRectToScene(QRectF(0, 0, s.item("music-detail-" + key)->width(), 1));
            QVERIFY2(box.left() >= 0 && box.right() <= size.width() + 0.5, qPrintable(key));
        }
        QVERIFY(!s.shot(QStringLiteral("library_song_details_%1_%2x%3").arg(page).arg(size.width()).arg(size.height())).isEmpty());
        // The English cases share one app, so the sheet has to be gone before the next case
        // begins.
        QTest::keyClick(s.window, Qt::Key_Escape);
        QTRY_VERIFY(!s.item("music-detail-title"));
    }

    // Plays two songs in turn from the songs tab and checks that the mark and the title's accent
    // colour leave the first row for the second.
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
        // CUE rows are not played but stay in rows, so a mark wrongly put on one still fails the
        // comparisons.
        for (const QString& name : rows)
            if (!s.item(name)->property("music").toMap().value("path").toString().endsWith(".cue")) files << name;
        // Both files.at(0) and files.at(1) are used below, and at() asserts on an index out of
        // range.
        QVERIFY(files.size() >= 2);
        QCOMPARE(s.marked(rows), QStringList());

        s.play(files.at(0));
        QTRY_COMPARE_WITH_TIMEOUT(s.marked(rows), QStringList{files.at(0)}, 15'000);
        QCOMPARE(s.item(files.at(0))->property("titleColor").value<QColor>(), QColor(0x52, 0xC8, 0xFF));
        QVERIFY(!s.shot("music_library_songs_playing_420x860").isEmpty());

        // The player moves on: the mark follows it.
        s.play(files.at(1));
        QTRY_COMPARE_WITH_TIMEOUT(s.marked(rows), QStringList{files.at(1)}, 15'000);
        // Checks only that the accent is gone, leaving the ordinary title colour open.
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
        // The tab number separates the covers of the songs tab ("ar1") from those of the album
        // page ("ar2").
        QVERIFY(m_stages.in("ar", "ar" + QString::number(tab)));
        PlayingRowStage& s = *m_stages.stage;
        QVERIFY(s.openList(size, tab, press, page));
        const QString name = rowName + "1";
        QVERIFY(s.waitFor(name, 15'000));
        // The cast gives access to mirrored(), coverPending() and drawnRuns(); it yields null if
        // the item is of another type.
        auto* row = qobject_cast<SongRowItem*>(s.item(name));
        QVERIFY(row);
        QTRY_VERIFY(row->mirrored());
        QTRY_VERIFY_WITH_TIMEOUT(!row->coverPending(), 10'000);
        // Scene coordinates grow to the right even in a mirrored row, so boxes from different
        // parents can be compared directly.
        const auto box = [](QQuickItem* item) { return item->mapRectToScene(item->boundingRect()); };
        // The title is a rectangle reported by the row, not a child item, so it is mapped from the
        // row's coordinates. An empty one would make the comparisons below meaningless.
        const QRectF title = row->mapRectToScene(row->drawnRuns().title);
        QVERIFY(!title.isEmpty());
        QQuickItem* cover = findVisible(row, "song-row-cover");
        QVERIFY(cover);
        QVERIFY(box(cover).left() >= title.right());
        // Being right of the title is not enough, since everything could be crowded at the left;
        // the cover must also reach past the row's middle.
        QVERIFY(box(cover).right() > box(row).center().x());
        QQuickItem* more = findVisible(row, "song-row-more");
        QVERIFY(more);
        QVERIFY(box(more).right() <= title.left());
        if (heart) {
            QQuickItem* favorite = findVisible(row, "song-row-favorite");
            QVERIFY(favorite);
            QVERIFY2(box(favorite).right() <= title.left(), "the heart is not left of the title");
            // With the check above this fixes the order from left to right: more button, heart,
            // title, cover.
            QVERIFY(box(favorite).left() >= box(more).right());
        }
        QVERIFY(!s.shot(shot).isEmpty());
    }
};

QTEST_MAIN(TestScreenLibraryPlayingRowDetails)
#include "tst_screen_library_playing_row_details.moc"
