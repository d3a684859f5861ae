/*
 * Drives the library's album and artist pages through a real window and checks both sides: the
 * items on screen and the requests the loopback player logged. One stage, with its player and app,
 * serves the whole run, so a route, window size or language changed in one case is still there in
 * the next. Cases therefore start by closing open pages, and those that replace a route install
 * the usual one again. The usual pattern is to clear the player's log, press something, wait for
 * the request or item, then compare it with the fake library that fed the player.
 */
#include "data/services/session/device_session.h"
#include "connected_shell_stage.h"
#include "fake_album_library.h"
#include "fake_cover_reply.h"
#include "fake_device_routes.h"
#include "fake_music_library.h"
#include "fake_player.h"
#include "my_app.h"
#include "presentation/navigation/app_navigator.h"
#include "presentation/navigation/bottom_bar_behavior.h"
#include "presentation/widgets/library/local_default_artwork.h"
#include "providers/toast_utils.h"
#include "app_localizations.h"
#include "generated/l10n/qml_catalogue.h"
#include <QJsonArray>
#include "providers/locale_provider.h"
#include "qml_screen_stage.h"
#include "quick_items.h"
#include "screen_capture.h"
#include <QCoroTask>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

// The album and artist pages over the real root and a loopback player:
// opened from the library's tabs, their songs paged in the background, a row
// tap and Play All as the player receives them, the artist's album grid, and back.
using QuickItems::findVisible;

class TestScreenLibraryDetail : public QObject {
    Q_OBJECT

    struct Stage : ConnectedShellStage {
        // Declared before albums because members are built in declaration order and albums is
        // constructed from this one.
        FakeMusicLibrary library{500};
        FakeAlbumLibrary albums{library};
        QStringList coversServed;

        // The cover handler captures this stage and writes coversServed, and a derived class's
        // members are destroyed before its base. Stopping the player here means it ends while
        // everything its handlers use still exists.
        ~Stage() { player.stop(); }
        bool start() {
            // SN-L is the serial this player goes by; the deviceSn rows further down are matched
            // against it. The handshake and all routes are in place before showAndConnect(), so
            // the app's first requests already find them.
            if (!serveHandshake("SN-L", R"({"httpMusicCategoryPagingV1":true})")) return false;
            FakeDeviceRoutes::installCommandRoute(player);
            library.install(player);
            // Gives the first album 450 songs, enough to need three reads at 200 a page. It is set
            // before albums.install(), so the size is known when the routes go in.
            albums.albumSizes.insert(library.albumName(0), 450);
            albums.install(player);
            player.setRouteHandler("GET", "/music/cover", [this](const RecordedRequest& r) {
                coversServed << r.queryValue("path");
                return fakeCoverReply();
            });
            return showAndConnect();
        }
        // The overview's strips sit below the fold of a short window: scrolled up as a user would.
        bool scrollOverviewToEnd() {
            QQuickItem* scroller = item("library-overview-scroller");
            if (!scroller) return false;
            // The furthest a Flickable scrolls is its content height less its own height: content
            // of 1400 in a view of 820 ends at 580. Content shorter than the view gives a negative
            // number, which the qMax below turns into 0.
            const qreal end = scroller->property("contentHeight").toReal() - scroller->height();
            scroller->setProperty("contentY", qMax<qreal>(0, end));
            return true;
        }
        // Tab `tab` of the library page at `size`, once `row` shows.
        bool openTab(QSize size, int tab, const QString& row) {
            // Starting from Home is what lets one stage serve many cases. The steps after it are
            // joined by &&, so the first that fails ends the sequence and the caller's QVERIFY
            // reports it.
            if (!closeAll()) return false;  // whatever an earlier case left open
            if (!resizeTo(size)) return false;
            return waitFor("home_music_library_card") && open("home_music_library_card", "music-management-page") &&
                   click("music-library-tab-" + QString::number(tab)) && waitFor(row);
        }
        bool openAlbums(QSize size) { return openTab(size, 2, "albums-row-0"); }
        // Needs at least one logged context play, since last() on an empty list is invalid.
        // Callers wait for the request first.
        QJsonObject lastContextPlay() const {
            return QJsonDocument::fromJson(player.requests("/music/context/play").last().body).object();
        }
        // Brings the window back from the library's pages to Home, working from the top page down.
        // It is harmless when nothing is open, as pages that are not showing are skipped.
        bool closeAll() {
            // An album page can lie over an artist page, and the last pair catches an album page
            // found beneath that. The first entry spells out std::pair so that the list's element
            // type can be deduced; the other two are converted to it.
            for (const auto& [back, page] : {std::pair{"album-back", "album-songs-page"}, {"artist-back", "artist-detail-page"},
                                             {"album-back", "album-songs-page"}}) {
                if (!item(page)) continue;
                // Waits until the page is really gone before looking at the next pair, so that a
                // page still on its way out is not mistaken for one further down.
                if (!click(back) || !QTest::qWaitFor([&] { return !item(page); }, 5000)) return false;
            }
            // A tab goes back to the overview first, the overview leaves the page.
            // A press during the page's own exit finds its button gone or disabled: not a failure.
            for (int i = 0; i < 3 && item("music-management-page"); ++i) click("music-library-back");
            // The result rests on the page being gone, not on what the clicks above returned.
            return QTest::qWaitFor([&] { return !item("music-management-page"); }, 5000);
        }
    };

