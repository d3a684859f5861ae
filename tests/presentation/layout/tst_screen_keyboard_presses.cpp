/*
 * Drives the app by key presses and checks the outcome a click would have: a page opened, a tab or
 * list shown in place, or a list scrolled. One stage, started before the first case, serves them
 * all, so each case must hand it back with Home uncovered. A case opens its page from Home if it
 * needs one, waits until the window is at rest, tabs to the control, sends the key and then polls
 * for the effect. The pages it opened are kept in members rather than locals, because a failed
 * check returns from the case at once and only the cleanup step can still close them.
 */
#include "keyboard_reach.h"
#include "layout_route_sweep.h"
#include "page_route.h"
#include "screen_capture.h"
#include <QQmlContext>
#include <memory>

// From the keyboard alone: Tab from where the page opens until the control
// holds the focus, then Space or Enter, and the page a click opens is opened.
class TestScreenKeyboardPresses : public QObject {
    Q_OBJECT

    std::unique_ptr<LayoutRouteSweep::Stage> m_stage;
    // The page a case opened first, closed again after it whatever its outcome.
    LayoutRouteSweep::Stage::OpenPage m_open;
    // The page that the key press opened on top. It reads null by itself once that page is
    // destroyed, so cleanup does not close it a second time.
    QPointer<QQuickItem> m_opened;

    // The shown page built from `route`'s file that is its navigator's current one, or null.
    static QQuickItem* currentPage(QQuickItem* from, const QUrl& url) {
        // A hidden item ends the search of its whole subtree, so a page kept hidden under another
        // is not mistaken for the opened one.
        if (!from || !from->isVisible()) return nullptr;
        // Items written in the page's own file share its base URL. The search looks at a parent
        // before its children, so the outermost match is returned, and the route check drops a
        // page built from the same file that is not the current one.
        if (const QQmlContext* context = qmlContext(from); context && context->baseUrl() == url && PageRoute::isCurrent(from))
            return from;
        for (QQuickItem* child : from->childItems())
            if (QQuickItem* page = currentPage(child, url)) return page;
        return nullptr;
    }

    // The control named `name` as Tab meets it: a row's loader stands for the card it loaded.
    static QQuickItem* controlNamed(QQuickItem* from, const QString& name) {
        QQuickItem* item = QuickItems::findVisible(from, name);
        // A loader that has not loaded yet holds no item, so this gives null and a caller that
        // polls keeps waiting. Returning the loader itself would hand the Tab walk an item that is
        // not the control.
        if (item && item->inherits("QQuickLoader")) return item->property("item").value<QQuickItem*>();
        return item;
    }

