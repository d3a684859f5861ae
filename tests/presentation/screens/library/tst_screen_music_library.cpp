#include "data/repositories/music_repository.h"
#include "presentation/widgets/library/paged_list_model.h"
#include "presentation/screens/library/songs_tab_controller.h"
#include "data/services/session/device_session.h"
#include "music_library_screen_stage.h"
#include "drawn_pixels.h"
#include "focus_walk.h"
#include "fake_cover_reply.h"
#include "fake_device_routes.h"
#include "fake_music_library.h"
#include "fake_player.h"
#include "layout_check.h"
#include "my_app.h"
#include "presentation/screens/library/library_page_services.h"
#include "providers/locale_provider.h"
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
// back, the overview's counts, Play All, the recently added list, a long songs
// list letting go of the pages out of view, and the albums and artists tabs.
// The songs tab and the empty library have a program of their own.
using QuickItems::findVisible;

class TestScreenMusicLibrary : public QObject {
    Q_OBJECT

    std::unique_ptr<MusicLibraryScreenStage> m_stage;

private slots:
    void initTestCase() {
        m_stage = std::make_unique<MusicLibraryScreenStage>();
        QVERIFY2(m_stage->start(), qPrintable(m_stage->screen.errorString()));
    }
    void cleanupTestCase() { m_stage.reset(); }

    void overviewTabsAndBack_data() { QmlScreenStage::addWindowSizes(); }
    void overviewTabsAndBack() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        MusicLibraryScreenStage& s = *m_stage;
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





    // The recently added songs show the player's covers, on the overview's strip and on
    // their list: asked of "/music/cover" by each song's cover path and drawn.
    void recentlyAddedSongsShowTheirCovers_data() { QmlScreenStage::addDesktopSizes(); }
    void recentlyAddedSongsShowTheirCovers() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        MusicLibraryScreenStage& s = *m_stage;
        QVERIFY(s.reset(size, 35));
        QVERIFY(s.openFromHome("home_music_library_card"));
        QTRY_VERIFY(s.item("library-recent-song-2"));
        const QList<FakeMusicLibrary::Song> recent = s.library->recentSongs(20);
        const auto drawsItsCover = [&](const QString& row, const FakeMusicLibrary::Song& song) {
            QQuickItem* item = s.item(row);
            // The list's rows are loaders of the song row.
            if (item && item->inherits("QQuickLoader")) item = item->property("item").value<QQuickItem*>();
            QQuickItem* cover = item ? findVisible(item, "song-row-cover") : nullptr;
            // Served once a run: the app keeps what it fetched.
            return cover && s.coversServed.contains(song.coverArt) && cover->property("status").toInt() == 1 &&
                   item->property("coverUrl").toString().contains("music%2Fcover");
        };
        for (int i = 0; i < 3; ++i)
            QTRY_VERIFY2(drawsItsCover("library-recent-song-" + QString::number(i), recent.at(i)), qPrintable(recent.at(i).coverArt));
        QVERIFY(!s.shot("music_library_recent_covers_" + suffix).isEmpty());

