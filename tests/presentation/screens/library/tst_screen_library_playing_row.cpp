#include "connected_shell_stage.h"
#include "fake_album_library.h"
#include "fake_cover_reply.h"
#include "fake_device_routes.h"
#include "fake_genre_library.h"
#include "fake_music_library.h"
#include "fake_player.h"
#include "fake_scan_music_list.h"
#include "fake_scan_sources.h"
#include "presentation/widgets/library/song_row_item.h"
#include "presentation/screens/library/library_page_services.h"
#include "providers/music_provider.h"
#include "qml_screen_stage.h"
#include "quick_items.h"
#include <QColor>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QTest>

// The library's song rows over the real root and a loopback player that
// reports through its now-playing route what plays: the row of that song
// takes the accent, and the mark moves with the player's next song. Every
// kind of song list asks the player for its rows' covers and marks the
// playing row; the collection pages also veil its cover.
using QuickItems::findVisible;


class TestScreenLibraryPlayingRow : public QObject {
    Q_OBJECT

    struct Stage : ConnectedShellStage {
        FakeMusicLibrary library{40};
        FakeAlbumLibrary albums{library};
        FakeGenreLibrary genres{library};
        FakeScanSources sources;
        FakeScanMusicList folderSongs;
        QStringList coversServed;  // the cover paths the player was asked for
        QJsonObject playing;  // the track the player reports; none while empty
        QVariantMap lastPlayed;  // the record of the row play() last named
        bool paused = false;  // the track is reported as paused
        int revision = 1;

