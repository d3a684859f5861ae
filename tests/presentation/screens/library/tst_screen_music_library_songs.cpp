#include "data/repositories/music_repository.h"
#include "presentation/widgets/library/paged_list_model.h"
#include "presentation/screens/library/songs_tab_controller.h"
#include "data/services/session/device_session.h"
#include "music_library_screen_stage.h"
#include "fake_cover_reply.h"
#include "fake_device_routes.h"
#include "fake_music_library.h"
#include "fake_player.h"
#include "generated/l10n/qml_catalogue.h"
#include "my_app.h"
#include "presentation/screens/library/library_page_services.h"
#include "providers/toast_utils.h"
#include "qml_screen_stage.h"
#include "quick_items.h"
#include "screen_capture.h"
#include <QAbstractItemModel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QCoroTask>
#include <QColor>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

// The music library's songs tab over the real root, connected to a loopback
// player serving a generated library: its pages and covers, sorting, format
// filter, error and retry, and the last row under the floating controls; and
// the library when it is empty: Home's way to the sources, the page's notice.
using QuickItems::findVisible;

class TestScreenMusicLibrarySongs : public QObject {
    Q_OBJECT

    std::unique_ptr<MusicLibraryScreenStage> m_stage;

private slots:
    void initTestCase() {
        m_stage = std::make_unique<MusicLibraryScreenStage>();
        QVERIFY2(m_stage->start(), qPrintable(m_stage->screen.errorString()));
    }
    void cleanupTestCase() { m_stage.reset(); }

    void songsTab_data() { QmlScreenStage::addWindowSizes(); }
    void songsTab() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        MusicLibraryScreenStage& s = *m_stage;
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