    // Shared by all cases and built once; a case that fails midway leaves its pages open for the
    // next one's closeAll().
    std::unique_ptr<Stage> m_stage;

private slots:
    void initTestCase() {
        m_stage = std::make_unique<Stage>();
        // A failure in initTestCase makes Qt Test skip the cases, so they can use m_stage without
        // checking it.
        QVERIFY2(m_stage->start(), qPrintable(m_stage->screen.errorString()));
    }
    void cleanupTestCase() { m_stage.reset(); }

    void opensFromTheAlbumsTabPagesAndPlays_data() { QmlScreenStage::addWindowSizes(); }
    // Follows one album page from opening to closing: background paging, a row tap, Play All,
    // scrolling, then back. The steps build on each other, as the rows tapped later come from the
    // pages read first.
    void opensFromTheAlbumsTabPagesAndPlays() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage& s = *m_stage;
        const QString album = s.library.albumName(0);
        QVERIFY(s.openAlbums(size));
        // Cleared after the tab is up, so the count of three below holds only what the album page
        // itself asked for.
        s.player.clearLog();
        QVERIFY(s.open("albums-row-0", "album-songs-page"));

        // 450 songs: the first page, then the rest in the background, 200 a page.
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/music/artistsagg/album"), 3, 15'000);
        // Pages are numbered from 0 and must arrive in order: 0 and 1 bring 200 songs each, 2
        // brings the last 50. The size is sent under two spellings, pageSize and pagesize, and
        // both are checked.
        const auto pages = s.player.requests("/music/artistsagg/album");
        for (int i = 0; i < pages.size(); ++i) {
            QCOMPARE(pages.at(i).queryValue("albumname"), album);
            QCOMPARE(pages.at(i).queryValue("page"), QString::number(i));
            QCOMPARE(pages.at(i).queryValue("pageSize"), QString("200"));
            QCOMPARE(pages.at(i).queryValue("pagesize"), QString("200"));
        }
        QVERIFY(s.waitFor("album-song-0"));
        QCOMPARE(s.item("album-title")->property("text").toString(), album);
        QTRY_VERIFY(s.item("album-subtitle")->property("text").toString().contains("450 songs"));
        // The page hands out its controller through its album property, which lets the test read
        // the paging state directly rather than scroll through 450 rows.
        QObject* controller = s.item("album-songs-page")->property("album").value<QObject*>();
        QTRY_COMPARE(controller->property("loadedCount").toInt(), 450);
        QVERIFY(!controller->property("hasMore").toBool());  // the album ends at its total
        // Counted again once all 450 songs are loaded: a needless read of page 3 would make this
        // four.
        QCOMPARE(s.player.requestCount("/music/artistsagg/album"), 3);