    // Closes the route that holds `page` and waits for it to be gone. False means that no route or
    // navigator was found, or that the route still existed or the navigator was still locked after
    // ten seconds.
    static bool closeRoute(LayoutRouteSweep::Stage& stage, QQuickItem* page) {
        QQuickItem* route = PageRoute::of(page);
        QQuickItem* navigator = AppNavigator::nearestNavigator(page);
        if (!route || !navigator) return false;
        AppNavigator& nav = stage.screen.app().appNavigator();
        // The wait below needs a guarded pointer: the route is destroyed while it runs, and a
        // plain pointer could not tell that.
        const QPointer<QQuickItem> closing(route);
        (void)nav.dismissRouteExactly(navigator, route);
        // Closed once it has slid away: the page below is shown whole again.
        return QTest::qWaitFor([&] { return closing.isNull() && !nav.isTransitionLocked(navigator); }, 10'000);
    }

private slots:
    // The window has to be active before any case runs, since an item holds active focus only in
    // an active window and the cases rely on Tab moving that focus.
    void initTestCase() {
        m_stage = std::make_unique<LayoutRouteSweep::Stage>();
        QVERIFY(m_stage->start(QStringLiteral("en"), QSize(1440, 900)));
        m_stage->window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_stage->window));
    }
    // Runs after each data row, passed or failed. The page the key opened lies over the one the
    // case pushed, so it is closed first. After a row that closed its own pages there should be
    // nothing left to do.
    void cleanup() {
        if (m_opened) (void)closeRoute(*m_stage, m_opened);
        if (m_open.pushed) (void)m_stage->closePage(m_open);
    }
    void cleanupTestCase() { m_stage.reset(); }

    // Each row fills either `opens` or `shows` and leaves the other empty, and that decides which
    // branch the case takes. For "Library All, Albums count, Space" the library opens on tab 0,
    // Space is sent to library-stat-albums, and the case passes this step once albums-row-0 is
    // visible, with no page expected.
    void tabThenKeyOpensWhatAClickOpens_data() {
        QTest::addColumn<QString>("from");       // a route pushed from Home first, or empty for Home itself
        QTest::addColumn<int>("libraryTab");     // the library's tab it opens on, or -1
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("opens");      // the page it opens, or empty when it acts in place
        QTest::addColumn<QString>("shows");      // what it shows in place, when it opens no page
        QTest::newRow("Home Favorites tile, Space") << QString() << -1 << "home-feature-favorite" << int(Qt::Key_Space)
                                                    << "UnifiedFavoritesScreen" << "";
        QTest::newRow("Home Playlists tile, Enter") << QString() << -1 << "home-feature-playlist" << int(Qt::Key_Return)
                                                    << "MyPlaylistScreen" << "";
        QTest::newRow("Home Files tile, Space") << QString() << -1 << "home-feature-files" << int(Qt::Key_Space)
                                                << "FileStorageListScreen" << "";
        QTest::newRow("Home library card, Enter") << QString() << -1 << "home_music_library_open" << int(Qt::Key_Return)
                                                  << "MusicManagementPage" << "";
        QTest::newRow("Library Albums row, Enter") << "MusicManagementPage" << 2 << "albums-row-0" << int(Qt::Key_Return)
                                                   << "AlbumSongsScreen" << "";
        QTest::newRow("Library Artists row, Space") << "MusicManagementPage" << 3 << "artists-row-0" << int(Qt::Key_Space)
                                                    << "ArtistDetailScreen" << "";
        QTest::newRow("Library All, Recently added songs, Space") << "MusicManagementPage" << 0 << "library-section-recent-songs"
                                                                  << int(Qt::Key_Space) << "RecentlyAddedSongsScreen" << "";
        QTest::newRow("Library All, Recently added albums, Enter") << "MusicManagementPage" << 0 << "library-section-recent-albums"
                                                                   << int(Qt::Key_Return) << "RecentlyAddedAlbumsScreen" << "";
        QTest::newRow("Library All, Albums count, Space") << "MusicManagementPage" << 0 << "library-stat-albums"
                                                          << int(Qt::Key_Space) << "" << "albums-row-0";
        QTest::newRow("Discover Cloud storage tab, Space") << "DiscoverScreen" << -1 << "discoverTab2" << int(Qt::Key_Space)
                                                           << "" << "discoverList2";
        QTest::newRow("Favourites songs title, Enter") << "UnifiedFavoritesScreen" << -1 << "favorites-section-header-local_songs"
                                                       << int(Qt::Key_Return) << "UnifiedFavoritesListPage" << "";
        QTest::newRow("Favourites Recent tab, Space") << "UnifiedFavoritesScreen" << -1 << "favorites-tab-recent"
                                                      << int(Qt::Key_Space) << "" << "favorites-recent-list";
        QTest::newRow("My Playlists row, Space") << "MyPlaylistScreen" << -1 << "my-playlist-row-0" << int(Qt::Key_Space)
                                                 << "PlaylistSongsScreen" << "";
        QTest::newRow("Kugou singer, Hot songs header, Enter") << "KugouSingerDetailPage" << -1 << "kugou-singer-songs-header"
                                                               << int(Qt::Key_Return) << "KugouSingerSongsPage" << "";
        QTest::newRow("Kugou singer, album card, Space") << "KugouSingerDetailPage" << -1 << "kugou-singer-album-0"
                                                         << int(Qt::Key_Space) << "KugouAlbumDetailPage" << "";
        QTest::newRow("Kugou category, albums header, Space") << "KugouCategoryDetailPage" << -1 << "kugou-category-albums-header"
                                                              << int(Qt::Key_Space) << "KugouCategoryAlbumsPage" << "";
    }
    // Walks from Home or from a page pushed over it. The stages are strictly ordered: control
    // present, window at rest, control focused by Tab, key sent, effect seen, pages closed from
    // the top down.
    void tabThenKeyOpensWhatAClickOpens() {
        QFETCH(QString, from);
        QFETCH(int, libraryTab);
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(QString, opens);
        QFETCH(QString, shows);
        LayoutRouteSweep::Stage& stage = *m_stage;
        QVERIFY(stage.waitFor(QStringLiteral("home-screen")));
        QQuickItem* home = stage.item(QStringLiteral("home-screen"));
        // Both members are cleared before anything can fail, so cleanup cannot act on what an
        // earlier row left in them.
        m_open = {};
        m_opened = nullptr;
        LayoutRouteSweep::Stage::OpenPage& open = m_open;
        QQuickItem* walked = home;
        if (!from.isEmpty()) {
            QVariantMap extra;
            // With -1 the map stays empty and the page opens on whichever tab it picks itself.
            if (libraryTab >= 0) extra.insert(QStringLiteral("initialTabIndex"), libraryTab);
            const QString refused = stage.openPage(from, home, open, extra);
            QVERIFY2(refused.isEmpty(), qPrintable(refused));
            walked = open.page;
        }
        QVERIFY(QTest::qWaitFor([&] { return controlNamed(walked, control) != nullptr; }, 20'000));
        QVERIFY(QuickItems::waitAtRest(stage.window));
        // Looked up again after the rest, because a list or loader may have replaced the item the
        // wait found.
        QQuickItem* target = controlNamed(walked, control);
        QVERIFY(target);
        QVERIFY2(KeyboardReach::tabTo(stage.window, target, 160), qPrintable(control + QStringLiteral(" is never a Tab stop")));
        // Qt Quick Controls sets visualFocus only when focus came from the keyboard, so this also
        // tells that the control knows to draw its focus ring. Plain activeFocus would not show
        // that.
        QCOMPARE(target->property("visualFocus").toBool(), true);
        QVERIFY(!ScreenCapture::save(stage.window, QStringLiteral("keyboard_ring_") + control, 0).isEmpty());

        const QUrl page = opens.isEmpty() ? QUrl() : AppNavigator::pageUrlFor(opens);
        // Taken before the key is sent, from the page being walked: this is the navigator whose
        // transition is waited for once the new page appears.
        QQuickItem* stack = AppNavigator::nearestNavigator(walked);
        QVERIFY(stack);
        QTest::keyClick(stage.window, Qt::Key(key));
        if (opens.isEmpty()) {
            // It acts in place: the count shows the library's albums, a tab its own list.
            QVERIFY2(QTest::qWaitFor([&] { return QuickItems::findVisible(walked, shows) != nullptr; }, 10'000),
                     qPrintable(shows + QStringLiteral(" never shows")));
        } else {
            // The search starts at the window's content item, since a pushed page is not a child
            // of the page walked. Assigning the member inside the wait means cleanup can close the
            // page even if a later check fails.
            QVERIFY2(QTest::qWaitFor([&] { return (m_opened = currentPage(stage.window->contentItem(), page)) != nullptr; }, 10'000),
                     qPrintable(opens + QStringLiteral(" never opens")));
            // The page is found while it may still be sliding in. Closing waits until the
            // navigator is unlocked, so that the dismissal does not meet a running transition.
            QVERIFY(QTest::qWaitFor([&] { return !stage.screen.app().appNavigator().isTransitionLocked(stack); }, 10'000));
            QVERIFY(closeRoute(stage, m_opened));
        }
        // Rows that start on Home pushed nothing, so there is no page to close here.
        if (open.pushed) QCOMPARE(stage.closePage(open), QString());
    }

    // A tab drawn as its label alone: Tab reaches it, and Space or Enter shows
    // its list as a click does.
    void tabThenKeyShowsTheTab_data() {
        // In these rows `shown` names the same item as `control`: the tab reports its own state
        // through `checked` or `selected`.
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("shown");  // the item that tells which tab is shown
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("Kugou playlists, saved tab, Space") << "KugouMinePlaylistsPage" << "kugou-mine-playlists-tab-favorite"
                                                           << int(Qt::Key_Space) << "kugou-mine-playlists-tab-favorite"
                                                           << QByteArray("checked") << QVariant(true);
        QTest::newRow("QQ purchases, second tab, Enter") << "QqMusicPurchasedPage" << "qq-library-tab-1" << int(Qt::Key_Return)
                                                         << "qq-library-tab-1" << QByteArray("selected") << QVariant(true);
        QTest::newRow("QQ collected, third tab, Space") << "QqMusicCollectedPage" << "qq-library-tab-2" << int(Qt::Key_Space)
                                                        << "qq-library-tab-2" << QByteArray("selected") << QVariant(true);
    }
    void tabThenKeyShowsTheTab() {
        QFETCH(QString, route);
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(QString, shown);
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);
        LayoutRouteSweep::Stage& stage = *m_stage;
        m_open = {};
        m_opened = nullptr;
        QVERIFY(stage.waitFor(QStringLiteral("home-screen")));
        QQuickItem* home = stage.item(QStringLiteral("home-screen"));
        const QString refused = stage.openPage(route, home, m_open, {});
        QVERIFY2(refused.isEmpty(), qPrintable(refused));
        QVERIFY(QTest::qWaitFor([&] { return QuickItems::findVisible(m_open.page, control) != nullptr; }, 20'000));
        QVERIFY(QuickItems::waitAtRest(stage.window));
        QQuickItem* tab = QuickItems::findVisible(m_open.page, control);
        // A tab drawn as an item takes the press on the button that fills it.
        QQuickItem* stop = tab;
        // Only direct children are looked at, and if several are buttons the last one is taken.
        // The state is still read from the item `shown` names, not from this button.
        if (!tab->inherits("QQuickAbstractButton"))
            for (QQuickItem* child : tab->childItems())
                if (child->inherits("QQuickAbstractButton")) stop = child;
        QQuickItem* tells = QuickItems::findVisible(m_open.page, shown);
        QVERIFY(tells);
        // The tab must not be chosen yet, or the comparison after the key would pass without the
        // key doing anything. A misspelt property passes here, as an invalid value differs from
        // true, but fails that later comparison.
        QVERIFY(tells->property(property.constData()) != value);
        QVERIFY2(KeyboardReach::tabTo(stage.window, stop, 160), qPrintable(control + QStringLiteral(" is never a Tab stop")));
        QCOMPARE(stop->property("visualFocus").toBool(), true);
        QVERIFY(QuickItems::waitForFrame(stage.window));
        QVERIFY(!stage.shot(QStringLiteral("keys_tab_") + control).isEmpty());
        QTest::keyClick(stage.window, Qt::Key(key));
        QTRY_COMPARE(tells->property(property.constData()), value);
        // Closed within the case so that a page that will not close fails it. The member is then
        // emptied, which leaves cleanup nothing to close.
        QCOMPARE(stage.closePage(m_open), QString());
        m_open = {};
    }

    // The songs' fast-scroll strip, which a pointer drags: Tab reaches it, End
    // shows the library's end, Up a tenth back, Home its start.
    void theSongsFastScrollMovesByKeys() {
        LayoutRouteSweep::Stage& stage = *m_stage;
        m_open = {};
        m_opened = nullptr;
        QVERIFY(stage.waitFor(QStringLiteral("home-screen")));
        QQuickItem* home = stage.item(QStringLiteral("home-screen"));
        const QString refused = stage.openPage(QStringLiteral("MusicManagementPage"), home, m_open, {{"initialTabIndex", 1}});
        QVERIFY2(refused.isEmpty(), qPrintable(refused));
        QQuickItem* list = nullptr;
        QQuickItem* strip = nullptr;
        // Both items are fetched anew on each round, and the list must have rows, since an empty
        // one could not scroll and the End key would show nothing.
        QVERIFY(QTest::qWaitFor([&] {
            list = QuickItems::findVisible(m_open.page, QStringLiteral("songs-list"));
            strip = QuickItems::findVisible(m_open.page, QStringLiteral("songs-fast-scroll"));
            return list && strip && list->property("count").toInt() > 0;
        }, 20'000));
        QVERIFY(QuickItems::waitAtRest(stage.window));
        // A list view may move its origin as it creates rows, so contentY alone is no steady
        // measure. With originY at -40, a contentY of -40 gives 0 and one of 960 gives 1000.
        const auto shownY = [&] { return list->property("contentY").toDouble() - list->property("originY").toDouble(); };
        const double top = shownY();
        QVERIFY2(KeyboardReach::tabTo(stage.window, strip, 160), "the fast-scroll strip is never a Tab stop");
        QTest::keyClick(stage.window, Qt::Key_End);
        // End has to move the list by more than its own height. A list 600 high that starts at 0
        // must pass 600, so the library needs more than two views' worth of rows for this to hold.
        QTRY_VERIFY(shownY() > top + list->height());
        const double end = shownY();
        QTest::keyClick(stage.window, Qt::Key_Up);
        // Strictly between the two: Up must move the list back, yet not all the way to the start.
        QTRY_VERIFY(shownY() < end && shownY() > top);
        QTest::keyClick(stage.window, Qt::Key_Home);
        QTRY_COMPARE(shownY(), top);
        // The strip still holds the focus after End, Up and Home, which is why the keys could
        // follow one another without tabbing again. The library page is left for cleanup to close.
        QVERIFY(strip->hasActiveFocus());
    }
};

QTEST_MAIN(TestScreenKeyboardPresses)
#include "tst_screen_keyboard_presses.moc"
