#include "connected_shell_stage.h"
#include "fake_favorites_routes.h"
#include "fake_player.h"
#include "fake_playlist_routes.h"
#include "my_app.h"
#include "qml_screen_stage.h"
#include "quick_items.h"
#include <QQuickItem>
#include <QTest>

// A favourites section's whole list, opened from its header in My Favorites,
// over the real root and a loopback fake player: songs page as the list nears
// its end, a tap plays, the more button's choice reaches the player; albums
// as a grid; the empty and failed states; and the hub's search button.
class TestScreenUnifiedFavoritesList : public QObject {
    Q_OBJECT

    struct Stage : ConnectedShellStage {
        FakeFavoritesRoutes favorites;
        FakePlaylistRoutes playlists;

        ~Stage() { player.stop(); }
        bool start() {
            if (!serveHandshake("SN-FL")) return false;
            playlists.install(player);
            favorites.install(player);
            favorites.songs = 130;
            favorites.albums = 4;
            favorites.artists = 3;
            return showAndConnect();
        }
        // My Favorites at `size`, on the library's tab, with a clear log.
        bool hub(QSize size) {
            for (const QString page : {"favorites-list", "favorites"}) {
                if (!item(page + "-page") && !item(page + "-screen")) continue;
                if (!leave(page + "-back", item(page + "-page") ? page + "-page" : page + "-screen")) return false;
            }
            if (item("searchScreen") && !QTest::qWaitFor([&] {
                    QTest::keyClick(window, Qt::Key_Escape);
                    return !item("searchScreen") || !item("searchScreen")->isVisible();
                }, 5000))
                return false;
            if (!resizeTo(size)) return false;
            if (!open("home-feature-favorite", "favorites-screen")) return false;
            // The hub's own previews are in before the log is cleared.
            if (!waitFor("favorites-song-local_songs-0")) return false;
            QObject* hub = item("favorites-screen")->property("controller").value<QObject*>();
            if (!QTest::qWaitFor([&] { return !hub->property("refreshing").toBool(); }, 10'000)) return false;
            player.clearLog();
            return true;
        }
        QObject* list() const {
            QQuickItem* page = item("favorites-list-page");
            return page ? page->property("list").value<QObject*>() : nullptr;
        }
        QString title() const { return item("favorites-list-title")->property("text").toString(); }
        int rows() const {
            QObject* l = list();
            return l ? l->property("rows").value<QObject*>()->property("count").toInt() : -1;
        }
        QStringList pagesAsked(const QString& path) const {
            QStringList out;
            for (const RecordedRequest& r : player.requests(path)) out << r.queryValue("page");
            return out;
        }
    };

    std::unique_ptr<Stage> m_stage;

private slots:
    void initTestCase() {
        m_stage = std::make_unique<Stage>();
        QVERIFY2(m_stage->start(), qPrintable(m_stage->screen.errorString()));
    }
    void cleanupTestCase() { m_stage.reset(); }

    // The songs' header opens every favourite song: the next page once the list nears
    // its end, a tap plays the song, the more button's Unfavorite reaches the player.
    void songs_data() { QmlScreenStage::addWindowSizes(); }
    void songs() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage& s = *m_stage;
        QVERIFY(s.hub(size));
        QVERIFY(s.open("favorites-section-header-local_songs", "favorites-list-page"));
        QTRY_COMPARE(s.rows(), 100);
        QTRY_VERIFY(!s.list()->property("refreshing").toBool());
        QCOMPARE(s.pagesAsked("/music/collect_list"), QStringList{"0"});
        QCOMPARE(s.title(), QString("Favorite Songs (100)"));
        QVERIFY(s.waitFor("favorites-list-row-0"));
        QVERIFY(!s.shot("favorites_list_songs_" + suffix).isEmpty());

        // Near the end the next page comes, once.
        QQuickItem* list = s.item("favorites-list-songs");
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        QTRY_COMPARE(s.rows(), 130);
        QCOMPARE(s.pagesAsked("/music/collect_list"), (QStringList{"0", "1"}));
        QTRY_COMPARE(s.title(), QString("Favorite Songs (130)"));

        // A tap plays the song from the library's favourites.
        QMetaObject::invokeMethod(list, "positionViewAtBeginning");
        s.player.clearLog();
        QVERIFY(s.waitAndClick("favorites-list-row-2"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.commands("play_music_all").isEmpty(), 10'000);
        QCOMPARE(s.commands("play_music_all").first().queryValue("music_all_type"), QString("FavoriteSongs"));
        QCOMPARE(s.commands("play_music_all").first().queryValue("music_path"), QString("/music/fav/2.flac"));
        QCOMPARE(s.commands("play_music_all").size(), 1);

        // More, on the row under the floating volume button, which keeps it clear:
        // the song's actions; Unfavorite goes to the player.
        const QRectF button = QuickItems::volumeButtonAtRest(s.window);
        QVERIFY(!button.isEmpty());
        QQuickItem* row = QuickItems::rowAcross(s.window, button, "favorites-list-row-");
        QVERIFY2(row, "no row lies under the volume button");
        QQuickItem* more = QuickItems::findVisible(row, "favorites-song-more");
        QVERIFY(more);
        QTRY_VERIFY2(QuickItems::clearOfAndPressable(s.window, more, button),
                     qPrintable(QuickItems::notClearOf(s.window, more, button)));
        QVERIFY(!s.shot("favorites_list_lane_" + suffix).isEmpty());
        const QString rowName = row->objectName();
        QVERIFY(s.clickIn(rowName, "favorites-song-more"));
        QVERIFY(s.waitFor("song-option-toggle_favorite"));
        QCOMPARE(s.item("song-option-toggle_favorite")->property("text").toString(), QString("Unfavorite"));
        QVERIFY(s.waitAndClick("song-option-toggle_favorite"));
        QTRY_COMPARE_WITH_TIMEOUT(s.commands("collectSong").size(), 1, 10'000);
        QCOMPARE(s.commands("collectSong").first().queryValue("song_collect"), QString("0"));
        QCOMPARE(s.commands("collectSong").first().queryValue("song_path"),
                 "/music/fav/" + rowName.section(u'-', -1) + ".flac");

        // Back in the hub, the section is read again.
        s.player.clearLog();
        QVERIFY(s.leave("favorites-list-back", "favorites-list-page"));
        QTRY_VERIFY(s.player.requestCount("/music/collect_list") >= 1);
    }

    // Albums: a two-column grid titled with the total; a tap opens the album, and
    // the list reads again when it closes.
    void albums_data() { QmlScreenStage::addWindowSizes(); }
    void albums() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage& s = *m_stage;
        QVERIFY(s.hub(size));
        QVERIFY(s.waitFor("favorites-section-header-local_albums"));
        QVERIFY(s.open("favorites-section-header-local_albums", "favorites-list-page"));
        QVERIFY(s.waitFor("favorites-list-cell-3"));
        QTRY_VERIFY(!s.list()->property("refreshing").toBool());
        QCOMPARE(s.title(), QString("Favorite Albums (4)"));
        QCOMPARE(s.player.requests("/music/collect_lbums").last().queryValue("type"), QString("1"));
        QVERIFY(!s.shot("favorites_list_albums_" + suffix).isEmpty());

        s.player.clearLog();
        QVERIFY(s.open("favorites-list-cell-1", "album-songs-page"));
        QVERIFY(s.leave("album-back", "album-songs-page"));
        QTRY_COMPARE(s.player.requestCount("/music/collect_lbums"), 1);
    }

    // An emptied section says so; a failed read with nothing shown offers Retry, which reads again.
    void emptyAndFailed() {
        Stage& s = *m_stage;
        QVERIFY(s.hub(QSize(1180, 820)));
        QVERIFY(s.waitFor("favorites-section-header-local_albums"));
        QVERIFY(s.open("favorites-section-header-local_albums", "favorites-list-page"));
        QVERIFY(s.waitFor("favorites-list-cell-3"));
        QTRY_VERIFY(!s.list()->property("refreshing").toBool());

        // A failed pull keeps what is shown.
        s.favorites.refuseAlbums = true;
        QMetaObject::invokeMethod(s.list(), "refresh");
        QTRY_VERIFY(!s.list()->property("refreshing").toBool());
        QVERIFY(s.item("favorites-list-cell-3"));
        QVERIFY(!s.item("favorites-list-failure"));

        s.favorites.refuseAlbums = false;
        s.favorites.albums = 0;
        QMetaObject::invokeMethod(s.list(), "refresh");
        QVERIFY(s.waitFor("favorites-list-empty"));
        QCOMPARE(s.rows(), 0);
        QVERIFY(s.resizeTo(QSize(420, 860)));
        QVERIFY(!s.shot("favorites_list_empty_420x860").isEmpty());

        s.favorites.refuseAlbums = true;
        QMetaObject::invokeMethod(s.list(), "refresh");
        QVERIFY(s.waitFor("favorites-list-failure"));
        QVERIFY(!s.item("favorites-list-failure-message")->property("text").toString().isEmpty());
        QVERIFY(s.resizeTo(QSize(1180, 820)));
        QVERIFY(!s.shot("favorites_list_failed_1180x820").isEmpty());

        s.favorites.refuseAlbums = false;
        s.favorites.albums = 4;
        s.player.clearLog();
        QVERIFY(s.waitAndClick("favorites-list-retry"));
        QTRY_COMPARE(s.player.requestCount("/music/collect_lbums"), 1);
        QCOMPARE(s.player.requests("/music/collect_lbums").first().queryValue("type"), QString("1"));
        QVERIFY(s.waitFor("favorites-list-cell-3"));
    }

    // The hub's search button opens the Search tab's search for the library.
    void searchButton() {
        Stage& s = *m_stage;
        QVERIFY(s.hub(QSize(1180, 820)));
        QVERIFY(s.waitFor("favorites-search"));
        QVERIFY(s.waitAndClick("favorites-search"));
        QTRY_VERIFY(s.item("searchScreen") && s.item("searchScreen")->isVisible());
    }
};

QTEST_MAIN(TestScreenUnifiedFavoritesList)
#include "tst_screen_unified_favorites_list.moc"