        // A row tap sends the album's list command; the row is marked until the player answers.
        FakeReply slow = FakeReply::json(R"({"code":200,"message":"success","data":true})");
        // Holds back the answer for 2.5 seconds, so the preparing mark lasts long enough to be
        // seen and photographed. An immediate reply could clear it before the check below looks.
        slow.delayMs = 2500;
        s.player.setRoute("GET", "/music/command", slow);
        s.player.clearLog();
        QVERIFY(s.click("album-song-1"));
        QTRY_VERIFY(!s.commands("play_music_all").isEmpty());
        const RecordedRequest list = s.commands("play_music_all").first();
        QCOMPARE(list.queryValue("music_all_type"), QString("album"));
        QCOMPARE(list.queryValue("music_all"), album);
        // Row numbers and albumSongs() share the same order from 0, so album-song-1 is the album's
        // second song.
        QCOMPARE(list.queryValue("music_path"), s.albums.albumSongs(album).at(1).path);
        QTRY_VERIFY(s.item("album-song-1")->property("isPreparing").toBool());
        QVERIFY(!s.shot("album_page_preparing_" + suffix).isEmpty());
        // Waits longer than the 2.5-second delay, as the mark goes only once the answer is in.
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("album-song-1")->property("isPreparing").toBool(), 15'000);
        // Replaces the slow reply, which would otherwise delay the commands of later steps and
        // cases on the shared player.
        FakeDeviceRoutes::installCommandRoute(s.player);

