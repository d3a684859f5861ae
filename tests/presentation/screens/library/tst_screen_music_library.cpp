#include "data/repositories/music_repository.h"
#include "presentation/widgets/library/paged_list_model.h"
#include "presentation/screens/library/songs_tab_controller.h"
#include "data/services/session/device_session.h"
#include "connected_shell_stage.h"
#include "fake_cover_reply.h"
#include "fake_device_routes.h"
#include "fake_music_library.h"
#include "fake_player.h"
#include "my_app.h"
#include "presentation/screens/library/library_page_services.h"
#include "providers/toast_utils.h"
#include "qml_screen_stage.h"
#include "quick_items.h"
#include "screen_capture.h"
#include <QAbstractItemModel>
#include <QCoroTask>
#include <QColor>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

// The music library page over the real root, whose session is connected to a
// loopback player serving a generated library: opened from Home, its tabs and
// back, the overview's counts, Play All, and the recently added list.
using QuickItems::findVisible;

class TestScreenMusicLibrary : public QObject {
    Q_OBJECT

    // One root and window for the whole run: a root torn down while the poll
    // still reads the player would be a test of teardown, not of this page.
    struct Stage : ConnectedShellStage {
        std::unique_ptr<FakeMusicLibrary> library = std::make_unique<FakeMusicLibrary>(500);
        // Overview requests answered 500 before the library is served.
        int failOverviews = 0;
        QStringList coversServed;

