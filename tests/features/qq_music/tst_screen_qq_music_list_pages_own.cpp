/*
 * Runs QQ Music pages in a shell window against a fake player and checks both what the window
 * shows and what the player was asked. A test pushes a page through the navigator, waits for items
 * by object name, presses them as a user would, then reads the requests back from the player's
 * log. The fake's answers must therefore be set before the page or press that asks for them, and
 * the log cleared or its count noted before the press under test. The list kinds share one test
 * body, because listPageKind supplies the route, properties and object names.
 */
#include "layout_check.h"
#include "qq_music_list_page_driver.h"
#include "screen_probe.h"
#include <functional>

// QQ Music's own list-page cases beside the shared road: a row's song sheet and the rank
// page's groups.
using namespace qq_list_pages_test;

class TestScreenQqMusicListPagesOwn : public QObject {
    Q_OBJECT
private slots:
    // A row's ⋮ on each list page opens the song sheet over that row's song: its title heads the
    // sheet, the favourite state is asked for that song (a liked list's is known), and the sheet's
    // favourite entry sets that song.
    void rowSheetHasItsSong_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QSize>("size");
        // Five kinds at two sizes give ten rows, named like "playlist 1440x900".
        for (const char* kind : {"playlist", "album", "singer", "liked", "new songs"})
            for (const QSize size : {QSize(1440, 900), QSize(720, 900)})
                QTest::addRow("%s %dx%d", kind, size.width(), size.height()) << QString::fromLatin1(kind) << size;
    }
    void rowSheetHasItsSong() {
        QFETCH(QString, kind);
        QFETCH(QSize, size);
        const ListPageKind page = listPageKind(kind);
        Stage s;
        const bool liked = kind == u"liked";
        s.qq.artistSongsFromCatalogue = true;
        // The starting state decides the value expected at the end: the liked list starts with
        // favourites, so its press must send targetFavorite false, while the other kinds start
        // with none and must send true.
        s.qq.liked = liked ? QList<int>{0, 1, 2, 3, 4} : QList<int>{};
        QVERIFY2(startAt(s, size, u"en"_qs), qPrintable(s.shell.screen.errorString()));
        ConnectedShellStage& shell = s.shell;
        QVERIFY(shell.screen.app().appNavigator().push(shell.item("discoverScreen"), page.route, {{"properties", page.properties}}));
        QVERIFY(shell.waitFor(page.page, 15'000));
        // Rows count from 0, so this is the second one. A sheet that took the first song whichever
        // row was pressed would fail on the title.
        const QString rowName = page.row + u'1';
        QVERIFY(shell.waitFor(rowName, 15'000));
        QVERIFY(bringUp(shell, page, 1));
        const QString title = QuickItems::findVisible(shell.item(rowName), "qq-row-title")->property("text").toString();
        // Without this, an empty row title would match an empty sheet title and the comparisons
        // below would prove nothing.
        QVERIFY(!title.isEmpty());
        // Drops the requests made while the page loaded, so the counts below start from the press
        // on the row.
        shell.player.clearLog();

        QVERIFY(shell.clickIn(rowName, "qq-row-more"));
        QVERIFY(shell.waitFor("qq-song-sheet-title", 10'000));
        QTRY_COMPARE(shell.item("qq-song-sheet-title")->property("text").toString(), title);
        QVERIFY(shell.waitFor("qq-song-sheet-option-favorite", 10'000) && shell.waitAtRest("qq-song-sheet-option-favorite"));
        if (liked) {
            QCOMPARE(shell.player.requestCount("/qq/music/favorite/query"), 0);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(shell.player.requestCount("/qq/music/favorite/query"), 1, 10'000);
            QCOMPARE(songNamed(s.qq, lastBody(shell, u"/qq/music/favorite/query"_qs)), title);
        }
        QVERIFY(shell.pressAtRest("qq-song-sheet-option-favorite"));
        QTRY_COMPARE_WITH_TIMEOUT(shell.player.requestCount("/qq/music/favorite/set"), 1, 10'000);
        const QJsonObject set = lastBody(shell, u"/qq/music/favorite/set"_qs);
        QCOMPARE(songNamed(s.qq, set), title);
        QCOMPARE(set.value("targetFavorite").toBool(), !liked);
        // The retrying comparison above stops as soon as the count reaches 1; this second reading
        // catches a duplicate sent in the meantime.
        QCOMPARE(shell.player.requestCount("/qq/music/favorite/set"), 1);
    }

    // The rank page's groups: a failed load in the kit's words with its Retry, which loads them.
    void rankPageRetries_data() {
        addSizeLocaleRows();
    }
    void rankPageRetries() {
        QFETCH(QSize, size);
        QFETCH(QString, locale);
        Stage s;
        QVERIFY2(startAt(s, size, locale), qPrintable(s.shell.screen.errorString()));
        ConnectedShellStage& shell = s.shell;
        const QString path = u"/qq/music/browse/ranks"_qs;
        // Set before the push, since the page asks for its groups as it opens. The body's
        // "upstream down" must not reach the user, who gets the text for a server error instead.
        shell.player.setRoute("GET", path, FakeReply::withStatus(503, R"({"code":503,"message":"upstream down"})"));
        QVERIFY(shell.screen.app().appNavigator().push(shell.item("discoverScreen"), QStringLiteral("QqMusicRankPage")));
        QVERIFY(shell.waitFor("qq-rank-page", 15'000));
        QObject* controller = shell.item("qq-rank-page")->property("controller").value<QObject*>();
        // Built in the language the page's controller reports, so one comparison serves every
        // locale row.
        const QString unavailable =
            StreamingFailureText::message(Failure{OutcomeKind::ServerError, {}}, controller->property("localeName").toString());
        QTRY_VERIFY_WITH_TIMEOUT(shell.item("qq-error-text") && shell.item("qq-error-text")->isVisible(), 15'000);
        QCOMPARE(shell.item("qq-error-text")->property("text").toString(), unavailable);
        QVERIFY(!shell.item("qq-tile-rank:0-0"));
        QVERIFY(QuickItems::waitAtRest(shell.window));
        QVERIFY(!shell.shot(QStringLiteral("qq_list_failed_rank_page_%1x%2_%3").arg(size.width()).arg(size.height()).arg(locale))
                     .isEmpty());
        // Puts the fake's own rank answer back in place of the 503, so the next load succeeds.
        s.qq.install(shell.player);
        // The log still holds the failed load, so the check is for one request more than this
        // count, not for a total of 1.
        const int asked = shell.player.requestCount(path);
        QVERIFY(shell.pressAtRest("qq-error-retry"));
        QVERIFY(shell.waitFor("qq-tile-rank:0-1", 15'000));
        QCOMPARE(shell.player.requestCount(path), asked + 1);
        // The error text may be either gone or just hidden after the reload; both pass.
        QTRY_VERIFY(!shell.item("qq-error-text") || !shell.item("qq-error-text")->isVisible());
    }

    // A 1366 x 768 laptop screen at 200 % leaves the list 149 px under the page's top bar: wheeled
    // to its end, it shows its last row whole above the chrome.
    void theEndShowsTheLastRowWhole_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("locale");
        QTest::newRow("album en") << "album" << "en";
        QTest::newRow("playlist ar") << "playlist" << "ar";
    }
    void theEndShowsTheLastRowWhole() {
        QFETCH(QString, kind);
        QFETCH(QString, locale);
        const ListPageKind page = listPageKind(kind);
        Stage s;
        s.qq.artistSongsFromCatalogue = true;
        // At 200 % the width is 1366 / 2 = 683.
        QVERIFY2(startAt(s, QSize(683, 344), locale), qPrintable(s.shell.screen.errorString()));
        ConnectedShellStage& shell = s.shell;
        QVERIFY(shell.screen.app().appNavigator().push(shell.item("discoverScreen"), page.route, {{"properties", page.properties}}));
        QVERIFY(shell.waitFor(page.page, 15'000));
        QVERIFY(shell.waitFor(page.row + u'0', 15'000));
        QQuickItem* list = shell.item(page.list);
        QQuickItem* chrome = shell.item("bottom-chrome-combined-shell");
        QVERIFY(list && chrome);
        QVERIFY(!QuickItems::volumeButtonAtRest(shell.window).isEmpty());  // the shell at rest around the page
        // Wheeled as a user does, until the list moves no more.
        QVERIFY(LayoutCheck::wheelToEnd(shell.window, list));
        QVERIFY(QuickItems::waitAtRest(shell.window));
        // The row with the highest number the list holds.
        QQuickItem* last = nullptr;
        int number = -1;
        // Walks the visible items under the list. A name made of the row prefix and a number, such
        // as prefix + "12", counts as row 12; anything else is searched inside. The highest number
        // is kept because the order of child items need not follow the order of rows. Starting
        // from -1 lets row 0 count.
        const std::function<void(QQuickItem*)> find = [&](QQuickItem* from) {
            for (QQuickItem* row : from->childItems()) {
                if (!row->isVisible()) continue;
                bool isRow = false;
                const int n = row->objectName().startsWith(page.row) ? row->objectName().mid(page.row.size()).toInt(&isRow) : -1;
                if (!isRow) find(row);
                else if (n > number) number = n, last = row;
            }
        };
        find(list);
        QVERIFY(last);
        QVERIFY(!shell.shot(QStringLiteral("qq_list_end_683x344_%1_%2").arg(kind, locale)).isEmpty());
        // Row, list and chrome have different parents, so all edges are compared in scene
        // coordinates.
        const QRectF box = last->mapRectToScene(last->boundingRect());
        const double top = list->mapToScene(QPointF(0, 0)).y();
        // The chrome can cover the list's lower part, so the visible end is whichever comes first:
        // a list ending at 344 under chrome starting at 260 would end at 260.
        const double foot = qMin(list->mapToScene(QPointF(0, list->height())).y(), chrome->mapToScene(QPointF(0, 0)).y());
        // Half a pixel of tolerance allows for fractional positions: with a foot of 260, a row
        // ending at 260.4 passes and one ending at 260.6 fails.
        QVERIFY2(box.top() >= top - 0.5 && box.bottom() <= foot + 0.5,
                 qPrintable(QString("%1 [%2 .. %3] is cut: the list shows %4 .. %5")
                                .arg(last->objectName()).arg(box.top()).arg(box.bottom()).arg(top).arg(foot)));
    }
};

QTEST_MAIN(TestScreenQqMusicListPagesOwn)
#include "tst_screen_qq_music_list_pages_own.moc"
