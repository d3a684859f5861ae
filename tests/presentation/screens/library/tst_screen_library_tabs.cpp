#include "drawn_pixels.h"
#include "layout_check.h"
#include "library_tabs_stage.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

// The library's genre and scan-source tabs over the real root and a loopback
// player: the genre cards as the player lists them, a card opening its genre,
// its songs paged in the background, a row tap, the pinned Play All bar and a
// song's shared actions (queue, play next, favourite, removal); a scan folder's
// songs in both displays, paged, sorted by the player and played in scope.
// The scan folders' own options and adding one have a program of their own.
using QuickItems::findVisible;

namespace {
constexpr char kGenreSongsPath[] = "/music/genrecategory/categorymusiclist";
}  // namespace

class TestScreenLibraryTabs : public LibraryTabsCases {
    Q_OBJECT

    using Stage = LibraryTabsStage;

private slots:
    void genreTabOpensAGenreThatPlays_data() { QmlScreenStage::addWindowSizes(); }
    void genreTabOpensAGenreThatPlays() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage& s = *m_stage;
        QVERIFY(s.openLibraryTab(size, 4, "genre-card-0"));

        // The player's order; built-in genres by the catalogue, others by their own name.
        QStringList names;
        for (int i = 0; i < s.genres.genres.size(); ++i) {
            QVERIFY(s.waitFor("genre-card-" + QString::number(i)));
            names << findVisible(s.item("genre-card-" + QString::number(i)), "genre-card-name")->property("text").toString();
        }
        QCOMPARE(names, (QStringList{"Pop", "Rock", "Jazz", "Rap", "Unknown Genre", "Shoegaze"}));
        QTRY_VERIFY(s.text("music-library-title").endsWith("(6)"));
        QCOMPARE(findVisible(s.item("genre-card-1"), "genre-card-count")->property("text").toString(), QString("450 songs"));
        QVERIFY(!s.shot("library_genres_" + suffix).isEmpty());