        ~Stage() { player.stop(); }
        bool start() {
            if (!serveHandshake("SN-P", R"({"httpNowPlayingV2":true})")) return false;
            FakeDeviceRoutes::installCommandRoute(player);
            library.install(player);
            albums.install(player);
            genres.install(player);
            sources.install(player);
            folderSongs.folders.insert("/mnt/usb/Music", {30, {}});
            folderSongs.install(player);
            player.setRouteHandler("GET", "/music/cover", [this](const RecordedRequest& r) {
                coversServed << r.queryValue("path");
                return fakeCoverReply();
            });
            player.setRouteHandler("GET", "/music/now_playing/v2", [this](const RecordedRequest&) {
                QJsonObject snapshot{{"code", 1},
                                     {"serviceInstanceId", "svc"},
                                     {"snapshotRevision", revision},
                                     {"controlContextId", "ctx-1"},
                                     {"source", QJsonObject{{"packageName", "com.vessany.vsnplayer"}, {"kind", "local"}}},
                                     {"active", !playing.isEmpty()},
                                     {"playback", QJsonObject{{"isPlaying", !playing.isEmpty() && !paused},
                                                              {"positionMs", 1000},
                                                              {"durationMs", 200000}}}};
                if (!playing.isEmpty()) snapshot.insert("track", playing);
                return FakeReply::json(QJsonDocument(snapshot).toJson(QJsonDocument::Compact));
            });
            // Pages slide in every step and the shell draws all the time; no check
            // looks at a single frame, so a slow display draws fewer of them.
            screen.setDisplayRate(20);
            return showAndConnect();
        }
        // The player reports the song of the row `name` as the one playing.
        void play(const QString& name) {
            const QVariantMap song = item(name)->property("music").toMap();
            lastPlayed = song;
            paused = false;
            playing = {{"title", song.value("title").toString()},
                       {"artist", song.value("artist").toString()},
                       {"songPath", song.value("path").toString()}};
            ++revision;
        }
        // The rows among `names` whose title is drawn in the accent.
        // The library's tab `tab` at `size` once `shown` is drawn; pressing it opens `page` when one is named.
        bool openList(QSize size, int tab, const QString& shown, const QString& page = {}) {
            const QString tabName = "music-library-tab-" + QString::number(tab);
            if (!resizeTo(size) || !waitFor("home_music_library_card", 15'000) ||
                !open("home_music_library_card", "music-management-page") || !waitFor(tabName) || !click(tabName) ||
                !waitFor(shown, 15'000))
                return false;
            return page.isEmpty() || open(shown, page);
        }
        // Back on Home as a new case finds it: what the last case opened closed
        // with its back buttons, no library song playing, and the songs read again with
        // covers tagged `tag`, so that the covers it draws are its own.
        bool reset(const QString& tag) {
            // The pages a case may leave open, the top one first, each with its back button.
            static const QList<std::pair<QString, QString>> pages{
                {"album-songs-page", "album-back"},       {"artist-detail-page", "artist-back"},
                {"genre-songs-page", "genre-back"},       {"folder-music-page", "folder-music-back"},
                {"music-management-page", "music-library-back"}};
            const auto above = [&] {
                QStringList shown;
                if (item("song-option-show_details")) shown << "song-option-show_details";
                for (const auto& [page, back] : pages)
                    if (item(page)) shown << page;
                return shown.join(u' ');
            };
            if (item("song-option-show_details")) {
                if (!QuickItems::waitAtRest(window)) return false;
                QTest::keyClick(window, Qt::Key_Escape);
                (void)QTest::qWaitFor([&] { return !item("song-option-show_details"); }, 3000);
            }
            // The library's back leaves an open tab for its overview first, so
            // a page can take two presses.
            for (const auto& [page, back] : pages)
                for (int attempt = 0; attempt < 10 && item(page); ++attempt)
                    if (readyForPress(back) && click(back)) (void)QTest::qWaitFor([&] { return !item(page); }, 500);
            // Home takes the next case's press once the last page has left.
            if (!above().isEmpty() || !waitFor("home_music_library_card") || !readyForPress("home_music_library_card")) {
                qWarning().noquote() << "[PlayingRowStage] not back on Home; open:" << above();
                return false;
            }
            // The app keeps showing the last track a player stopped on, so the
            // player moves on to one from outside the library instead, paused:
            // a playing track's bars would draw frames through the next case.
            if (!lastPlayed.isEmpty()) {
                playing = {{"title", "Not in the library"}, {"artist", "Elsewhere"}, {"songPath", "/mnt/other/elsewhere.flac"}};
                paused = true;
                ++revision;
                MusicProvider& music = screen.app().musicProvider();
                if (!QTest::qWaitFor([&] { return !music.isMusicPlaying(lastPlayed); }, 15'000)) {
                    qWarning().noquote() << "[PlayingRowStage] still playing:" << lastPlayed.value("title").toString();
                    return false;
                }
                lastPlayed.clear();
            }
            coversServed.clear();
            library.coverTag = tag;
            screen.app().libraryPageServices().setCachedSongs(QStringLiteral("SN-P"), {});
            player.clearLog();
            return true;
        }
        QStringList marked(const QStringList& names) const {
            QStringList out;
            for (const QString& name : names)
                if (QQuickItem* row = item(name); row && row->property("accented").toBool()) out << name;
            return out;
        }
    };

    // One app for the English cases and one for the Arabic ones, in turn: a
    // case that failed leaves its app for the next case to build again.
    std::unique_ptr<Stage> m_stage;
    QString m_language;
    // The stage in `language` (English when empty) back on Home, its covers tagged `tag`.
    bool stageIn(const QString& language, const QString& tag = {}) {
        if (m_stage && m_language != language) m_stage.reset();  // one app at a time
        if (m_stage) return m_stage->reset(tag);
        m_stage = std::make_unique<Stage>();
        m_language = language;
        if (!language.isEmpty()) {
            m_stage->shellQml = QmlScreenStage::mirroringShellWindow(0);
            m_stage->screen.app().localeProvider().setLanguageTag(language);
        }
        m_stage->library.coverTag = tag;
        if (m_stage->start()) return true;
        qWarning().noquote() << "[PlayingRowStage] not started:" << m_stage->screen.errorString();
        return false;
    }

private slots:
    void cleanup() {
        if (QTest::currentTestFailed()) m_stage.reset();
    }
    void cleanupTestCase() { m_stage.reset(); }

    // Each kind of list: the library tab to open, what to press there and the page it opens
    // (none: the tab is the list), the rows' name, and whether the playing row veils its cover
    // (a genre's rows number themselves and have none).
    void everyListShowsCoversAndMarksThePlayingRow_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("press");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("rowName");
        QTest::addColumn<bool>("veiled");
        QTest::newRow("songs tab") << 1 << "song-row-0" << "" << "song-row-" << false;
        QTest::newRow("album page") << 2 << "albums-row-0" << "album-songs-page" << "album-song-" << true;
        QTest::newRow("artist page") << 3 << "artists-row-0" << "artist-detail-page" << "artist-song-" << true;
        QTest::newRow("genre page") << 4 << "genre-card-0" << "genre-songs-page" << "genre-song-" << false;
        QTest::newRow("folder page") << 5 << "scan-folder-0" << "folder-music-page" << "folder-song-" << true;
    }
    void everyListShowsCoversAndMarksThePlayingRow() {
        QFETCH(int, tab);
        QFETCH(QString, press);
        QFETCH(QString, page);
        QFETCH(QString, rowName);
        QFETCH(bool, veiled);
        // The app keeps covers it drew over the run: each case's are its own.
        QVERIFY(stageIn({}, QString::number(tab)));
        Stage& s = *m_stage;
        QVERIFY(s.openList(QSize(1180, 820), tab, press, page));

        QStringList rows;
        for (int i = 0; i < 3; ++i) rows << rowName + QString::number(i);
        QVERIFY(s.waitFor(rows.last(), 15'000));

        // The rows in view ask the player for their record's cover and draw it;
        // a genre's rows show their place in the list instead.
        QQuickItem* first = s.item(rows.first());
        const QString cover = first->property("music").toMap().value("coverArt").toString();
        QVERIFY(!cover.isEmpty());
        if (rowName == "genre-song-") {
            for (int i = 0; i < rows.size(); ++i) {
                QQuickItem* number = findVisible(s.item(rows.at(i)), "genre-song-number");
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

    // The album page's header shows the album's cover from the player.
    void theAlbumHeaderShowsItsCover() {
        QVERIFY(stageIn({}, "header"));
        Stage& s = *m_stage;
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
        QVERIFY(stageIn({}));
        Stage& s = *m_stage;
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

    // Mid-list, a row that lies where the volume button floats keeps its heart
    // and more button clear of it: a press on its more button opens its menu.
    void aRowUnderTheVolumeButtonKeepsItsButtons_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("press");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("rowName");
        QTest::addColumn<QString>("language");
        // Right to left the button floats at the left, where the rows' buttons are then.
        for (const QString& language : {QString(), QStringLiteral("ar")})
            for (const QSize size : {QSize(1180, 820), QSize(420, 860)}) {
                const QString suffix = QStringLiteral(" %1x%2 %3").arg(size.width()).arg(size.height()).arg(language);
                QTest::newRow(qPrintable("songs tab" + suffix)) << size << 1 << "song-row-0" << "" << "song-row-" << language;
                QTest::newRow(qPrintable("album page" + suffix))
                    << size << 2 << "albums-row-0" << "album-songs-page" << "album-song-" << language;
            }
    }
    void aRowUnderTheVolumeButtonKeepsItsButtons() {
        QFETCH(QSize, size);
        QFETCH(int, tab);
        QFETCH(QString, press);
        QFETCH(QString, page);
        QFETCH(QString, rowName);
        QFETCH(QString, language);
        QVERIFY(stageIn(language));
        Stage& s = *m_stage;
        QVERIFY(s.openList(size, tab, press, page));
        QVERIFY(s.waitFor(rowName + "2", 15'000));
        const QRectF button = QuickItems::volumeButtonAtRest(s.window);
        QVERIFY(!button.isEmpty());

        // The row drawn across the button's height, with rows after it.
        QQuickItem* row = QuickItems::rowAcross(s.window, button, rowName);
        QVERIFY2(row, "no row lies under the volume button");
        for (const char* name : {"song-row-more", "song-row-favorite"}) {
            QQuickItem* control = findVisible(row, name);
            if (!control) continue;  // the album page's rows have no heart
            // The row lays its buttons out again once it learns of the button.
            QTRY_VERIFY2(QuickItems::clearOfAndPressable(s.window, control, button), name);
        }
        QTest::mouseClick(s.window, Qt::LeftButton, {},
                          QuickItems::sceneCentre(findVisible(row, "song-row-more")).toPoint());
        QVERIFY(s.waitFor("song-option-show_details"));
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
        QVERIFY(stageIn("ar", "ar" + QString::number(tab)));
        Stage& s = *m_stage;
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

QTEST_MAIN(TestScreenLibraryPlayingRow)
#include "tst_screen_library_playing_row.moc"
