#include "netease_music_home_stage.h"
#include "page_route.h"
#include "features/netease_music/presentation/netease_search_page_controller.h"
#include "presentation/widgets/streaming/streaming_load_state.h"

using namespace netease_home_screen;

class TestScreenNetEaseMusicHomeSearch : public QObject {
    Q_OBJECT
private slots:
    // The search page from the entry's search button: blanks send nothing, a
    // submit asks four kinds of five, the recent list keeps twelve, tabs page
    // on by twenty, a failed page retries, a song goes to the player, an
    // album row opens its page, back drops a late answer.
    void searchPageSearchesAndPlays_data() { QmlScreenStage::addWindowSizes(); }
    void searchPageSearchesAndPlays() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        HomeStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        FakeSearchRoutes routes;
        routes.playStatus = u"error"_qs;
        routes.playErrorCode = u"unsupported"_qs;
        routes.install(s.player);
        s.openApi.songs = FakeNetEaseCatalogue::songs(u"Blue song "_qs, 25);
        s.openApi.serveData(kSearchArtists, [](const QJsonObject& biz) { return homeSearchPage(u"Singer"_qs, 19, biz); });
        s.openApi.serveData(kSearchAlbums, [](const QJsonObject& biz) { return homeSearchPage(u"Record"_qs, 6, biz); });
        s.openApi.serveData(kSearchPlaylists, [](const QJsonObject& biz) { return homeSearchPage(u"Mix"_qs, 6, biz); });
        QStringList older;
        for (int i = 1; i <= 12; ++i) older << u"word %1"_qs.arg(i);
        QVERIFY(NeteaseMusicSearchHistory(s.screen.app().preferenceStore()).save(older));
        QVERIFY(s.resizeTo(size));
        QVERIFY(s.openPage());
        QTRY_VERIFY_WITH_TIMEOUT(s.showsView(u"tabs"_qs), 15'000);
        QVERIFY(s.openAtRest(u"netease-search"_qs, u"netease-search-page"_qs));
        QCOMPARE(s.topRouteName(), u"NetEaseSearchPage"_qs);
        QTRY_VERIFY(s.item(u"netease-search-recent-11"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(s.item(u"netease-search-hot-1"_qs), 10'000);
        QVERIFY(!s.shot(u"netease_search_start_"_qs + suffix).isEmpty());
        QObject* controller = qvariant_cast<QObject*>(s.item(u"netease-search-page"_qs)->property("controller"));
        auto* search = qobject_cast<NetEaseSearchPageController*>(controller);
        QVERIFY(search);

        // Blanks: the field ends with its search icon, not the clear one; neither the icon nor the
        // search text asks anything, and the start view stays.
        QVERIFY(s.typeText(u"netease-search-field"_qs, u"  "_qs));
        QVERIFY(!s.itemProperty(u"netease-search-clear"_qs, "visible").toBool());
        QVERIFY(s.waitClick(u"netease-search-icon"_qs));
        QVERIFY(s.waitClick(u"netease-search-submit"_qs));
        QVERIFY(!controller->property("resultsShown").toBool());
        QCOMPARE(s.openApi.requestCount(kSearchSongs), 0);

        QVERIFY(s.click(u"netease-search-field"_qs));
        QTest::keyClick(s.window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(s.window, Qt::Key_Backspace);
        QVERIFY(s.typeText(u"netease-search-field"_qs, u" Blue "_qs));
        QVERIFY(s.waitClick(u"netease-search-submit"_qs));
        // Four sections of a header and five rows each.
        QTRY_COMPARE_WITH_TIMEOUT(search->shownRows()->rowCount(), 24, 15'000);
        for (const QString& path : {kSearchSongs, kSearchArtists, kSearchAlbums, kSearchPlaylists}) {
            QCOMPARE(s.openApi.bizContents(path).size(), 1);
            QCOMPARE(s.openApi.bizContents(path).first().value(u"limit"_qs).toInt(), 5);
        }
        QCOMPARE(s.text(u"netease-search-field"_qs), u"Blue"_qs);
        const QStringList recent = NeteaseMusicSearchHistory(s.screen.app().preferenceStore()).get();
        QCOMPARE(recent.size(), 12);
        QCOMPARE(recent.first(), u"Blue"_qs);
        QVERIFY(!recent.contains(u"word 12"_qs));
        QVERIFY(!s.shot(u"netease_search_results_"_qs + suffix).isEmpty());

        // The first album row of "all" (after the songs' and the singers' sections) opens the album page.
        QQuickItem* list = s.item(u"netease-search-list"_qs);
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, 13), Q_ARG(int, 1));
        QVERIFY(s.waitFor(u"netease-search-row-13"_qs) && s.waitAtRest(u"netease-search-row-13"_qs));
        QVERIFY(s.waitClick(u"netease-search-row-13"_qs));
        // A loaded machine can take seconds to build the album page.
        QTRY_VERIFY_WITH_TIMEOUT(s.topRouteName() == u"NetEaseAlbumDetailPage"_qs,
                                 20'000);
        QVERIFY(s.leaveAtRest(u"netease-detail-back"_qs, u"netease-album-page"_qs));
        QTRY_VERIFY(s.settled(u"netease-search-page"_qs));
        const qreal allY = list->property("contentY").toReal();
        QVERIFY2(allY > 0, qPrintable(QString::number(allY)));

        // 19 singers: one page only.
        QVERIFY(s.waitClick(u"netease-search-tab-2"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(search->shownRows()->rowCount(), 19, 10'000);
        QCOMPARE(s.openApi.bizContents(kSearchArtists).last().value(u"limit"_qs).toInt(), 20);
        QVERIFY(!controller->property("canLoadMore").toBool());

        // Each tab keeps its own place: the singers scrolled to their end, the all tab and back.
        const auto shownList = [&] { return s.item(u"netease-search-list"_qs); };
        QTRY_VERIFY(shownList() && shownList() != list && s.item(u"netease-search-row-0"_qs));
        QMetaObject::invokeMethod(shownList(), "positionViewAtEnd");
        QVERIFY(QuickItems::waitAtRest(s.window));
        const qreal singersY = shownList()->property("contentY").toReal();
        QVERIFY2(singersY > 0, qPrintable(QString::number(singersY)));
        QVERIFY(s.waitClick(u"netease-search-tab-0"_qs));
        QTRY_COMPARE(search->currentTab(), int(NetEaseSearchPageRules::All));
        QVERIFY(QuickItems::waitAtRest(s.window));
        QCOMPARE(shownList()->property("contentY").toReal(), allY);
        QVERIFY(s.item(u"netease-search-row-13"_qs));
        QVERIFY(!s.shot(u"netease_search_all_kept_"_qs + suffix).isEmpty());
        QVERIFY(s.waitClick(u"netease-search-tab-2"_qs));
        QTRY_COMPARE(search->currentTab(), 2);
        QVERIFY(QuickItems::waitAtRest(s.window));
        QCOMPARE(shownList()->property("contentY").toReal(), singersY);

        // 20 songs: the end of the list asks the next page; a failed one is retried at the same offset.
        QVERIFY(s.waitClick(u"netease-search-tab-1"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(controller->property("canLoadMore").toBool(), 10'000);
        list = shownList();
        s.openApi.queueReply("GET", kSearchSongs, FakeReply::withStatus(500, R"({"code":500})"));
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        QTRY_VERIFY_WITH_TIMEOUT(s.item(u"netease-search-more-retry"_qs) && s.item(u"netease-search-more-retry"_qs)->isVisible(), 10'000);
        QCOMPARE(s.openApi.bizContents(kSearchSongs).last().value(u"offset"_qs).toInt(), 20);
        QVERIFY(!s.shot(u"netease_search_retry_"_qs + suffix).isEmpty());
        QVERIFY(s.waitClick(u"netease-search-more-retry"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(search->rowsOf(NetEaseSearchPageRules::Song)->rowCount(), 25, 10'000);
        QCOMPARE(s.openApi.bizContents(kSearchSongs).last().value(u"offset"_qs).toInt(), 20);
        QVERIFY(!controller->property("canLoadMore").toBool());

        // A song the player cannot keep its queue for goes over as one NetEase song.
        QMetaObject::invokeMethod(list, "positionViewAtBeginning");
        QVERIFY(s.waitClick(u"netease-search-row-0"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(FakeSearchRoutes::plays(s.player).size(), 1, 10'000);
        QCOMPARE(FakeSearchRoutes::plays(s.player).first().value(u"source"_qs).toString(), u"netease"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount(kHomeSingle), 1, 10'000);

        // Back while a search loads: the start view, and its late answer is neither shown nor kept.
        s.openApi.queueReply("GET", kSearchSongs, FakeReply::hang());
        QVERIFY(s.waitClick(u"netease-search-clear"_qs));
        QVERIFY(s.typeText(u"netease-search-field"_qs, u"late"_qs));
        QVERIFY(s.waitClick(u"netease-search-submit"_qs));
        QTRY_COMPARE(s.openApi.heldCount(), 1);
        QVERIFY(s.waitClick(u"netease-search-back"_qs));
        QTRY_VERIFY(s.itemProperty(u"netease-search-start"_qs, "visible").toBool());
        s.openApi.releaseHeld(FakeReply::json(R"({"code":200,"data":{"records":[{"id":"x1","name":"Late hit"}]}})"));
        QTRY_COMPARE(s.openApi.heldCount(), 0);
        QVERIFY(s.waitClick(u"netease-search-recent-1"_qs));  // "Blue", behind "late"
        QTRY_VERIFY_WITH_TIMEOUT(s.item(u"netease-search-row-1"_qs) && search->list()->state()->loaded(), 10'000);
        for (int tab = 0; tab < NetEaseSearchPageRules::kTabCount; ++tab)
            for (const StreamingRow& row : search->rowsOf(tab)->rows()) QVERIFY(row.title != u"Late hit"_qs);
        // Back from the results shows the start view; back again leaves the page.
        QVERIFY(s.readyForPress(u"netease-search-back"_qs) && s.click(u"netease-search-back"_qs));
        QTRY_VERIFY(!s.item(u"netease-search-page"_qs) || s.item(u"netease-search-start"_qs));
        QVERIFY(s.leaveAtRest(u"netease-search-back"_qs, u"netease-search-page"_qs));
    }

    // The start view and the result tabs in the words the page is made of: the two titles, Clear
    // (only with keywords to clear), the Hot badge on the first three of the chart, the field's
    // hint, the five tabs and the all tab's four section headers; Clear pressed empties the recent list.
    void searchPageSpeaksItsOwnWords_data() { QmlScreenStage::addDesktopSizes(); }
    void searchPageSpeaksItsOwnWords() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        HomeStage s;
        s.catalogue.hotKeywords = QJsonArray{u"night drive"_qs, u"blue hour"_qs, u"city lights"_qs, u"rain"_qs, u"old songs"_qs};
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        s.openApi.songs = FakeNetEaseCatalogue::songs(u"Blue song "_qs, 3);
        s.openApi.serveData(kSearchArtists, [](const QJsonObject& biz) { return homeSearchPage(u"Singer"_qs, 0, biz); });
        s.openApi.serveData(kSearchAlbums, [](const QJsonObject& biz) { return homeSearchPage(u"Record"_qs, 2, biz); });
        s.openApi.serveData(kSearchPlaylists, [](const QJsonObject& biz) { return homeSearchPage(u"Mix"_qs, 0, biz); });
        QVERIFY(NeteaseMusicSearchHistory(s.screen.app().preferenceStore()).save({u"blue"_qs, u"jazz"_qs}));
        const S en = homeTexts("en");
        QVERIFY(s.resizeTo(size));
        QVERIFY(s.openPage());
        QTRY_VERIFY_WITH_TIMEOUT(s.showsView(u"tabs"_qs), 15'000);
        QVERIFY(s.openAtRest(u"netease-search"_qs, u"netease-search-page"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(s.item(u"netease-search-hot-4"_qs), 10'000);
        QCOMPARE(s.text(u"netease-search-recent-title"_qs), u"Recent Searches"_qs);
        QCOMPARE(s.text(u"netease-search-hot-title"_qs), u"Hot Search Chart"_qs);
        QCOMPARE(s.text(u"netease-search-clear-history"_qs), u"Clear"_qs);
        QVERIFY(s.itemProperty(u"netease-search-clear-history"_qs, "visible").toBool());
        QCOMPARE(s.item(u"netease-search-field"_qs)->property("placeholderText").toString(), u"Artists, songs, lyrics and more"_qs);
        for (int rank = 0; rank < 5; ++rank) {
            QQuickItem* badge = QuickItems::findAny(s.item(u"netease-search-hot-"_qs + QString::number(rank)), u"netease-search-hot-badge"_qs);
            QVERIFY(badge);
            QCOMPARE(badge->isVisible(), rank < 3);
        }
        QQuickItem* badge = QuickItems::findAny(s.item(u"netease-search-hot-0"_qs), u"netease-search-hot-badge"_qs);
        QCOMPARE(QuickItems::visibleTexts(badge, QRegularExpression(u".+"_qs)), QStringList{u"Hot"_qs});
        QVERIFY(!s.shot(u"netease_search_start_view_"_qs + suffix).isEmpty());

        // The result tabs and the all tab's sections, the empty ones as their header alone.
        QVERIFY(s.waitClick(u"netease-search-recent-0"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(s.item(u"netease-search-section-4"_qs), 15'000);
        QStringList tabs;
        for (int i = 0; i < 5; ++i) tabs << s.item(u"netease-search-tab-"_qs + QString::number(i))->property("text").toString();
        QCOMPARE(tabs, (QStringList{u"All"_qs, u"Songs"_qs, u"Artists"_qs, u"Albums"_qs, u"Playlists"_qs}));
        QCOMPARE(tabs.mid(1), (QStringList{en.neteaseSearchTabSongs(), en.neteaseSearchTabArtists(),
                                           en.neteaseSearchTabAlbums(), en.neteaseSearchTabPlaylists()}));
        for (int tab = 1; tab <= 4; ++tab) QVERIFY(s.item(u"netease-search-section-"_qs + QString::number(tab)));
        QVERIFY(!s.shot(u"netease_search_sections_"_qs + suffix).isEmpty());
        // A section's "View More" shows its tab.
        QVERIFY(s.click(u"netease-search-view-more"_qs, s.item(u"netease-search-section-3"_qs)));
        QTRY_COMPARE(s.item(u"netease-search-page"_qs)->property("controller").value<QObject*>()->property("currentTab").toInt(), 3);

        // Back on the start view, Clear empties the recent list and goes; the titles stay.
        QVERIFY(s.waitClick(u"netease-search-back"_qs));
        QTRY_VERIFY(s.itemProperty(u"netease-search-start"_qs, "visible").toBool());
        QVERIFY(s.waitClick(u"netease-search-clear-history"_qs));
        QTRY_VERIFY(!s.item(u"netease-search-recent-0"_qs));
        QVERIFY(!s.itemProperty(u"netease-search-clear-history"_qs, "visible").toBool());
        QCOMPARE(s.text(u"netease-search-recent-title"_qs), u"Recent Searches"_qs);
        QVERIFY(NeteaseMusicSearchHistory(s.screen.app().preferenceStore()).get().isEmpty());
    }

    // The field has the keys from the moment the page is current, while it still slides in:
    // the first keystrokes are the keyword and Enter searches it.
    void theFieldTakesTheFirstKeystrokes() {
        HomeStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.openPage());
        QTRY_VERIFY_WITH_TIMEOUT(s.showsView(u"tabs"_qs), 15'000);
        QVERIFY(s.readyForPress(u"netease-search"_qs) && s.click(u"netease-search"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(PageRoute::isCurrent(s.item(u"netease-search-page"_qs)), 10'000);
        for (const char key : {'b', 'l', 'u', 'e'}) QTest::keyClick(s.window, key);
        QTest::keyClick(s.window, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(s.openApi.bizContents(kSearchSongs).size(), 1, 15'000);
        QCOMPARE(s.openApi.bizContents(kSearchSongs).first().value(u"keyword"_qs).toString(), u"blue"_qs);
        QCOMPARE(s.text(u"netease-search-field"_qs), u"blue"_qs);
    }

    // The search page as the favourites hub opens it, with the player signed out of
    // NetEase: the catalogue answers, a song says to sign in on the player and sends
    // nothing; signed in it plays; the player's own "login required" says the same.
    void songAsksForThePlayersLogin_data() { QmlScreenStage::addDesktopSizes(); }
    void songAsksForThePlayersLogin() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        HomeStage s;
        s.netease.loginReply = QByteArrayLiteral(R"({"code":200,"data":{"isLogin":false}})");
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        FakeSearchRoutes routes;
        routes.playStatus = u"error"_qs;
        routes.playErrorCode = u"unsupported"_qs;
        routes.install(s.player);
        s.openApi.songs = FakeNetEaseCatalogue::songs(u"Blue song "_qs, 3);
        for (const QString& path : {kSearchArtists, kSearchAlbums, kSearchPlaylists})
            s.openApi.serveData(path, [](const QJsonObject& biz) { return homeSearchPage(u"Other"_qs, 0, biz); });
        const QString signIn = homeTexts("en").neteaseAuthorizeOnDevice();
        QVERIFY(s.resizeTo(size));
        QVERIFY(s.waitFor(u"home-screen"_qs));
        QVERIFY(QTest::qWaitFor([&] { return s.screen.app().appNavigator().push(s.item(u"home-screen"_qs), u"NetEaseSearchPage"_qs); },
                                10'000));
        QTRY_VERIFY_WITH_TIMEOUT(s.settled(u"netease-search-page"_qs), 10'000);
        QVERIFY(s.typeText(u"netease-search-field"_qs, u"Blue"_qs));
        QVERIFY(s.waitClick(u"netease-search-submit"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(s.item(u"netease-search-row-1"_qs), 15'000);
        const int logins = s.player.requestCount(kHomeLogin);
        QVERIFY(s.waitClick(u"netease-search-row-1"_qs));
        QTRY_VERIFY(s.toastShows(signIn));
        QVERIFY(!s.shot(u"netease_search_sign_in_"_qs + suffix).isEmpty());
        QCOMPARE(s.player.requestCount(kHomeLogin), logins + 1);  // asked again at the tap
        QCOMPARE(FakeSearchRoutes::plays(s.player).size(), 0);
        QCOMPARE(s.player.requestCount(kHomeSingle), 0);

        // Signed in on the player meanwhile: the next tap plays.
        s.netease.loginReply.reset();
        QVERIFY(s.waitClick(u"netease-search-row-1"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount(kHomeSingle), 1, 10'000);
        QTRY_VERIFY(s.toastShows(homeTexts("en").neteasePlayCommandSent()));

        // Signed out again behind the app's back: the player's refusal names the sign-in, not its reason word.
        s.netease.singleReply = FakeReply::withStatus(401, R"({"code":401,"message":"netease_login_required"})");
        QTRY_VERIFY_WITH_TIMEOUT(!s.toastShows(signIn), 10'000);  // the first one has gone
        QVERIFY(s.waitClick(u"netease-search-row-2"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount(kHomeSingle), 2, 10'000);
        QTRY_VERIFY(s.toastShows(signIn));
        QVERIFY(!s.screen.app().toasts().messages().contains(u"netease_login_required"_qs));
    }
};

QTEST_MAIN(TestScreenNetEaseMusicHomeSearch)
#include "tst_screen_netease_music_home_search.moc"