        // Play All: one context play over HTTP, at the album's first song.
        s.player.clearLog();
        QVERIFY(s.click("album-play-all"));
        QVERIFY(s.player.waitForRequest("/music/context/play", 10'000));
        const QJsonObject body = QJsonDocument::fromJson(s.player.requests("/music/context/play").first().body).object();
        QCOMPARE(body.value("context_type").toString(), QString("album"));
        QCOMPARE(body.value("context_name").toString(), album);
        QCOMPARE(body.value("target_path").toString(), s.albums.albumSongs(album).at(0).path);
        // The id varies from one play to the next, so only its prefix is compared.
        QVERIFY2(body.value("request_id").toString().startsWith("album-"), qPrintable(body.value("request_id").toString()));
        QVERIFY(!s.shot("album_page_" + suffix).isEmpty());

        // Scrolled, the rows stop at the top bar: none is drawn under its back chevron or menu.
        QQuickItem* songList = s.item("album-songs-list");
        QQuickItem* back = s.item("album-back");
        songList->setProperty("contentY", 4000);
        // Row 50 showing proves that the list really moved; without it the geometry checks below
        // could pass on an unscrolled list.
        QTRY_VERIFY(s.item("album-song-50"));
        QVERIFY(QuickItems::waitForFrame(s.window));
        const qreal barBottom = back->mapToScene(QPointF(0, back->height())).y();
        // Both checks are needed. A QML item draws outside its bounds unless it clips, so a list
        // that starts below the bar could still paint rows under it.
        QVERIFY(songList->clip());
        QVERIFY2(songList->mapToScene(QPointF(0, 0)).y() >= barBottom,
                 qPrintable(QStringLiteral("rows start at %1, the bar ends at %2").arg(songList->mapToScene(QPointF(0, 0)).y()).arg(barBottom)));
        QVERIFY(!s.shot("album_page_scrolled_" + suffix).isEmpty());

        QVERIFY(s.click("album-back"));
        QTRY_VERIFY(!s.item("album-songs-page"));
        // Back must reveal the albums tab the page was opened from, not the overview or Home.
        QVERIFY(s.item("albums-row-0"));
        QVERIFY(s.closeAll());
    }
    void artistPageSongsAlbumsAndPlay_data() { QmlScreenStage::addWindowSizes(); }
    // Walks an artist page through its songs, its two ways to play and its albums tab, then opens
    // an album on top of it and comes back.
    void artistPageSongsAlbumsAndPlay() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage& s = *m_stage;
        const QString artist = s.library.artistName(0);
        QVERIFY(s.openTab(size, 3, "artists-row-0"));
        s.player.clearLog();
        QVERIFY(s.open("artists-row-0", "artist-detail-page"));
        QVERIFY(s.player.waitForRequest("/music/artistsagg/artist", 10'000));
        QCOMPARE(s.player.requests("/music/artistsagg/artist").first().queryValue("artistname"), artist);
        QVERIFY(s.waitFor("artist-song-0"));
        QCOMPARE(s.item("artist-name")->property("text").toString(), artist);
        QCOMPARE(s.player.requestCount("/music/artistsagg/artist"), 1);  // 30 songs: one page
        QVERIFY(!s.shot("artist_page_songs_" + suffix).isEmpty());

        // A row tap: one context play aimed at that song.
        s.player.clearLog();
        QVERIFY(s.click("artist-song-2"));
        QVERIFY(s.player.waitForRequest("/music/context/play", 10'000));
        QJsonObject body = s.lastContextPlay();
        QCOMPARE(body.value("context_type").toString(), QString("artist"));
        QCOMPARE(body.value("context_name").toString(), artist);
        // Rows count from 0, so artist-song-2 must aim at the third song in the artist's list.
        QCOMPARE(body.value("target_path").toString(), s.albums.artistSongs(artist).at(2).path);
        QVERIFY(body.value("request_id").toString().startsWith("artist-"));

        // Play All: the artist's context from its beginning.
        QVERIFY(s.click("artist-play-all"));
        // The log is not cleared after the row tap, so two is that tap's request plus this one.
        // lastContextPlay() then reads the newer.
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/music/context/play"), 2, 10'000);
        body = s.lastContextPlay();
        // The longer prefix tells the two plays apart: a row tap's id also starts with "artist-",
        // so that shorter test would accept either.
        QVERIFY(body.value("request_id").toString().startsWith("artist-all-"));
        // No target song is named here, unlike the album page's Play All, which names the album's
        // first song.
        QVERIFY(!body.contains("target_path"));

        // The albums tab: the artist's three albums, by name; one opens the album page.
        QVERIFY(s.click("artist-tab-1"));
        // Numbered from 0, so waiting for artist-album-2 means that all three albums are in.
        QVERIFY(s.waitFor("artist-album-2"));
        QVERIFY(!s.shot("artist_page_albums_" + suffix).isEmpty());
        s.player.clearLog();
        QVERIFY(s.open("artist-album-0", "album-songs-page"));
        QVERIFY(s.player.waitForRequest("/music/artistsagg/album", 10'000));
        QCOMPARE(s.player.requests("/music/artistsagg/album").first().queryValue("albumname"), s.library.albumName(0));
        QVERIFY(s.click("album-back"));
        QTRY_VERIFY(!s.item("album-songs-page"));
        // Back from the album closes that page alone; the artist page beneath must still be there.
        QVERIFY(s.item("artist-detail-page"));
        QVERIFY(s.closeAll());
    }
    // The overview's strips open the same pages, for the album or artist tapped.
    void overviewStripsOpenTheirPages() {
        Stage& s = *m_stage;
        QVERIFY(s.closeAll());
        s.window->resize(QSize(1180, 820));
        QVERIFY(s.waitFor("home_music_library_card") && s.open("home_music_library_card", "music-management-page"));
        QVERIFY(s.waitFor("library-recent-album-0"));
        QVERIFY(s.scrollOverviewToEnd());
        // The strips show the newest first, and the fake library's newest is its last: entry 0 of
        // the strip is the album at albumCount() - 1.
        const QString newestAlbum = s.library.albumName(s.library.albumCount() - 1);
        s.player.clearLog();
        QVERIFY(s.open("library-recent-album-0", "album-songs-page"));
        QVERIFY(s.player.waitForRequest("/music/artistsagg/album", 10'000));
        QCOMPARE(s.player.requests("/music/artistsagg/album").first().queryValue("albumname"), newestAlbum);
        QVERIFY(s.click("album-back"));
        QTRY_VERIFY(!s.item("album-songs-page"));

        const QString newestArtist = s.library.artistName(s.library.artistCount() - 1);
        // Scrolled again after the album page has closed, so the artist strip is within the window
        // when it is pressed.
        QVERIFY(s.waitFor("library-new-artist-0") && s.scrollOverviewToEnd());
        QVERIFY(s.open("library-new-artist-0", "artist-detail-page"));
        QVERIFY(s.player.waitForRequest("/music/artistsagg/artist", 10'000));
        QCOMPARE(s.player.requests("/music/artistsagg/artist").first().queryValue("artistname"), newestArtist);
        QVERIFY(s.closeAll());
    }

    // Escape closes one page a press, through an artist page and the album it opened,
    // its menu opened and closed on the way: as many presses as pages, then Home.
    // An album page opened for one player: a song's options open only while
    // it is the current one; an album without covers shows its own picture,
    // the one of the suffix it was given, never a song's note.
    void albumPageKeepsToItsPlayerAndPicture_data() {
        QTest::addColumn<QString>("deviceSn");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<bool>("optionsOpen");
        QTest::addColumn<QString>("picture");
        // SN-L matches the serial the player gave in its handshake, so a song's options must open.
        // SN-OTHER in the next row does not match, so they must stay shut.
        QTest::newRow("this player, its suffix") << "SN-L" << "four" << true << "local_album_four.svg";
        QTest::newRow("another player") << "SN-OTHER" << "two" << false << "local_album_one.svg";
        // The expected file name is worked out from the album's name by the app's own function;
        // section(u'/', -1) keeps what follows the last slash of the path.
        QTest::newRow("no suffix: the name's picture") << "" << "" << true
                                                       << LocalDefaultArtwork::path(LocalDefaultArtwork::LocalArtworkKind::Album,
                                                                                    "Bare Album").section(u'/', -1);
    }
    // Pushes the album page straight through the navigator, since the tabs offer no way to choose
    // its serial or picture suffix. It then checks the picture in the header and the menu, and
    // whether a song's options open.
    void albumPageKeepsToItsPlayerAndPicture() {
        QFETCH(QString, deviceSn);
        QFETCH(QString, suffix);
        QFETCH(bool, optionsOpen);
        QFETCH(QString, picture);
        Stage& s = *m_stage;
        QVERIFY(s.closeAll());
        QVERIFY(s.resizeTo(QSize(1180, 820)));
        // Three songs, none with a cover.
        s.player.setRouteHandler("GET", "/music/artistsagg/album", [this](const RecordedRequest& r) {
            QJsonArray rows;
            // The page number is part of the loop's condition: page 0 yields three songs, while a
            // later page yields an empty list with the same total of 3.
            for (int i = 0; r.queryValue("page").toInt() == 0 && i < 3; ++i) {
                QJsonObject song = FakeMusicLibrary::songJson(m_stage->library.song(i), i);
                song.remove("coverArt");
                song.insert("album", "Bare Album");
                rows << song;
            }
            return FakeReply::json(QJsonDocument(QJsonObject{{"code", 1}, {"message", "success"}, {"data", rows}, {"total", 3}})
                                       .toJson(QJsonDocument::Compact));
        });
        QVERIFY(s.waitFor("home-screen"));
        MyApp& app = s.screen.app();
        const QVariantMap properties{{"albumName", "Bare Album"}, {"artistName", "Nobody"}, {"dataSource", "albumApi"},
                                     {"deviceSn", deviceSn}, {"defaultArtworkSuffix", suffix}};
        // Tries the push again until the navigator accepts it, for up to five seconds.
        QVERIFY(QTest::qWaitFor([&] {
            return app.appNavigator().push(s.item("home-screen"), QStringLiteral("AlbumSongsScreen"),
                                           {{"bottomBarBehavior", int(BottomBarBehavior::HideOnScroll)}, {"properties", properties}});
        }, 5000));
        // If the rows never come, the failure prints the page's own error text when it shows one.
        QVERIFY2(s.waitFor("album-song-2"), qPrintable(s.item("errorStateMessage") ? s.item("errorStateMessage")->property("text").toString() : QString()));
        QQuickItem* cover = s.item("album-cover");
        QVERIFY(cover);
        // The slash in front makes the whole file name match, not merely its ending.
        QTRY_VERIFY2(cover->property("source").toString().endsWith("/" + picture), qPrintable(cover->property("source").toString()));
        // Turns the row's name into part of a file name: "this player, its suffix" becomes
        // "this_player_its_suffix".
        QVERIFY(!s.shot("album_page_default_cover_" + QString(QTest::currentDataTag()).replace(u' ', u'_').remove(u':').remove(u',')).isEmpty());

        // The album menu's header shows the same picture.
        QTRY_VERIFY(s.settled("album-menu"));
        QVERIFY(s.click("album-menu"));
        QVERIFY(s.waitFor("album-menu-cover"));
        QCOMPARE(s.item("album-menu-cover")->property("source").toString(), cover->property("source").toString());
        QTest::keyClick(s.window, Qt::Key_Escape);
        QTRY_VERIFY(!s.item("album-menu-cover"));

        const QString changed = app.catalogue().message("localLibraryDeviceChanged");
        // The toasts of earlier cases may still be in the list, so the test looks for one more
        // than before rather than for the message alone.
        const qsizetype toldBefore = app.toasts().messages().count(changed);
        QTRY_VERIFY(s.settled("album-song-0"));
        QVERIFY(s.clickIn("album-song-0", "song-row-more"));
        if (optionsOpen) {
            QVERIFY(s.waitFor("song-option-show_details"));
            QTest::keyClick(s.window, Qt::Key_Escape);
            QTRY_VERIFY(!s.item("song-option-show_details"));
        } else {
            // The toast comes first because it proves the press was handled. Checked straight
            // after the click, the absence of the options would prove nothing, as they might not
            // have had time to open.
            QTRY_COMPARE(app.toasts().messages().count(changed), toldBefore + 1);
            QVERIFY(QuickItems::waitForFrame(s.window));
            QVERIFY(!s.item("song-option-show_details"));
        }
        // Puts back the usual album route; the three coverless songs would otherwise answer later
        // cases too.
        s.albums.install(s.player);
    }

    void escapeClosesOnePageAPress() {
        Stage& s = *m_stage;
        QVERIFY(s.closeAll());
        s.window->resize(QSize(1440, 900));
        QVERIFY(s.waitFor("home_music_library_card") && s.open("home_music_library_card", "music-management-page"));
        QVERIFY(s.waitFor("library-new-artist-0") && s.scrollOverviewToEnd());
        QVERIFY(s.open("library-new-artist-0", "artist-detail-page"));
        QVERIFY(s.waitFor("artist-song-0"));
        QVERIFY(s.click("artist-menu"));
        QTRY_VERIFY(s.item("artist-menu-cover"));
        // Lets the menu finish opening before the key is pressed, and the same wait follows its
        // closing, so that a press never lands in the middle of a transition.
        QVERIFY(QuickItems::waitAtRest(s.window));
        QTest::keyClick(s.window, Qt::Key_Escape);
        // This Escape closes the menu alone: the artist page must survive it, as its albums tab is
        // pressed next.
        QTRY_VERIFY(!s.item("artist-menu-cover"));
        QVERIFY(QuickItems::waitAtRest(s.window));
        QVERIFY(s.click("artist-tab-1"));
        QVERIFY(s.waitFor("artist-album-0"));
        QVERIFY(s.open("artist-album-0", "album-songs-page"));
        QVERIFY(QuickItems::waitAtRest(s.window));
        // What should show after each press, starting from the album page: three pages to close,
        // so three presses, the last ending at Home.
        const QStringList expected{"artist-detail-page", "music-management-page", "home-screen"};
        for (const QString& page : expected) {
            QTest::keyClick(s.window, Qt::Key_Escape);
            QVERIFY2(s.waitFor(page), qPrintable("after Escape: " + QuickItems::shownNames(s.window->contentItem()).join(",")));
            QVERIFY(QuickItems::waitAtRest(s.window));
            // Lists the pages from the top down and stops at the one expected. After the second
            // press the album and artist pages must be gone; after the third no page matches, so
            // all three must be.
            for (const QString& above : {QStringLiteral("album-songs-page"), QStringLiteral("artist-detail-page"),
                                         QStringLiteral("music-management-page")}) {
                if (above == page) break;
                QVERIFY2(!s.item(above), qPrintable(above + " still open on the way to " + page));
            }
        }
    }

    // An artist's songs name their place in the list and their artist, where other lists show a
    // cover and the album; its menu shows the artist's photo from the player, as its header does.
    // Last: its Arabic rows leave the window in Arabic.
    void artistRowsAndMenuShowTheArtist_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    // Checks the artist page in each language and size: where the tabs start, what the song rows
    // show, and that header and menu both use the player's photo.
    void artistRowsAndMenuShowTheArtist() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage& s = *m_stage;
        // The app is shown anew only when the language changes; rows in the language already in
        // use carry on with the same window.
        if (language != s.screen.app().localeProvider().currentLanguageTag()) {
            QVERIFY(s.closeAll());
            s.useLanguage(language);
            QVERIFY2(s.show(), qPrintable(s.screen.errorString()));
        }
        const QString artist = s.library.artistName(0);
        QVERIFY(s.openTab(size, 3, "artists-row-0"));
        QVERIFY(s.open("artists-row-0", "artist-detail-page"));
        QVERIFY(s.waitFor("artist-song-2"));
        // The tabs start at the leading edge, the songs first: the right one in Arabic.
        const QString off = QuickItems::notFromLeadingEdge(s.window, {s.item("artist-tab-0"), s.item("artist-tab-1")}, 48,
                                                           language == u"ar");
        // The helper returns an empty string when the tabs are in place, and otherwise a
        // description, which becomes the failure message.
        QVERIFY2(off.isEmpty(), qPrintable(off));
        const QList<FakeMusicLibrary::Song> songs = s.albums.artistSongs(artist);
        for (int i = 0; i < 3; ++i) {
            QQuickItem* row = s.item("artist-song-" + QString::number(i));
            QQuickItem* number = findVisible(row, "song-row-number");
            QVERIFY(number);
            // Places are shown from 1 while rows count from 0: artist-song-0 shows 1.
            QCOMPARE(number->property("text").toString(), QString::number(i + 1));
            QCOMPARE(findVisible(row, "song-row-cover")->property("source").toString(), QString());
            // Despite its name, shownAlbum holds the row's second text, which on this page is the
            // artist.
            QTRY_COMPARE(row->property("shownAlbum").toString(), songs.at(i).artist);
        }
        // The header's photo is the player's, and the menu shows the same one.
        QQuickItem* header = findVisible(s.item("artist-photo"), "shared-music-cover-image");
        QVERIFY(header);
        QTRY_COMPARE(header->property("status").toInt(), 1 /* Image.Ready */);
        const QString photo = header->property("source").toString();
        // %2F is an encoded slash, so the source carries the player's music/cover path inside
        // another address. A built-in default picture would not contain it.
        QVERIFY2(photo.contains("music%2Fcover"), qPrintable(photo));
        QVERIFY(s.click("artist-menu"));
        QTRY_VERIFY(s.item("artist-menu-cover"));
        // Searched within the menu's cover only, because the header behind it has an item of the
        // same name.
        QQuickItem* menu = findVisible(s.item("artist-menu-cover"), "shared-music-cover-image");
        QVERIFY(menu);
        QTRY_COMPARE(menu->property("status").toInt(), 1);
        QVERIFY2(menu->property("source").toString().contains("music%2Fcover"), qPrintable(menu->property("source").toString()));
        QVERIFY(QuickItems::waitAtRest(s.window));
        QVERIFY(!s.shot("artist_page_menu_" + suffix).isEmpty());
        QTest::keyClick(s.window, Qt::Key_Escape);
        QTRY_VERIFY(!s.item("artist-menu-cover"));
        QVERIFY(QuickItems::waitAtRest(s.window));
        QVERIFY(!s.shot("artist_page_rows_" + suffix).isEmpty());
        QVERIFY(s.closeAll());
    }
};

// The class declares Q_OBJECT in a .cpp file, so its .moc must be included after it, as below;
// without that the program does not link.
QTEST_MAIN(TestScreenLibraryDetail)
#include "tst_screen_library_detail.moc"