        // Rock: 450 songs, all three pages read without scrolling.
        s.player.clearLog();
        QVERIFY(s.openSettled("genre-card-1", "genre-songs-page"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/music/genrecategory/categorymusiclist"), 3, 15'000);
        const auto pages = s.player.requests("/music/genrecategory/categorymusiclist");
        for (int i = 0; i < pages.size(); ++i) {
            QCOMPARE(pages.at(i).queryValue("jsonKey"), QString("Rock"));
            QCOMPARE(pages.at(i).queryValue("page"), QString::number(i));
            QCOMPARE(pages.at(i).queryValue("pageSize"), QString("200"));
        }
        QVERIFY(s.waitFor("genre-song-1"));
        QCOMPARE(s.text("genre-title"), QString("Rock"));
        QCOMPARE(s.text("genre-song-count"), QString("450 songs"));

        // A row plays in the genre's list.
        const auto rock = s.genres.songs("Rock");
        QVERIFY(QuickItems::pressWhereDrawn(s.window, "genre-song-1"));
        QTRY_VERIFY(!s.commands("play_music_all").isEmpty());
        RecordedRequest list = s.commands("play_music_all").last();
        QCOMPARE(list.queryValue("music_all_type"), QString("genre"));
        QCOMPARE(list.queryValue("music_all"), QString("Rock"));
        QCOMPARE(list.queryValue("music_path"), rock.at(1).path);

        // Scrolled down, the Play All bar stays under the app bar and plays from the first song.
        QQuickItem* songs = s.item("genre-songs-list");
        songs->setProperty("contentY", songs->property("originY").toReal() + 600);
        QVERIFY(s.waitFor("genre-play-all-pinned"));
        QVERIFY(!s.shot("genre_page_pinned_" + suffix).isEmpty());
        s.player.clearLog();
        QVERIFY(QuickItems::pressWhereDrawn(s.window, "genre-play-all-pinned"));
        QTRY_VERIFY(!s.commands("play_music_all").isEmpty());
        list = s.commands("play_music_all").last();
        QCOMPARE(list.queryValue("music_all"), QString("Rock"));
        QCOMPARE(list.queryValue("music_path"), rock.at(0).path);

        // A song's sheet adds it to the player's queue.
        songs->setProperty("contentY", songs->property("originY").toReal());
        QVERIFY(s.openOptions("genre-song-2"));
        QVERIFY(!s.shot("genre_song_options_" + suffix).isEmpty());
        QVERIFY(QuickItems::pressWhereDrawn(s.window, "song-option-add_to_playlist"));
        QTRY_VERIFY(!s.player.requests("/music/list/add/local").isEmpty());
        QCOMPARE(s.player.requests("/music/list/add/local").last().queryValue("song_path"), rock.at(2).path);

        // Play next, through the library's action.
        QVERIFY(s.openOptions("genre-song-2"));
        s.player.clearLog();
        QVERIFY(QuickItems::pressWhereDrawn(s.window, "song-option-play_next"));
        QVERIFY(s.player.waitForRequest("/music/library/play-next", 10'000));
        QCOMPARE(FakeLibrarySongRoutes::actionBodies(s.player, "play-next").first().value("path").toString(), rock.at(2).path);

        // Favourite, then the sheet offers the reverse.
        QVERIFY(s.openOptions("genre-song-2"));
        s.player.clearLog();
        QVERIFY(QuickItems::pressWhereDrawn(s.window, "song-option-toggle_favorite"));
        QTRY_COMPARE_WITH_TIMEOUT(s.commands("collectSong").size(), 1, 10'000);
        QCOMPARE(s.commands("collectSong").first().queryValue("song_path"), rock.at(2).path);
        QCOMPARE(s.commands("collectSong").first().queryValue("song_collect"), QString("1"));
        QVERIFY(s.openOptions("genre-song-2"));
        s.player.clearLog();
        QVERIFY(QuickItems::pressWhereDrawn(s.window, "song-option-toggle_favorite"));
        QTRY_COMPARE_WITH_TIMEOUT(s.commands("collectSong").size(), 1, 10'000);
        QCOMPARE(s.commands("collectSong").first().queryValue("song_collect"), QString("0"));

        // Removal from the library: confirmed, sent, and the genre read again.
        QVERIFY(s.openOptions("genre-song-2"));
        s.player.clearLog();
        QVERIFY(QuickItems::pressWhereDrawn(s.window, "song-option-remove_from_library"));
        QVERIFY(s.waitFor("appConfirmationConfirm"));
        QVERIFY(s.player.requests("/music/library/remove").isEmpty());
        QVERIFY(s.waitAndClick("appConfirmationConfirm"));
        QVERIFY(s.player.waitForRequest("/music/library/remove", 10'000));
        QCOMPARE(FakeLibrarySongRoutes::actionBodies(s.player, "remove").first().value("path").toString(), rock.at(2).path);
        QVERIFY(s.player.waitForRequest("/music/genrecategory/categorymusiclist", 10'000));
        QTRY_VERIFY(!s.item("appConfirmationConfirm"));

        QVERIFY(s.leave("genre-back", "genre-songs-page"));
        QVERIFY(s.item("library-genres-tab"));
        QVERIFY(s.leaveLibrary());
    }

    // A tab left and shown again is the one the user left: its cards at once, not read again.
    void aTabShownAgainKeepsItsCards() {
        Stage& s = *m_stage;
        QVERIFY(s.openLibraryTab(QSize(1180, 820), 4, "genre-card-0"));
        QTRY_VERIFY(s.item("genre-card-5") && s.item("genre-card-5")->isVisible());
        s.player.clearLog();
        QVERIFY(s.openTab(0, "library-overview-tab"));
        QTRY_VERIFY(!s.item("genre-card-0") || !s.item("genre-card-0")->isVisible());
        QVERIFY(s.openTab(4, "genre-card-0"));
        QTRY_VERIFY(s.item("genre-card-5") && s.item("genre-card-5")->isVisible());
        QCOMPARE(s.player.requestCount("/music/genrecategory"), 0);
        QVERIFY(s.leaveLibrary());
    }

    void aScanFolderListsItsSongs_data() { QmlScreenStage::addWindowSizes(); }
    void aScanFolderListsItsSongs() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage& s = *m_stage;
        // Each run starts flat and unsorted, as a first visit does.
        s.screen.app().preferenceStore().remove("scan_music_browse_folders");
        s.screen.app().preferenceStore().remove("scan_music_file_sort");
        QVERIFY(s.openLibraryTab(size, 5, "scan-folder-2"));
        // A folder opens once it no longer scans: a rescan holds its folder as scanning
        // for 15 s of real time.
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(s.item("scan-folder-0"), "scan-folder-status")->property("text").toString() !=
                                     QString("Scanning"),
                                 20'000);
        s.player.clearLog();
        s.folderSongs.failingPagesOnce = {2};
        QVERIFY(s.openSettled("scan-folder-0", "folder-music-page"));
        QCOMPARE(s.text("folder-music-title"), QString("Music"));

        // Flat: 450 songs, all three pages read by number without scrolling.
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/scan/music/list"), 3, 15'000);
        const auto pages = s.player.requests("/scan/music/list");
        for (int i = 0; i < pages.size(); ++i) {
            QCOMPARE(pages.at(i).queryValue("scan_path"), QString("/mnt/usb/Music"));
            QCOMPARE(pages.at(i).queryValue("page"), QString::number(i));
            QCOMPARE(pages.at(i).queryValue("pageSize"), QString("200"));
        }
        const QString requestId = pages.first().queryValue("requestId");
        QVERIFY2(QRegularExpression("^scan_music_\\d+_0_200$").match(requestId).hasMatch(), qPrintable(requestId));
        QCOMPARE(pages.first().header("X-VSN-Request-Id"), requestId.toUtf8());
        QCOMPARE(pages.first().header("Accept-Encoding"), QByteArray("identity"));
        QVERIFY(s.waitFor("folder-song-2"));
        QVERIFY(s.waitFor("folder-music-scrollbar"));  // 450 songs scroll
        QVERIFY(!s.shot("library_folder_songs_flat_" + suffix).isEmpty());
        // The third page failed once: its footer retry asks for it again.
        QQuickItem* songList = s.item("folder-music-list");
        QVERIFY(songList);
        songList->setProperty("contentY", songList->property("originY").toReal() + songList->property("contentHeight").toReal() +
                                              songList->property("bottomMargin").toReal() - songList->height());
        QTRY_VERIFY(s.item("folder-music-load-more-retry"));
        QVERIFY(!s.shot("library_folder_songs_retry_" + suffix).isEmpty());
        QVERIFY(s.click("folder-music-load-more-retry"));
        QTRY_COMPARE(s.player.requestCount("/scan/music/list"), 4);
        QCOMPARE(s.player.requests("/scan/music/list").last().queryValue("page"), QString("2"));
        QTRY_COMPARE(songList->property("count").toInt(), 450);
        // The jump strip: a press half-way down its height jumps half-way down the list.
        const qreal atEnd = songList->property("contentY").toReal();
        QVERIFY(s.click("folder-music-jump-strip"));
        QTRY_VERIFY(songList->property("contentY").toReal() < atEnd - 100);
        QVERIFY(QMetaObject::invokeMethod(songList, "positionViewAtBeginning"));

        // A row plays within the scan folder.
        QVERIFY(QuickItems::pressWhereDrawn(s.window, "folder-song-1"));
        QTRY_VERIFY(!s.commands("play_music_all").isEmpty());
        RecordedRequest play = s.commands("play_music_all").last();
        QCOMPARE(play.queryValue("music_all_type"), QString("scanLibrary"));
        QCOMPARE(play.queryValue("music_path"), QString("/mnt/usb/Music/Track 0002.flac"));
        QCOMPARE(play.queryValue("playback_scope"), QString("LIBRARY"));
        QCOMPARE(play.queryValue("auto_advance_policy"), QString("WITHIN_SCOPE"));

        // Name Z-A: the player sorts, and is asked in the scan folder's JSON.
        s.player.clearLog();
        QVERIFY(s.click("folder-music-sort"));
        QVERIFY(s.waitAndClick("sort-option-nameZA"));
        QTRY_VERIFY_WITH_TIMEOUT(s.player.requestCount("/scan/music/list") > 0, 10'000);
        const QJsonObject sorted =
            QJsonDocument::fromJson(s.player.requests("/scan/music/list").first().queryValue("scan_folder").toUtf8()).object();
        QCOMPARE(sorted.value("sortType").toString(), QString("NAME_DESC"));
        QObject* folderList = s.item("folder-music-page")->property("folders").value<QObject*>();
        const auto firstTitle = [&] {
            QVariantMap record;
            QMetaObject::invokeMethod(folderList, "songRecord", Q_RETURN_ARG(QVariantMap, record), Q_ARG(int, 0));
            return record.value("title").toString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(firstTitle(), QString("Track 0450"), 10'000);

        // By folder: the sub-folders first; one opened, a song played within it, and back up.
        s.player.clearLog();
        QVERIFY(s.click("folder-music-display"));
        QVERIFY(s.waitFor("folder-music-child-1"));
        QCOMPARE(s.player.requests("/scan/music/list").last().queryValue("browseMode"), QString("hierarchy"));
        QVERIFY(!s.item("folder-music-sort"));
        QVERIFY(!s.shot("library_folder_songs_folders_" + suffix).isEmpty());
        QVERIFY(QuickItems::pressWhereDrawn(s.window, "folder-music-child-0"));
        QTRY_COMPARE(s.text("folder-music-title"), QString("Live"));
        QVERIFY(s.waitFor("folder-song-2"));
        // Three songs fit: no scroll bar stands beside them.
        QTRY_VERIFY(!s.item("folder-music-scrollbar"));
        QVERIFY(!s.shot("library_folder_songs_fit_" + suffix).isEmpty());
        s.player.clearLog();
        QVERIFY(QuickItems::pressWhereDrawn(s.window, "folder-song-0"));
        QTRY_VERIFY(!s.commands("play_music_all").isEmpty());
        play = s.commands("play_music_all").last();
        QCOMPARE(play.queryValue("playback_scope"), QString("DIRECTORY"));
        QCOMPARE(play.queryValue("playback_scope_root"), QString("/mnt/usb/Music/Live"));
        QVERIFY(s.click("folder-music-back"));
        QTRY_COMPARE(s.text("folder-music-title"), QString("Music"));
        QVERIFY(s.item("folder-music-page"));
        QVERIFY(s.leave("folder-music-back", "folder-music-page"));
        QVERIFY(s.leaveLibrary());
    }

    // The genre grid leaves the floating buttons their lane on the side they
    // stand: the right in English, the left in Arabic; no card runs under them.
    void theGenreGridLeavesTheButtonsTheirLane_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void theGenreGridLeavesTheButtonsTheirLane() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage& s = *m_stage;
        QVERIFY2(s.showIn(language), qPrintable(s.screen.errorString()));
        QVERIFY(s.openLibraryTab(size, 4, "genre-card-0"));
        const QRectF button = QuickItems::volumeButtonAtRest(s.window);
        QVERIFY(!button.isEmpty());
        QQuickItem* grid = s.item("genres-grid");
        QVERIFY(grid);
        const QRectF cards = grid->mapRectToScene(QRectF(0, 0, grid->width(), grid->height()));
        QVERIFY2(language == u"ar" ? cards.left() >= button.right() : cards.right() <= button.left(),
                 qPrintable(QStringLiteral("cards %1..%2, button %3..%4").arg(cards.left()).arg(cards.right())
                                .arg(button.left()).arg(button.right())));
        QVERIFY(!s.shot("library_genres_lane_" + suffix).isEmpty());
        QVERIFY(s.leaveLibrary());
        // The cases after this one read English.
        QVERIFY2(s.showIn("en"), qPrintable(s.screen.errorString()));
    }

    // A laptop's window at 200 % (683 x 344) leaves a genre's page little room above the
    // floating mini player, tabs and volume button: when the player cannot list the genre's
    // songs, the shared error view's title and message show whole above them, the wheel
    // brings its Retry whole into sight, and Retry asks the player again.
    void aLowWindowKeepsTheFailureAboveTheChrome_data() {
        QTest::addColumn<QString>("language");
        // Empty: a language whose words are not pinned here.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("retryWord");
        QTest::newRow("en") << "en" << "Load failed" << "Retry";
        QTest::newRow("ar") << "ar" << QString() << QString();
    }
    void aLowWindowKeepsTheFailureAboveTheChrome() {
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(QString, retryWord);
        Stage& s = *m_stage;
        QVERIFY2(s.showIn(language), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(QSize(683, 344)));
        // Home's card as a user reaches it on a page this low.
        QVERIFY(s.waitFor("home_music_library_card"));
        QVERIFY(QTest::qWaitFor([&] {
            if (s.item("music-management-page")) return true;
            QuickItems::scrollIntoView(s.item("home_music_library_card"));
            return s.settled("home_music_library_card") && s.click("home_music_library_card");
        }, 10'000));
        QVERIFY(s.openTab(4, "genre-card-0"));
        s.player.setRouteHandler("GET", kGenreSongsPath, [](const RecordedRequest&) {
            return FakeReply::json(R"({"code":0,"message":"database busy","data":[]})");
        });
        QVERIFY(s.openSettled("genre-card-0", "genre-songs-page"));
        QVERIFY(s.waitFor("genre-error"));
        // The shell's chrome is over the page: the view has something to keep clear of.
        QVERIFY(!QuickItems::volumeButtonAtRest(s.window).isEmpty());

        QQuickItem* failure = s.item("genre-error");
        QVERIFY(failure);
        QQuickItem* told = nullptr;
        QTRY_VERIFY(told = findVisible(failure, "errorStateTitle"));
        if (!title.isEmpty()) QCOMPARE(told->property("text").toString(), title);
        QQuickItem* message = findVisible(failure, "errorStateMessage");
        QVERIFY(message);
        QVERIFY(!message->property("text").toString().isEmpty());
        QVERIFY(QuickItems::waitAtRest(s.window));
        QCOMPARE(LayoutCheck::notWhole(s.window, told), QString());
        QCOMPARE(LayoutCheck::notWhole(s.window, message), QString());
        QVERIFY(!s.shot("error_state_low_message_" + language).isEmpty());

        QQuickItem* retry = findVisible(failure, "errorStateRetry");
        QVERIFY(retry);
        if (!retryWord.isEmpty()) QCOMPARE(retry->property("text").toString(), retryWord);
        QCOMPARE(LayoutCheck::wheelIntoView(s.window, retry), QString());
        QVERIFY(!s.shot("error_state_low_retry_" + language).isEmpty());
        // Back up to the title, then the keys: Retry reached by Tab comes whole into sight too.
        QCOMPARE(LayoutCheck::wheelIntoView(s.window, told), QString());
        QVERIFY(!LayoutCheck::notWhole(s.window, retry).isEmpty());
        for (int press = 0; press < 30 && s.window->activeFocusItem() != retry; ++press)
            QTest::keyClick(s.window, Qt::Key_Tab);
        QCOMPARE(s.window->activeFocusItem(), retry);
        QTRY_COMPARE(LayoutCheck::notWhole(s.window, retry), QString());

        // Pressed where it is drawn: a Retry under the chrome would be the chrome's press.
        s.genres.install(s.player);
        s.player.clearLog();
        QVERIFY(QuickItems::pressWhereDrawn(s.window, "errorStateRetry", failure));
        QTRY_VERIFY(s.player.requestCount(kGenreSongsPath) >= 1);
        QCOMPARE(s.player.requests(kGenreSongsPath).first().queryValue("jsonKey"), QString("Pop"));
        QVERIFY(s.waitFor("genre-song-1"));
        QVERIFY(!s.item("genre-error"));
        QVERIFY(s.leave("genre-back", "genre-songs-page"));
        QVERIFY(s.leaveLibrary());
        // The cases after this one read English.
        QVERIFY2(s.showIn("en"), qPrintable(s.screen.errorString()));
    }

    // A genre's picture has a reading side: its glyph stands opposite the name. In
    // Arabic the name is at the tile's right, so the glyph turns to its left (read
    // from the pixels between the name and the count); the genre page's picture
    // stands at the start of the page, over its title.
    void genrePicturesTurnWithTheirNames_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void genrePicturesTurnWithTheirNames() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage& s = *m_stage;
        QVERIFY2(s.showIn(language), qPrintable(s.screen.errorString()));
        const bool rightToLeft = language == u"ar";
        QVERIFY(s.openLibraryTab(size, 4, "genre-card-0"));
        QQuickItem* card = s.item("genre-card-0");
        QVERIFY(card);
        QTRY_VERIFY(findVisible(card, "genre-card-picture"));
        QQuickItem* name = findVisible(card, "genre-card-name");
        QQuickItem* count = findVisible(card, "genre-card-count");
        QVERIFY(name && count);
        const QRectF tile = DrawnPixels::areaOf(s.window, card);
        const qreal top = DrawnPixels::areaOf(s.window, name).bottom() + 2;
        const qreal bottom = DrawnPixels::areaOf(s.window, count).top() - 2;
        QVERIFY(bottom - top > 8);
        const QRectF startHalf(tile.left(), top, tile.width() / 2, bottom - top);
        const QRectF endHalf(tile.center().x(), top, tile.width() / 2, bottom - top);
        double leftGray = 0, rightGray = 0;
        // Wait for the rounded picture to be drawn: until then the tile is its flat ground.
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     const QImage shot = s.window->grabWindow();
                                     leftGray = DrawnPixels::meanGray(shot, startHalf);
                                     rightGray = DrawnPixels::meanGray(shot, endHalf);
                                     return qAbs(leftGray - rightGray) > 6;
                                 }()),
                                 10'000);
        QVERIFY(!s.shot("library_genre_tile_side_" + suffix).isEmpty());
        QVERIFY2(rightToLeft ? leftGray > rightGray : rightGray > leftGray,
                 qPrintable(QStringLiteral("glyph side: left %1, right %2").arg(leftGray).arg(rightGray)));

        QVERIFY(s.openSettled("genre-card-0", "genre-songs-page"));
        QTRY_VERIFY(s.settled("genre-title"));
        QQuickItem* cover = s.item("genre-cover-frame");
        QQuickItem* title = s.item("genre-title");
        QVERIFY(cover && title);
        const QRectF shown = DrawnPixels::areaOf(s.window, cover);
        const QRectF letters = title->mapRectToScene(title->boundingRect());
        QVERIFY2(rightToLeft ? qAbs(shown.right() - letters.right()) <= 1 : qAbs(shown.left() - letters.left()) <= 1,
                 qPrintable(QStringLiteral("picture %1..%2, title %3..%4").arg(shown.left()).arg(shown.right())
                                .arg(letters.left()).arg(letters.right())));
        QVERIFY(!s.shot("library_genre_header_side_" + suffix).isEmpty());
        QVERIFY(s.leave("genre-back", "genre-songs-page"));
        QVERIFY(s.leaveLibrary());
        QVERIFY2(s.showIn("en"), qPrintable(s.screen.errorString()));
    }
};

QTEST_MAIN(TestScreenLibraryTabs)
#include "moc_library_tabs_stage.cpp"
#include "tst_screen_library_tabs.moc"