        ~Stage() { player.stop(); }
        bool start() {
            if (!serveHandshake("SN-L", R"({"httpMusicCategoryPagingV1":true})")) return false;
            FakeDeviceRoutes::installCommandRoute(player);
            useLibrary(500);
            screen.setDisplayRate(30);  // pages slide in every step; no check looks at a single frame
            return showAndConnect();
        }
        void useLibrary(int songs) {
            library = std::make_unique<FakeMusicLibrary>(songs);
            failOverviews = 0;
            library->install(player);
            // Another library behind the app's back: a new revision, as a finished scan announces.
            screen.app().musicRepository().libraryChanged();
            // Kept over the whole run: a cover fetched once is served from the app's cache after.
            player.setRouteHandler("GET", "/music/cover", [this](const RecordedRequest& r) {
                coversServed << r.queryValue("path");
                return fakeCoverReply();
            });
            player.setRouteHandler("GET", "/music/library_overview", [this](const RecordedRequest& r) {
                if (failOverviews > 0 && failOverviews--) return FakeReply::withStatus(500, "{}");
                return FakeReply::json(library->overviewReply(qMax(1, r.queryValue("limit").toInt())));
            });
        }
        // Home again, at `size`, with `songs` in the library.
        bool reset(QSize size, int songs) {
            // Each press waits for what it does (a sub-list closes, a tab gives way to the
            // overview, the page leaves): a second press during a slide lands on whatever
            // lies under the pointer by then.
            for (int i = 0; i < 4 && item("music-management-page"); ++i) {
                const bool sub = item("recently-added-back") != nullptr;
                const bool onOverview = !sub && item("library-overview-tab") != nullptr;
                if (!click(sub ? "recently-added-back" : "music-library-back")) return false;
                const bool done = QTest::qWaitFor(
                    [&] {
                        if (!item("music-management-page")) return true;
                        if (sub) return !item("recently-added-back");
                        return !onOverview && item("library-overview-tab") != nullptr;
                    },
                    15'000);
                if (!done) return false;
            }
            if (item("music-management-page")) return false;
            useLibrary(songs);
            player.clearLog();
            return resizeTo(size);
        }
        QString title() const { return item("music-library-title")->property("text").toString(); }
        QString stat(const QString& name) const {
            return findVisible(item("library-stat-" + name), "statValue")->property("text").toString();
        }
        QObject* overview() const {
            return item("library-overview-tab")->property("overview").value<QObject*>();
        }
        bool openFromHome(const QString& entry) {
            if (!waitFor(entry, 15'000)) return false;
            // A press while Home still settles can be lost on a loaded machine: press again.
            return QTest::qWaitFor([&] {
                if (!item("music-management-page")) click(entry);
                return waitFor("music-management-page", 3000);
            }, 20'000);
        }
        // The page from Home, its overview read, then tab `tab` titled `title`, with a clear log.
        bool openTab(int tab, const QString& stat, const QString& count, const QString& title) {
            if (!openFromHome("home_music_library_card")) return false;
            if (!QTest::qWaitFor([&] { return this->stat(stat) == count; }, 10'000)) return false;
            player.clearLog();
            return click("music-library-tab-" + QString::number(tab)) &&
                   QTest::qWaitFor([&] { return this->title() == title; }, 5000);
        }
    };

    std::unique_ptr<Stage> m_stage;

private slots:
    void initTestCase() {
        m_stage = std::make_unique<Stage>();
        QVERIFY2(m_stage->start(), qPrintable(m_stage->screen.errorString()));
    }
    void cleanupTestCase() { m_stage.reset(); }

    void overviewTabsAndBack_data() { QmlScreenStage::addWindowSizes(); }
    void overviewTabsAndBack() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage& s = *m_stage;
        QVERIFY(s.reset(size, 500));
        s.failOverviews = 1;
        QVERIFY(s.openFromHome("home_music_library_card"));
        QCOMPARE(s.title(), QString("Music Library"));

        // A failed first load is not an empty library: the counts stay unknown.
        QVERIFY(s.player.waitForRequest("/music/library_overview"));
        QTRY_VERIFY(!s.overview()->property("isLoading").toBool());
        for (const QString& name : {"songs", "albums", "artists", "sources"}) QCOMPARE(s.stat(name), QString("--"));
        QVERIFY(!s.item("library-overview-empty"));
        QVERIFY(!s.shot("music_library_overview_unknown_" + suffix).isEmpty());
        QVERIFY(s.click("music-library-tab-1"));
        QTRY_COMPARE(s.title(), QString("Songs(--)"));

        // Back on a tab shows the overview, which reads the library again.
        s.player.clearLog();
        QVERIFY(s.click("music-library-back"));
        QTRY_COMPARE(s.title(), QString("Music Library"));
        QVERIFY(s.player.waitForRequest("/music/library_overview"));
        QTRY_COMPARE(s.stat("songs"), QString("500"));
        QCOMPARE(s.stat("albums"), QString::number(s.library->albumCount()));
        QCOMPARE(s.stat("artists"), QString::number(s.library->artistCount()));
        QCOMPARE(s.stat("sources"), QString("2"));
        QTRY_VERIFY(s.item("library-strip-recent-songs"));
        QVERIFY(!s.shot("music_library_overview_" + suffix).isEmpty());

        // A count opens its tab, titled with the count.
        QVERIFY(s.click("library-stat-albums"));
        QTRY_COMPARE(s.title(), QString("Albums(%1)").arg(s.library->albumCount()));
        // The narrow bar scrolls; the tab takes the press wherever it sits.
        QVERIFY(QMetaObject::invokeMethod(s.item("music-library-tab-4"), "clicked"));
        QTRY_COMPARE(s.title(), QString("Genres(0)"));
        QVERIFY(s.click("music-library-back"));
        QTRY_COMPARE(s.title(), QString("Music Library"));
        QTRY_VERIFY(!s.overview()->property("isLoading").toBool());

        // Play All plays the library from its first song by name.
        s.player.clearLog();
        QVERIFY(s.click("library-play-all"));
        QTRY_VERIFY(!s.player.requests("/music/command").isEmpty());
        const RecordedRequest play = s.player.requests("/music/command").first();
        QCOMPARE(play.queryValue("action"), QString("play_music_all"));
        QCOMPARE(play.queryValue("music_all_type"), QString("single"));
        QCOMPARE(play.queryValue("music_path"), s.library->firstByName().path);

        // Shuffle plays the library from the same song, then asks for play mode 3.
        QTRY_VERIFY(!s.overview()->property("isStartingPlayback").toBool());
        s.player.clearLog();
        QVERIFY(s.click("library-shuffle"));
        QTRY_VERIFY(!s.commands("play_music_all").isEmpty());
        QCOMPARE(s.commands("play_music_all").first().queryValue("music_path"), s.library->firstByName().path);
        QTRY_VERIFY_WITH_TIMEOUT(!s.commands("play_mode").isEmpty(), 10'000);
        QCOMPARE(s.commands("play_mode").first().queryValue("song_collect"), QString("3"));

        // Back on the overview leaves the page.
        QVERIFY(s.click("music-library-back"));
        QTRY_VERIFY(!s.item("music-management-page"));
    }

    void songsTab_data() { QmlScreenStage::addWindowSizes(); }
    void songsTab() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage& s = *m_stage;
        QVERIFY(s.reset(size, 500));
        QVERIFY(s.openTab(1, "songs", "500", "Songs(500)"));
        // A song list waits for a current-playing read that runs.
        QVERIFY(s.player.waitForRequest("/music/music_list", 15'000));
        QCOMPARE(s.player.requests("/music/music_list").first().queryValue("page"), QString("0"));
        QCOMPARE(s.player.requests("/music/music_list").first().queryValue("pageSize"), QString("200"));
        QQuickItem* list = s.item("songs-list");
        QTRY_VERIFY(list = s.item("songs-list"));
        QTRY_COMPARE(list->property("count").toInt(), 200);
        QCOMPARE(s.player.requestCount("/music/music_list"), 1);

        // The rows in view show the player's covers: asked of /music/cover by the
        // record's cover path, drawn once they arrive; rows far below ask nothing.
        QQuickItem* first = nullptr;
        QTRY_VERIFY(first = s.item("song-row-0"));
        const QString firstCover = first->property("row").toMap().value("coverArt").toString();
        QVERIFY(!firstCover.isEmpty());
        const auto coversAsked = [&] { return s.coversServed; };
        QTRY_VERIFY_WITH_TIMEOUT(coversAsked().contains(firstCover), 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(!first->property("coverPending").toBool(), 10'000);
        QVERIFY(!first->property("coverFailed").toBool());
        QVERIFY(first->property("coverUrl").toString().contains("music%2Fcover"));
        auto* rows = list->property("model").value<QAbstractItemModel*>();
        QVERIFY(rows);
        const QString lastCover =
            rows->data(rows->index(199, 0), rows->roleNames().key("row")).toMap().value("coverArt").toString();
        QVERIFY(!lastCover.isEmpty() && lastCover != firstCover);
        for (const RecordedRequest& r : s.player.requests("/music/cover")) QVERIFY(r.queryValue("path") != lastCover);
        QVERIFY(!s.shot("music_library_songs_" + suffix).isEmpty());

        // The next page only near the end of the list.
        list->setProperty("contentY", list->property("contentHeight").toReal() - list->height());
        QTRY_COMPARE(list->property("count").toInt(), 400);
        QCOMPARE(s.player.requests("/music/music_list").last().queryValue("page"), QString("1"));

        // The sort sheet: newest first goes out as CREATED_DESC.
        QVERIFY(s.click("music-library-song-sort"));
        QTRY_VERIFY(s.item("song-sort-addedTimeDesc"));
        QVERIFY(!s.shot("music_library_sort_sheet_" + suffix).isEmpty());
        s.player.clearLog();
        QVERIFY(s.click("song-sort-addedTimeDesc"));
        QVERIFY(s.player.waitForRequest("/music/music_list"));
        QCOMPARE(s.player.requests("/music/music_list").first().queryValue("sortType"), QString("CREATED_DESC"));
        QTRY_VERIFY(s.item("song-row-0"));

        // A tap plays the song: its list, then the song itself.
        s.player.clearLog();
        QTRY_VERIFY(s.item("song-row-0"));
        QVERIFY(s.click("song-row-0"));
        const auto plays = [&] {
            QList<RecordedRequest> out;
            for (const RecordedRequest& r : s.player.requests("/music/command"))
                if (r.queryValue("action") == u"play_music_all" || r.queryValue("action") == u"play") out << r;
            return out;
        };
        QTRY_VERIFY_WITH_TIMEOUT(plays().size() >= 2, 10'000);
        QCOMPARE(plays().size(), 2);
        QCOMPARE(plays().at(0).queryValue("action"), QString("play_music_all"));
        QCOMPARE(plays().at(0).queryValue("music_all_type"), QString("single"));
        QCOMPARE(plays().at(0).queryValue("music_path"), s.library->song(499).path);
        QCOMPARE(plays().at(1).queryValue("action"), QString("play"));
        QCOMPARE(plays().at(1).queryValue("song_path"), s.library->song(499).path);
    }

    // Scrolled to its end, the list leaves its last row clear of what floats
    // over the shell: the row's heart and menu take a press there, not the
    // volume button or the mini player.
    void theLastRowIsClearOfTheFloatingControls_data() {
        QmlScreenStage::addWindowSizes();
        QTest::newRow("wide") << QSize(1440, 900) << "1440x900";
    }
    void theLastRowIsClearOfTheFloatingControls() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage& s = *m_stage;
        QVERIFY(s.reset(size, 30));
        QVERIFY(s.openFromHome("home_music_library_card"));
        QTRY_VERIFY(s.item("library-strip-recent-songs"));
        // The strip's second column shows at its edge with its covers whole, not a cut picture.
        QQuickItem* strip = s.item("library-strip-recent-songs");
        QQuickItem* next = nullptr;
        QTRY_VERIFY(next = s.item("library-recent-song-3"));
        QVERIFY(QuickItems::waitForFrame(s.window));
        const QRectF shown = strip->mapRectToScene(QRectF(0, 0, strip->width(), strip->height()));
        const QRectF cover = next->mapRectToScene(QRectF(next->property("leftPadding").toReal(), 0, 48, 48));
        QVERIFY2(shown.contains(cover), qPrintable(QString("cover %1..%2, strip ends at %3")
                                                       .arg(cover.left()).arg(cover.right()).arg(shown.right())));
        QVERIFY(!s.shot("music_library_overview_30_" + suffix).isEmpty());
        QVERIFY(s.click("music-library-tab-1"));
        QTRY_COMPARE(s.title(), QString("Songs(30)"));
        QQuickItem* list = nullptr;
        QTRY_VERIFY(list = s.item("songs-list"));
        QTRY_COMPARE(list->property("count").toInt(), 30);
        QTRY_VERIFY(list->property("contentHeight").toReal() > list->height());
        QTRY_VERIFY(s.item("home-volume-toggle"));
        // As far down as a flick goes.
        const auto end = [&] {
            return list->property("originY").toReal() + list->property("contentHeight").toReal() +
                   list->property("bottomMargin").toReal() - list->height();
        };
        list->setProperty("contentY", end());
        QQuickItem* last = nullptr;
        QTRY_VERIFY(last = s.item("song-row-29"));
        QVERIFY(QuickItems::waitForFrame(s.window));
        for (const QString& name : {"song-row-favorite", "song-row-more"}) {
            QQuickItem* button = findVisible(last, name);
            QVERIFY2(button, qPrintable(name));
            QQuickItem* hit = QuickItems::pressTargetAt(s.window, QuickItems::sceneCentre(button));
            QString under = "nothing";
            for (QQuickItem* it = hit; it; it = it->parentItem())
                under += QString(" < %1(%2)").arg(it->metaObject()->className(), it->objectName());
            QVERIFY2(hit == button, qPrintable(name + " is under " + under));
        }
        QVERIFY(!s.shot("music_library_songs_end_" + suffix).isEmpty());
    }

    void formatFilter() {
        Stage& s = *m_stage;
        QVERIFY(s.reset(QSize(1180, 820), 500));
        QVERIFY(s.openFromHome("home_music_library_card"));
        QVERIFY(s.click("music-library-tab-1"));
        QTRY_VERIFY(s.item("song-row-0"));
        QVERIFY(s.click("music-library-song-format-filter"));
        QTRY_VERIFY(s.item("song-format-DSF"));
        QVERIFY(!s.shot("music_library_format_filter_1180x820").isEmpty());
        s.player.clearLog();
        QVERIFY(s.click("song-format-DSF"));
        QVERIFY(s.click("song-format-confirm"));
        QVERIFY(s.player.waitForRequest("/music/music_list", 15'000));
        QCOMPARE(s.player.requests("/music/music_list").first().queryValue("format"), QString("DSF"));
        QCOMPARE(s.player.requests("/music/music_list").first().queryValue("page"), QString("0"));
        // The filter icon turns blue while a filter is set.
        QTRY_COMPARE(s.item("music-library-song-format-filter")->property("tint").value<QColor>(), QColor(0xFF2F78F6));
        QTRY_VERIFY(s.item("song-row-0"));
        QVERIFY(!s.shot("music_library_songs_filtered_1180x820").isEmpty());
    }

    void songsTabError() {
        Stage& s = *m_stage;
        QVERIFY(s.reset(QSize(1180, 820), 500));
        s.player.setRoute("GET", "/music/music_list", FakeReply::withStatus(500, "{}"));
        QVERIFY(s.openFromHome("home_music_library_card"));
        QVERIFY(s.click("music-library-tab-1"));
        QTRY_VERIFY(s.item("songs-error"));
        // The device's failure text reaches the user in their language.
        QVERIFY(!s.item("songs-error-text")->property("text").toString().contains(QStringLiteral("操作失败")));
        QVERIFY(!s.shot("music_library_songs_error_1180x820").isEmpty());
        s.library->install(s.player);
        QVERIFY(s.click("songs-retry"));
        QTRY_VERIFY(s.item("songs-list"));
    }

    void sourcesEntryOpensItsTab() {
        Stage& s = *m_stage;
        // Home offers the sources while the library is empty.
        QVERIFY(s.reset(QSize(1180, 820), 0));
        QObject* home = s.item("home-screen")->property("controller").value<QObject*>();
        // A read the library page started before the reset can still answer with the
        // former library and fill the cache again: empty it until Home shows the entry.
        QVERIFY(QTest::qWaitFor([&] {
            if (s.item("home_music_library_add_button")) return true;
            s.screen.app().libraryPageServices().setCachedSongs(QStringLiteral("SN-L"), {});
            s.screen.app().musicRepository().libraryChanged();
            if (!home->property("isRefreshing").toBool())
                QMetaObject::invokeMethod(home, "refresh", Q_ARG(bool, false));
            return QTest::qWaitFor([&] { return s.item("home_music_library_add_button") != nullptr; }, 2000);
        }, 20'000));
        QVERIFY(s.openFromHome("home_music_library_add_button"));
        QVERIFY(s.title().startsWith("Sources("));
        QTRY_COMPARE(s.title(), QString("Sources(2)"));
    }

    void anEmptyLibrary() {
        Stage& s = *m_stage;
        QVERIFY(s.reset(QSize(420, 860), 0));
        s.library->sourceCount = 0;
        QVERIFY(s.openFromHome("home_music_library_card"));
        QTRY_VERIFY(s.item("library-overview-empty"));
        QVERIFY(!s.item("library-overview-scroller"));
        QVERIFY(!s.shot("music_library_no_music_420x860").isEmpty());
    }

    void recentlyAddedSongs() {
        Stage& s = *m_stage;
        QVERIFY(s.reset(QSize(1180, 820), 35));
        QVERIFY(s.openFromHome("home_music_library_card"));
        QTRY_VERIFY(s.item("library-strip-recent-songs"));
        // A push is refused while the page's own push still moves in: press again then.
        bool opened = false;
        for (int attempt = 0; attempt < 5 && !opened; ++attempt)
            opened = s.click("library-section-recent-songs") &&
                     QTest::qWaitFor([&] { return s.item("recently-added-list") != nullptr; }, 2000);
        QVERIFY(opened);
        QObject* list = s.item("recently-added-list")->property("list").value<QObject*>();
        const QVariantList rows = list->property("rows").toList();
        QCOMPARE(rows.size(), 20);
        QCOMPARE(rows.first().toMap().value("title").toString(), s.library->recentSongs(1).first().title);
        QVERIFY(!s.shot("music_library_recent_songs_1180x820").isEmpty());

        // A refresh the player refuses keeps the list and says why.
        s.failOverviews = 1;
        QVERIFY(QMetaObject::invokeMethod(list, "refresh"));
        QTRY_VERIFY(!s.screen.app().toasts().messages().isEmpty());
        QCOMPARE(list->property("rows").toList().size(), 20);

        // Back to the overview, which reads the library again.
        s.player.clearLog();
        QVERIFY(s.click("recently-added-back"));
        QTRY_VERIFY(s.item("music-management-page"));
        QVERIFY(s.player.waitForRequest("/music/library_overview"));
    }

    // Albums as a list, then a grid, and artists: the first page of 200 with the
    // paging flag, the next one once the list nears its end.
    // Scrolled far down, a long songs list holds only the pages around the rows
    // in view; back at the top, the page it let go is asked of the player again
    // and its rows show once more.
    void aLongSongsListReadsItsFirstPageAgainOnTheWayBack() {
        Stage& s = *m_stage;
        QVERIFY(s.reset(QSize(1180, 820), 1600));
        QVERIFY(s.openFromHome("home_music_library_card"));
        QQuickItem* list = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            if (QQuickItem* tab = s.item("music-library-tab-1")) QMetaObject::invokeMethod(tab, "clicked");
            return s.waitFor("songs-list", 3000) && (list = s.item("songs-list"));
        }, 20'000));
        QTRY_COMPARE_WITH_TIMEOUT(list->property("count").toInt(), 200, 15'000);
        auto* rows = qobject_cast<PagedListModel*>(list->property("model").value<QObject*>());
        QVERIFY(rows);
        const QString firstTitle = rows->rowAt(0).value("title").toString();
        QVERIFY(!firstTitle.isEmpty());
        for (int loaded = 400; loaded <= 1600; loaded += 200) {
            const qreal height = list->property("contentHeight").toReal();
            // To the end, and on as a user keeps scrolling there: the list may
            // still be settling its estimated height when the first jump lands.
            QTRY_COMPARE_WITH_TIMEOUT([&] {
                const int count = list->property("count").toInt();
                if (count < loaded)
                    list->setProperty("contentY", list->property("originY").toReal()
                                                      + list->property("contentHeight").toReal() - list->height());
                return count;
            }(), loaded, 20'000);
            // The list lays the new rows out before the next jump can reach their end.
            QTRY_VERIFY(list->property("contentHeight").toReal() > height);
        }
        QTRY_VERIFY(rows->heldRows() <= SongsTabController::kHeldPages * 200);
        QVERIFY(!rows->isRowHeld(0));
        QVERIFY(rows->isRowHeld(1599));

        s.player.clearLog();
        list->setProperty("contentY", list->property("originY").toReal());
        QTRY_VERIFY_WITH_TIMEOUT(rows->isRowHeld(0), 15'000);
        QCOMPARE(s.player.requests("/music/music_list").first().queryValue("page"), QString("0"));
        QTRY_COMPARE(rows->rowAt(0).value("title").toString(), firstTitle);
        QTRY_VERIFY(s.item("song-row-0") && s.item("song-row-0")->property("title").toString() == firstTitle);
        QTRY_VERIFY(rows->heldRows() <= SongsTabController::kHeldPages * 200);
        QVERIFY(!rows->isRowHeld(1599));
    }

    void albumsAndArtistsTabs_data() { QmlScreenStage::addWindowSizes(); }
    void albumsAndArtistsTabs() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage& s = *m_stage;
        QVERIFY(s.reset(size, 2500));
        QVERIFY(s.openTab(2, "albums", "250", "Albums(250)"));
        QVERIFY(s.player.waitForRequest("/music/albumsagg", 15'000));
        const RecordedRequest first = s.player.requests("/music/albumsagg").first();
        QCOMPARE(first.queryValue("page"), QString("0"));
        QCOMPARE(first.queryValue("pageSize"), QString("200"));
        QCOMPARE(first.queryValue("pagingVersion"), QString("1"));
        QQuickItem* list = nullptr;
        QTRY_VERIFY(list = s.item("albums-list"));
        QTRY_COMPARE(list->property("count").toInt(), 200);
        QTRY_VERIFY(s.item("albums-row-0"));
        // The card shows its album's cover from the player, not the default picture.
        QQuickItem* cover = nullptr;
        QTRY_VERIFY(cover = findVisible(s.item("albums-row-0"), "shared-music-cover-image"));
        QVERIFY(cover->property("source").toString().contains("music%2Fcover"));
        QTRY_COMPARE_WITH_TIMEOUT(cover->property("status").toInt(), 1, 10'000);  // Image.Ready
        QVERIFY(cover->property("source").toString().contains("music%2Fcover"));
        QCOMPARE(s.player.requestCount("/music/albumsagg"), 1);
        QVERIFY(!s.shot("music_library_albums_list_" + suffix).isEmpty());

        // Scrolled to the end: page 1, and the list ends with the library's last album.
        list->setProperty("contentY", list->property("contentHeight").toReal() + list->property("originY").toReal() -
                                          list->height());
        QTRY_COMPARE(list->property("count").toInt(), 250);
        QCOMPARE(s.player.requestCount("/music/albumsagg"), 2);
        QCOMPARE(s.player.requests("/music/albumsagg").last().queryValue("page"), QString("1"));
        QCOMPARE(s.player.requests("/music/albumsagg").last().queryValue("pageSize"), QString("200"));
        QObject* tab = s.item("library-albums-tab")->property("category").value<QObject*>();
        QVERIFY(!tab->property("hasMore").toBool());

        // The grid shows the same entries without asking again.
        QVERIFY(s.click("music-library-view-switch"));
        QQuickItem* grid = nullptr;
        QTRY_VERIFY(grid = s.item("albums-grid"));
        QTRY_VERIFY(s.item("albums-cell-0"));
        QCOMPARE(grid->property("count").toInt(), 250);
        QCOMPARE(s.player.requestCount("/music/albumsagg"), 2);
        QVERIFY(!s.shot("music_library_albums_grid_" + suffix).isEmpty());
        QVERIFY(s.click("music-library-view-switch"));
        QTRY_VERIFY(s.item("albums-list"));

        // Artists: one page holds all of them.
        QVERIFY(QMetaObject::invokeMethod(s.item("music-library-tab-3"), "clicked"));
        QTRY_COMPARE(s.title(), QString("Artists(%1)").arg(s.library->artistCount()));
        QVERIFY(s.player.waitForRequest("/music/artistsagg", 15'000));
        QTRY_VERIFY(s.item("artists-row-0"));
        QCOMPARE(s.item("artists-list")->property("count").toInt(), s.library->artistCount());
        QCOMPARE(s.player.requestCount("/music/artistsagg"), 1);
        QCOMPARE(s.player.requests("/music/artistsagg").first().queryValue("pagingVersion"), QString("1"));
        QVERIFY(!s.shot("music_library_artists_" + suffix).isEmpty());
    }
};

QTEST_MAIN(TestScreenMusicLibrary)
#include "tst_screen_music_library.moc"
