#include "qq_music_list_page_driver.h"

// QQ Music's own list-page cases beside the shared road: a row's song sheet, the new
// songs under their filters, the rank page's groups and the search page's tabs.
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
        s.qq.liked = liked ? QList<int>{0, 1, 2, 3, 4} : QList<int>{};
        QVERIFY2(startAt(s, size, u"en"_qs), qPrintable(s.shell.screen.errorString()));
        ConnectedShellStage& shell = s.shell;
        QVERIFY(shell.screen.app().appNavigator().push(shell.item("discoverScreen"), page.route, {{"properties", page.properties}}));
        QVERIFY(shell.waitFor(page.page, 15'000));
        const QString rowName = page.row + u'1';
        QVERIFY(shell.waitFor(rowName, 15'000));
        QVERIFY(bringUp(shell, page, 1));
        const QString title = QuickItems::findVisible(shell.item(rowName), "qq-row-title")->property("text").toString();
        QVERIFY(!title.isEmpty());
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
        QCOMPARE(shell.player.requestCount("/qq/music/favorite/set"), 1);
    }

    // The new songs under their filters: a failed load in the kit's words with its Retry, which
    // loads; a filter chosen asks for its songs; a play pending until one word at 30 s; marks by
    // song (two songs of one title); signed out, no play.
    void newContentRoads_data() {
        addSizeLocaleRows();
    }
    void newContentRoads() {
        QFETCH(QSize, size);
        QFETCH(QString, locale);
        const QString suffix = QStringLiteral("new_songs_%1x%2_%3").arg(size.width()).arg(size.height()).arg(locale);
        Stage s;
        QVERIFY2(startAt(s, size, locale), qPrintable(s.shell.screen.errorString()));
        s.qq.songs[7].title = s.qq.songs[6].title;  // the songs of filter 2
        ConnectedShellStage& shell = s.shell;
        const QString path = u"/qq/music/browse/new-songs"_qs;
        const ListPageKind page{{}, {}, {}, path, u"tag"_qs, {}, u"qq-new-song-"_qs, u"qq-new-content-list"_qs, {}, u"model"_qs, 2, 2};
        const auto toasts = [&] { return shell.screen.app().toasts().messages(); };

        shell.player.setRoute("GET", path, FakeReply::withStatus(503, R"({"code":503,"message":"upstream down"})"));
        QVERIFY(shell.screen.app().appNavigator().push(shell.item("discoverScreen"), u"QqMusicNewContentPage"_qs,
                                                       {{"properties", QVariantMap{{"contentType", "songs"}}}}));
        QVERIFY(shell.waitFor("qq-new-content-page", 15'000));
        QObject* controller = shell.item("qq-new-content-page")->property("controller").value<QObject*>();
        const QString localeName = controller->property("localeName").toString();
        const QString unavailable = StreamingFailureText::message(Failure{OutcomeKind::ServerError, {}}, localeName);
        QTRY_VERIFY_WITH_TIMEOUT(shell.item("qq-error-text") && shell.item("qq-error-text")->isVisible(), 15'000);
        QCOMPARE(shell.item("qq-error-text")->property("text").toString(), unavailable);
        QVERIFY(!shell.item("qq-new-song-0"));
        QVERIFY(QuickItems::waitAtRest(shell.window));
        QVERIFY(!shell.shot("qq_list_failed_" + suffix).isEmpty());

        // Retry loads the player's chosen filter; another filter's tab asks for its songs.
        s.qq.install(shell.player);
        const int asked = shell.player.requestCount(path);
        QVERIFY(shell.pressAtRest("qq-error-retry"));
        QVERIFY(shell.waitFor("qq-new-song-1", 15'000));
        QCOMPARE(shell.player.requestCount(path), asked + 1);
        QVERIFY(shell.pressAtRest("qq-filter-tab-2"));
        QTRY_COMPARE_WITH_TIMEOUT(shell.player.requestCount(path), asked + 2, 10'000);
        QCOMPARE(shell.player.requests(path).last().queryValue(page.paging), u"2"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(controller->property("selectedFilterId").toString(), u"2"_qs, 10'000);
        QVERIFY(shell.waitFor("qq-new-song-1", 15'000));
        QVERIFY(QuickItems::waitAtRest(shell.window));
        QVERIFY(!shell.shot("qq_list_loaded_" + suffix).isEmpty());

        // A song's play pending until one word at 30 s; the player's report marks its row, not its namesake's.
        const QString notStarted = StreamingFailureText::catalogueText(u"streamingPlayNotStarted"_qs, localeName);
        QSignalSpy said(controller, SIGNAL(toast(QString)));
        pendsThenMarks(s, page, said, notStarted, 0, 1, {0});
        if (QTest::currentTestFailed()) return;

        // Signed out on the player: a song's tap asks to sign in and sends no play.
        s.qq.login = FakePlayerQqMusic::Login::signedOut;
        QVERIFY(pressRow(shell, page, 0));
        const QString signIn = StreamingFailureText::message(Failure{OutcomeKind::NotSignedIn, {}}, localeName);
        QTRY_VERIFY_WITH_TIMEOUT(toasts().contains(signIn), 10'000);
        QCOMPARE(plays(shell), 2);
        QCOMPARE(markOf(shell, page, 0), u"idle"_qs);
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
        shell.player.setRoute("GET", path, FakeReply::withStatus(503, R"({"code":503,"message":"upstream down"})"));
        QVERIFY(shell.screen.app().appNavigator().push(shell.item("discoverScreen"), QStringLiteral("QqMusicRankPage")));
        QVERIFY(shell.waitFor("qq-rank-page", 15'000));
        QObject* controller = shell.item("qq-rank-page")->property("controller").value<QObject*>();
        const QString unavailable =
            StreamingFailureText::message(Failure{OutcomeKind::ServerError, {}}, controller->property("localeName").toString());
        QTRY_VERIFY_WITH_TIMEOUT(shell.item("qq-error-text") && shell.item("qq-error-text")->isVisible(), 15'000);
        QCOMPARE(shell.item("qq-error-text")->property("text").toString(), unavailable);
        QVERIFY(!shell.item("qq-tile-rank:0-0"));
        QVERIFY(QuickItems::waitAtRest(shell.window));
        QVERIFY(!shell.shot(QStringLiteral("qq_list_failed_rank_page_%1x%2_%3").arg(size.width()).arg(size.height()).arg(locale))
                     .isEmpty());
        s.qq.install(shell.player);
        const int asked = shell.player.requestCount(path);
        QVERIFY(shell.pressAtRest("qq-error-retry"));
        QVERIFY(shell.waitFor("qq-tile-rank:0-1", 15'000));
        QCOMPARE(shell.player.requestCount(path), asked + 1);
        QTRY_VERIFY(!shell.item("qq-error-text") || !shell.item("qq-error-text")->isVisible());
    }

    // The search page's tabs: a failed search in the kit's words with its Retry; the song tab's
    // failed next page keeps its footer Retry across a visit to another tab, and that Retry asks
    // the page alone; a hit's play pending until one word at 30 s; marks by song; signed out, no play.
    void searchTabRoads_data() {
        addSizeLocaleRows();
    }
    void searchTabRoads() {
        QFETCH(QSize, size);
        QFETCH(QString, locale);
        const QString suffix = QStringLiteral("search_%1x%2_%3").arg(size.width()).arg(size.height()).arg(locale);
        Stage s;
        QVERIFY2(startAt(s, size, locale), qPrintable(s.shell.screen.errorString()));
        ConnectedShellStage& shell = s.shell;
        const ListPageKind page{{}, {}, {}, u"/qq/music/search/songs"_qs, u"page"_qs, u"1"_qs, u"qq-search-row-"_qs,
                                u"qq-search-list"_qs, u"qq-search-more-retry"_qs, u"model"_qs, 20, 30};

        // The search fails: its state in the kit's words with its Retry, no tabs.
        s.qq.searchDown = true;
        QVERIFY(shell.screen.app().appNavigator().push(shell.item("discoverScreen"), QStringLiteral("QqMusicSearchPage"),
                                                       {{"properties", QVariantMap{{"opensPages", true}}}}));
        QVERIFY(shell.waitFor("qq-search-page", 15'000));
        QObject* controller = shell.item("qq-search-page")->property("controller").value<QObject*>();
        const QString localeName = controller->property("localeName").toString();
        QVERIFY(shell.typeText("qq-search-field", "abc"));
        QVERIFY(shell.pressAtRest("qq-search-submit"));
        QVERIFY(shell.waitFor("qq-search-again", 15'000));
        const auto* searchState = controller->property("searchState").value<StreamingLoadState*>();
        QVERIFY(searchState && searchState->failed());
        QCOMPARE(shell.item("qq-search-message")->property("text").toString(),
                 StreamingFailureText::message(searchState->failure(), localeName));
        QVERIFY(!shell.item("qq-search-tab-1"));
        QVERIFY(QuickItems::waitAtRest(shell.window));
        QVERIFY(!shell.shot("qq_list_failed_" + suffix).isEmpty());
        s.qq.searchDown = false;
        const int searched = shell.player.requestCount(page.path);
        QVERIFY(shell.pressAtRest("qq-search-again"));
        QVERIFY(shell.waitFor("qq-search-hit-1-0", 15'000));
        QCOMPARE(shell.player.requestCount(page.path), searched + 1);

        // The song tab's next page fails: the rows stay under the footer's Retry, another tab and
        // back keeps it and asks nothing, and the Retry asks that page alone.
        s.qq.failingSearchPages = {1};
        QVERIFY(shell.pressAtRest("qq-search-tab-1"));
        QVERIFY(shell.waitFor("qq-search-row-0"));
        QQuickItem* list = shell.item(page.list);
        const auto rows = [&] { return controller->property("model").value<QAbstractItemModel*>()->rowCount(); };
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        QTRY_VERIFY_WITH_TIMEOUT(shell.item(page.footer) && shell.item(page.footer)->isVisible(), 10'000);
        QCOMPARE(rows(), page.firstPage);
        const int failed = shell.player.requestCount(page.path);
        QVERIFY(shell.pressAtRest("qq-search-tab-2"));
        QVERIFY(shell.pressAtRest("qq-search-tab-1"));
        QVERIFY(shell.waitFor("qq-search-row-0"));
        QTRY_VERIFY(shell.item(page.footer) && shell.item(page.footer)->isVisible());
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        QVERIFY(shell.waitAtRest(page.footer));
        QCOMPARE(shell.player.requestCount(page.path), failed);
        QVERIFY(!shell.shot("qq_list_more_failed_" + suffix).isEmpty());
        {
            // The footer says why in the kit's words over its Retry, as every service's list does.
            const QString cut = StreamingMoreFooterCheck::fault(shell.window, footerOf(page), moreFailureOf(controller, page), locale);
            QVERIFY2(cut.isEmpty(), qPrintable(cut));
        }
        s.qq.failingSearchPages = {};
        QVERIFY(shell.pressAtRest(page.footer));
        QTRY_COMPARE_WITH_TIMEOUT(rows(), page.whole, 10'000);
        QCOMPARE(shell.player.requestCount(page.path), failed + 1);
        QCOMPARE(shell.player.requests(page.path).last().queryValue(page.paging), page.second);

        // A hit's play pending until one word at 30 s; the player's report marks its hit, not its namesake's.
        const QString notStarted = StreamingFailureText::catalogueText(u"streamingPlayNotStarted"_qs, localeName);
        QSignalSpy said(controller, SIGNAL(toast(QString)));
        pendsThenMarks(s, page, said, notStarted, 1, 2, {0, 1, 3});
        if (QTest::currentTestFailed()) return;

        // Signed out on the player: a hit's tap asks to sign in and sends no play.
        s.qq.login = FakePlayerQqMusic::Login::signedOut;
        QVERIFY(pressRow(shell, page, 0));
        const QString signIn = StreamingFailureText::message(Failure{OutcomeKind::NotSignedIn, {}}, localeName);
        QTRY_COMPARE_WITH_TIMEOUT(said.count(), 2, 10'000);
        QCOMPARE(said.last().value(0).toString(), signIn);
        QCOMPARE(plays(shell), 2);
    }
};

QTEST_MAIN(TestScreenQqMusicListPagesOwn)
#include "tst_screen_qq_music_list_pages_own.moc"