        QVERIFY(s.open("library-section-recent-songs", "recently-added-list"));
        for (int i = 0; i < 3; ++i)
            QTRY_VERIFY2(drawsItsCover("recently-added-row-" + QString::number(i), recent.at(i)), qPrintable(recent.at(i).coverArt));
        QVERIFY(!s.shot("music_library_recent_list_covers_" + suffix).isEmpty());
        QVERIFY(s.leave("recently-added-back", "recently-added-list"));
    }

    void recentlyAddedSongs() {
        MusicLibraryScreenStage& s = *m_stage;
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

    // Scrolled far down, a long songs list holds only the pages around the rows
    // in view; back at the top, the page it let go is asked of the player again
    // and its rows show once more.
    void aLongSongsListReadsItsFirstPageAgainOnTheWayBack() {
        MusicLibraryScreenStage& s = *m_stage;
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

    // Albums as a list, then a grid, and artists: the first page of 200 with the
    // paging flag, the next one once the list nears its end.
    void albumsAndArtistsTabs_data() { QmlScreenStage::addWindowSizes(); }
    void albumsAndArtistsTabs() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        MusicLibraryScreenStage& s = *m_stage;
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

    // Right to left, a row's text starts beside its picture whatever its script,
    // and a chevron leads the reading way: albums as a list and a grid, artists.
    void theRowsReadFromTheirPictures_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void theRowsReadFromTheirPictures() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        MusicLibraryScreenStage& s = *m_stage;
        QVERIFY(s.resetIn(language, size, 60));
        QVERIFY(s.openFromHome("home_music_library_card"));
        const auto judge = [&](const QString& row, const QString& shot) {
            if (!QTest::qWaitFor([&] { return s.item(row) != nullptr; }, 15'000)) return QStringList{row + " never shown"};
            QQuickItem* page = s.item("music-management-page");
            const QStringList moved = LayoutCheck::restWithin(s.window, page);
            if (!moved.isEmpty()) return moved;
            s.shot(shot + suffix);
            return LayoutRules::readingSideFindings(LayoutCheck::read(s.window, page));
        };
        QVERIFY(s.click("music-library-tab-2"));
        QCOMPARE(judge("albums-row-0", "music_library_albums_reading_"), QStringList());
        // What the row's chevron draws points the reading way: its pixels, not its text.
        QQuickItem* chevron = QuickItems::findVisible(s.item("albums-row-0"), u"forward-chevron"_qs);
        QVERIFY(chevron);
        QCOMPARE(DrawnPixels::chevronPointing(s.window->grabWindow(), DrawnPixels::areaOf(s.window, chevron)),
                 language == u"ar" ? -1 : 1);
        QVERIFY(s.click("music-library-view-switch"));
        QCOMPARE(judge("albums-cell-0", "music_library_albums_grid_reading_"), QStringList());
        QVERIFY(s.click("music-library-view-switch"));
        QTRY_VERIFY(s.item("albums-list"));
        QVERIFY(QMetaObject::invokeMethod(s.item("music-library-tab-3"), "clicked"));
        QCOMPARE(judge("artists-row-0", "music_library_artists_reading_"), QStringList());
    }

    // The tab strip holds its pills and underline inside itself and stays drawn over
    // the songs scrolled under it: the strip looks the same before and after a scroll.
    void theTabStripStaysOverScrolledRows_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void theTabStripStaysOverScrolledRows() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        MusicLibraryScreenStage& s = *m_stage;
        if (language != s.screen.app().localeProvider().currentLanguageTag()) {
            QVERIFY(s.reset(size, 200));
            s.useLanguage(language);
            QVERIFY2(s.show(), qPrintable(s.screen.errorString()));
        }
        QVERIFY(s.reset(size, 200));
        QVERIFY(s.openFromHome("home_music_library_card"));
        QVERIFY(s.click("music-library-tab-1"));
        QVERIFY(s.waitFor("song-row-8"));
        QVERIFY(QuickItems::waitAtRest(s.window));
        QQuickItem* strip = s.item("music-library-tabs");
        QVERIFY(strip);
        const QRectF box = strip->mapRectToScene(strip->boundingRect());
        // What the strip draws: its pills and the current tab's underline.
        QList<QQuickItem*> drawn;
        for (int i = 0; QQuickItem* tab = s.item("music-library-tab-" + QString::number(i)); ++i) drawn << tab;
        QVERIFY(drawn.size() == 6);
        auto* bar = strip->property("contentItem").value<QQuickItem*>();
        QQuickItem* underline = bar ? bar->property("highlightItem").value<QQuickItem*>() : nullptr;
        QVERIFY(underline);
        // The underline slides to the pressed tab on its own motion: judged once it stands under it.
        QQuickItem* current = s.item("music-library-tab-1");
        QTRY_VERIFY(qAbs(underline->mapRectToScene(underline->boundingRect()).center().x() -
                         current->mapRectToScene(current->boundingRect()).center().x()) < 1);
        drawn += underline->childItems();
        QRectF reach = box;
        for (QQuickItem* item : drawn) {
            const QRectF at = item->mapRectToScene(item->boundingRect());
            reach |= at;
            QVERIFY2(box.adjusted(-0.5, -0.5, 0.5, 0.5).contains(at),
                     qPrintable(QString("%1 at y %2..%3 leaves the strip's %4..%5")
                                    .arg(item->objectName()).arg(at.top()).arg(at.bottom()).arg(box.top()).arg(box.bottom())));
        }
        const QRect band = reach.toAlignedRect().intersected(QRect(QPoint(0, 0), size));
        const QImage before = s.window->grabWindow().copy(band);
        auto* list = qobject_cast<QQuickItem*>(s.item("songs-list"));
        QVERIFY(list);
        list->setProperty("contentY", list->property("contentY").toReal() + 37);
        QVERIFY(QuickItems::waitAtRest(s.window));
        QCOMPARE(s.window->grabWindow().copy(band), before);
        QVERIFY(!s.shot("music_library_tab_strip_" + suffix).isEmpty());
    }

    // The overview's recently added songs: all three columns side by side on a wide window; else
    // whole columns, and at the strip's trailing edge only the next column's covers, whole; no
    // part of its texts or buttons. Last: its Arabic rows leave the window in Arabic.
    void theRecentStripShowsWholeColumns_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void theRecentStripShowsWholeColumns() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        MusicLibraryScreenStage& s = *m_stage;
        QVERIFY(s.resetIn(language, size, 35));
        QVERIFY(s.openFromHome("home_music_library_card"));
        QTRY_VERIFY(s.item("library-recent-song-5"));
        QVERIFY(QuickItems::waitAtRest(s.window));
        QQuickItem* strip = s.item("library-strip-recent-songs");
        // What stands wrong in the strip; empty once it is right (the overview lays out as it loads).
        const auto wrong = [&]() -> QString {
            const QRectF shown = strip->mapRectToScene(strip->boundingRect()).intersected(QRectF(QPointF(0, 0), QSizeF(size)));
            int whole = 0;
            for (int i = 0; i < 9; ++i) {
                QQuickItem* row = s.item("library-recent-song-" + QString::number(i));
                if (!row) continue;
                const QRectF box = row->mapRectToScene(row->boundingRect());
                if (shown.contains(box)) {
                    ++whole;
                    continue;
                }
                if (!box.intersects(shown)) continue;
                // A row standing partly in view shows its cover whole and nothing more than its inset past it.
                const QRectF cover = row->mapRectToScene(row->property("coverArea").toRectF());
                if (!shown.contains(cover)) return QString("row %1's cover cut").arg(i);
                const QRectF rest = language == u"ar" ? QRectF(box.left(), box.top(), cover.left() - box.left(), box.height())
                                                      : QRectF(cover.right(), box.top(), box.right() - cover.right(), box.height());
                if (rest.intersected(shown).width() > 8.5)
                    return QString("row %1 shows %2 px past its cover").arg(i).arg(rest.intersected(shown).width());
            }
            // A wide window has room for the nine songs' three columns side by side.
            const int expected = size.width() >= 1180 ? 9 : 3;
            return whole >= expected ? QString() : QString("%1 whole rows").arg(whole);
        };
        QTRY_VERIFY2(wrong().isEmpty(), qPrintable(wrong()));
        QVERIFY(!s.shot("music_library_recent_strip_" + suffix).isEmpty());
        // The whole list, with the player's covers.
        QVERIFY(s.open("library-section-recent-songs", "recently-added-list"));
        QTRY_VERIFY(s.item("recently-added-row-2"));
        QVERIFY(QuickItems::waitAtRest(s.window));
        QVERIFY(!s.shot("music_library_recent_list_" + suffix).isEmpty());
        QVERIFY(s.leave("recently-added-back", "recently-added-list"));
        QVERIFY(s.leave("music-library-back", "music-management-page"));
    }

    // A count stands under its label, at the layout's leading edge: the left in
    // English, the right in Arabic, whichever script the label is in.
    void theCountsStandUnderTheirLabels_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void theCountsStandUnderTheirLabels() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        MusicLibraryScreenStage& s = *m_stage;
        QVERIFY(s.resetIn(language, size, 35));
        QVERIFY(s.openFromHome("home_music_library_card"));
        QTRY_COMPARE(s.stat("songs"), QString("35"));
        QVERIFY(QuickItems::waitAtRest(s.window));
        for (const QString& name : {"songs", "albums", "artists", "sources"}) {
            QQuickItem* card = s.item("library-stat-" + name);
            QVERIFY(card);
            const QRectF label = QuickItems::drawnTextBox(findVisible(card, "statTitle"));
            const QRectF value = QuickItems::drawnTextBox(findVisible(card, "statValue"));
            const double labelEdge = language == u"ar" ? label.right() : label.left();
            const double valueEdge = language == u"ar" ? value.right() : value.left();
            QVERIFY2(qAbs(labelEdge - valueEdge) < 1.5,
                     qPrintable(QString("%1: label at %2, count at %3").arg(name).arg(labelEdge).arg(valueEdge)));
        }
        QVERIFY(!s.shot("music_library_counts_" + suffix).isEmpty());
        QVERIFY(s.leave("music-library-back", "music-management-page"));
    }

    // The recently added songs stand in columns of three: Tab reads them row by row, each
    // row across the columns from the leading edge, a song's own buttons after it.
    void tabReadsTheRecentSongsRowByRow_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void tabReadsTheRecentSongsRowByRow() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        MusicLibraryScreenStage& s = *m_stage;
        QVERIFY(s.resetIn(language, size, 35));
        QVERIFY(s.openFromHome("home_music_library_card"));
        QTRY_VERIFY(s.item("library-recent-song-8"));
        QVERIFY(QuickItems::waitAtRest(s.window));
        QQuickItem* strip = s.item("library-strip-recent-songs");
        QVERIFY(strip);
        QStringList passed;
        QVERIFY2(FocusWalk::tabTo(s.window, "library-recent-song-0", 120, &passed), qPrintable(passed.join(", ")));
        QStringList read{"library-recent-song-0"};
        for (int press = 0; press < 40; ++press) {
            QTest::keyClick(s.window, Qt::Key_Tab);
            QQuickItem* at = s.window->activeFocusItem();
            if (!at || !strip->isAncestorOf(at)) break;
            if (at->objectName().startsWith("library-recent-song-")) read << at->objectName();
        }
        QCOMPARE(read, (QStringList{"library-recent-song-0", "library-recent-song-3", "library-recent-song-6",
                                    "library-recent-song-1", "library-recent-song-4", "library-recent-song-7",
                                    "library-recent-song-2", "library-recent-song-5", "library-recent-song-8"}));
        QVERIFY(!s.shot("music_library_recent_read_" + suffix).isEmpty());
        QVERIFY(s.leave("music-library-back", "music-management-page"));
    }
};

QTEST_MAIN(TestScreenMusicLibrary)
#include "tst_screen_music_library.moc"