    // End, with the pointer over 20,000 songs of which one page is read, goes to the
    // library's last song in one press: its page is read and drawn, then the one above
    // it, where the scroll goes next; the pages between are not, nor any past the end.
    void endReachesTheLastSong() {
        MusicLibraryScreenStage& s = *m_stage;
        QQuickItem* list = s.openLongSongs();
        QVERIFY(list);
        s.player.clearLog();
        QTest::mouseMove(s.window, QuickItems::sceneCentre(list).toPoint());
        QTest::keyClick(s.window, Qt::Key_End);
        QQuickItem* last = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((last = s.item("song-row-19999")) && !last->property("title").toString().isEmpty(), 10'000);
        // The title the player lists last, at the bottom of the view.
        const QList<RecordedRequest> pages = s.player.requests("/music/music_list");
        QVERIFY(!pages.isEmpty());
        const auto asked = [&] {
            QStringList out;
            for (const RecordedRequest& r : s.player.requests("/music/music_list")) out << r.queryValue("page");
            return out;
        };
        QTRY_VERIFY_WITH_TIMEOUT(asked().contains("98"), 10'000);
        QVERIFY(QuickItems::waitAtRest(s.window));
        QCOMPARE(asked(), (QStringList{"99", "98"}));
        RecordedRequest lastPage;
        for (const RecordedRequest& r : pages)
            if (r.queryValue("page") == u"99") lastPage = r;
        const QJsonArray served = QJsonDocument::fromJson(s.library->musicListReply(lastPage)).object().value("data").toArray();
        QCOMPARE(last->property("title").toString(), served.last().toObject().value("title").toString());
        QVERIFY(QuickItems::waitForFrame(s.window));
        const QRectF view = list->mapRectToScene(list->boundingRect());
        QVERIFY(last->mapRectToScene(last->boundingRect()).bottom() <= view.bottom() + 0.5);
        QVERIFY(!s.shot("music_library_songs_end_key_1440x900").isEmpty());
        // Home goes back to the top, where the first page still stands.
        QTest::keyClick(s.window, Qt::Key_Home);
        QTRY_VERIFY(s.item("song-row-0") && !s.item("song-row-0")->property("title").toString().isEmpty());
    }

    // The scroll thumb dragged from the top to the end over 20,000 songs of which one page is
    // read: the end's page is read first, then the one above it; the pages the thumb passed
    // on its way are never asked.
    void aThumbDragReadsOnlyWhereItLands() {
        MusicLibraryScreenStage& s = *m_stage;
        QVERIFY(s.openLongSongs());
        QQuickItem* strip = s.item("songs-fast-scroll");
        QVERIFY(strip && s.waitAtRest("songs-fast-scroll"));
        // The list settles first: a read around its first rows is no part of the jump.
        QVERIFY(QTest::qWaitFor([&] {
            s.player.clearLog();
            return QuickItems::waitAtRest(s.window) && s.player.requests("/music/music_list").isEmpty();
        }, 10'000));
        const QRectF box = strip->mapRectToScene(QRectF(0, 0, strip->width(), strip->height()));
        const auto at = [&](double fraction) { return QPointF(box.center().x(), box.top() + 1 + (box.height() - 2) * fraction).toPoint(); };
        QTest::mousePress(s.window, Qt::LeftButton, {}, at(0));
        for (double fraction : {0.1, 0.3, 0.5, 0.7, 0.9}) QTest::mouseMove(s.window, at(fraction));
        // Past the strip's end, as a hand overshoots: the thumb stands at the end.
        const QPoint end = QPointF(box.center().x(), box.bottom() + 20).toPoint();
        QTest::mouseMove(s.window, end);
        QTest::mouseRelease(s.window, Qt::LeftButton, {}, end);
        const auto asked = [&] {
            QStringList out;
            for (const RecordedRequest& r : s.player.requests("/music/music_list")) out << r.queryValue("page");
            return out;
        };
        QQuickItem* last = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((last = s.item("song-row-19999")) && !last->property("title").toString().isEmpty(), 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(asked().size() >= 2, 10'000);
        QVERIFY(QuickItems::waitAtRest(s.window));
        QCOMPARE(asked(), (QStringList{"99", "98"}));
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
        MusicLibraryScreenStage& s = *m_stage;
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
        MusicLibraryScreenStage& s = *m_stage;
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

    // Formats that fail to load say so in the sheet, and a tap on the text asks again.
    void formatFilterFailureSaysWhatToTap() {
        MusicLibraryScreenStage& s = *m_stage;
        QVERIFY(s.reset(QSize(1180, 820), 500));
        s.player.setRoute("GET", "/music/formatcategory", FakeReply::withStatus(500, "{}"));
        QVERIFY(s.openFromHome("home_music_library_card"));
        QVERIFY(s.click("music-library-tab-1"));
        QTRY_VERIFY(s.item("song-row-0"));
        QVERIFY(s.click("music-library-song-format-filter"));
        QTRY_VERIFY(s.item("song-format-retry"));
        QCOMPARE(s.item("song-format-retry")->property("text").toString(),
                 QString("Unable to load audio formats. Tap to retry."));
        QVERIFY(!s.item("song-format-all"));
        QVERIFY(!s.shot("music_library_format_filter_failed_1180x820").isEmpty());
        s.library->install(s.player);
        const int asked = s.player.requestCount("/music/formatcategory");
        QVERIFY(asked >= 1);
        QVERIFY(s.click("song-format-retry"));
        QTRY_VERIFY(s.item("song-format-DSF"));
        QCOMPARE(s.player.requestCount("/music/formatcategory"), asked + 1);
        QVERIFY(!s.item("song-format-retry"));
        QTest::keyClick(s.window, Qt::Key_Escape);
        QTRY_VERIFY(!s.item("song-format-filter-sheet"));
    }

    void songsTabError() {
        MusicLibraryScreenStage& s = *m_stage;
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
        MusicLibraryScreenStage& s = *m_stage;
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
        MusicLibraryScreenStage& s = *m_stage;
        QVERIFY(s.reset(QSize(420, 860), 0));
        s.library->sourceCount = 0;
        QVERIFY(s.openFromHome("home_music_library_card"));
        QTRY_VERIFY(s.item("library-overview-empty"));
        QVERIFY(!s.item("library-overview-scroller"));
        QVERIFY(!s.shot("music_library_no_music_420x860").isEmpty());
    }

    // The fast-scroll strip over the list's right edge, where the scroll bar is drawn: a
    // press at 60.5 % of its height puts the view at 60.5 % of the 20,000 songs, a drag takes
    // it along, and only the pages shown there are read. Last: its Arabic rows leave the
    // window in Arabic.
    void theFastScrollStripJumpsWhereItIsPressed_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void theFastScrollStripJumpsWhereItIsPressed() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        MusicLibraryScreenStage& s = *m_stage;
        if (language != s.screen.app().localeProvider().currentLanguageTag()) {
            s.useLanguage(language);
            QVERIFY2(s.show(), qPrintable(s.screen.errorString()));
        }
        QVERIFY(s.reset(size, 20'000));
        QVERIFY(s.openTab(1, "songs", "20000", s.screen.app().catalogue().message("songsTab") + "(20000)"));
        QQuickItem* list = nullptr;
        QTRY_VERIFY(list = s.item("songs-list"));
        QTRY_COMPARE(list->property("count").toInt(), 200);
        QVERIFY(QuickItems::waitAtRest(s.window));
        // The strip the user presses: it ends above the volume button, short of the list's foot.
        QQuickItem* bar = s.item("songs-fast-scroll");
        QVERIFY(bar);
        const QRectF track = bar->mapRectToScene(bar->boundingRect());
        // The row drawn at the view's top, looked for within 150 rows (0.75 % of the list) of `around`; -1 without one.
        const auto topRowNear = [&](int around) {
            const QRectF view = list->mapRectToScene(list->boundingRect());
            for (int index = qMax(0, around - 150); index < around + 150; ++index) {
                QQuickItem* r = s.item("song-row-" + QString::number(index));
                if (!r) continue;
                const QRectF box = r->mapRectToScene(r->boundingRect());
                if (box.top() <= view.top() + 0.5 && box.bottom() > view.top() + 0.5) return index;
            }
            return -1;
        };
        const auto pagesAsked = [&] {
            QStringList pages;
            for (const RecordedRequest& r : s.player.requests("/music/music_list")) pages << r.queryValue("page");
            return pages;
        };
        s.player.clearLog();
        // A whole percent of 20,000 songs is a page's edge (200 songs a page): 60.5 % lands in the
        // middle of one, so the rows shown there lie in one page.
        constexpr double kShare = 0.605;
        const QPoint at60(int(track.center().x()), int(track.top() + track.height() * kShare));
        QTest::mousePress(s.window, Qt::LeftButton, {}, at60);
        // The view's top at 60 % of how far the whole list scrolls.
        const auto rowAt = [&](double share) {
            const double content = list->property("contentHeight").toDouble();
            const double scrolls = content + list->property("bottomMargin").toDouble() - list->height();
            return int(share * scrolls / (content / 20'000));
        };
        const int expected = rowAt(kShare);
        int top = -1;
        QTRY_VERIFY2((top = topRowNear(expected)) >= 0, qPrintable(QString::number(expected)));
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("song-row-" + QString::number(top))->property("title").toString().isEmpty(), 10'000);
        const QString page = QString::number(top / 200);
        QVERIFY2(pagesAsked().contains(page) && !pagesAsked().contains("1") && pagesAsked().size() <= 3,
                 qPrintable(page + " of " + pagesAsked().join(",")));
        QVERIFY(!s.shot("music_library_songs_fast_scroll_" + suffix).isEmpty());
        // Dragged up to 20 %, the view follows without a release.
        QTest::mouseMove(s.window, QPoint(at60.x(), int(track.top() + track.height() * 0.2)));
        const int expected20 = rowAt(0.2);
        int top20 = -1;
        QTRY_VERIFY((top20 = topRowNear(expected20)) >= 0);
        QTest::mouseRelease(s.window, Qt::LeftButton, {}, QPoint(at60.x(), int(track.top() + track.height() * 0.2)));
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("song-row-" + QString::number(top20))->property("title").toString().isEmpty(), 10'000);
    }
};

QTEST_MAIN(TestScreenMusicLibrarySongs)
#include "tst_screen_music_library_songs.moc"
