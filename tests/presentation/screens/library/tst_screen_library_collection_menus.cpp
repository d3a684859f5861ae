#include "library_song_actions_stage.h"
#include <QJsonObject>

// The album and artist menus of the library over the real root, on a player
// that declares play next, removal and file deletion but has no collection
// routes: each row of the menu, pressed as a user presses it, reaches the
// player song by song. One root and window serve every case.
using QuickItems::findVisible;

class TestScreenLibraryCollectionMenus : public QObject {
    Q_OBJECT

    using Stage = LibrarySongActionsStage;
    std::unique_ptr<Stage> m_stage;

private slots:
    void initTestCase() {
        m_stage = std::make_unique<Stage>();
        QVERIFY2(m_stage->start(), qPrintable(m_stage->screen.errorString()));
    }
    void cleanupTestCase() { m_stage.reset(); }

    // The album and artist menus on a player without the collection routes:
    // each row, pressed, reaches the player song by song; a removal of every
    // song closes the page.
    void albumAndArtistMenusReachThePlayer_data() {
        QTest::addColumn<QString>("scope");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("shot");
        QTest::newRow("album queue, wide") << "album" << "queue" << QSize(1180, 820) << "library_album_menu_1180x820";
        QTest::newRow("album queue, narrow") << "album" << "queue" << QSize(420, 860) << "library_album_menu_420x860";
        QTest::newRow("album favourite") << "album" << "favorite" << QSize(1180, 820) << "";
        QTest::newRow("album delete with files") << "album" << "delete" << QSize(1180, 820) << "";
        QTest::newRow("artist queue") << "artist" << "queue" << QSize(1180, 820) << "library_artist_menu_1180x820";
        QTest::newRow("artist follow") << "artist" << "favorite" << QSize(1180, 820) << "";
        QTest::newRow("artist delete") << "artist" << "delete" << QSize(1180, 820) << "";
    }
    void albumAndArtistMenusReachThePlayer() {
        QFETCH(QString, scope);
        QFETCH(QString, action);
        QFETCH(QSize, size);
        QFETCH(QString, shot);
        Stage& s = *m_stage;
        QVERIFY(s.reset(size));
        for (const char* route : {"/music/library/collection", "/music/library/artist/collection"}) {
            s.player.setRoute("GET", route, FakeReply::withStatus(404));
            s.player.setRoute("POST", QString(route) + "/action", FakeReply::withStatus(404));
        }
        const bool album = scope == "album";
        QVERIFY(album ? s.openTab(2, "albums-row-0") : s.openTab(3, "artists-row-0"));
        QVERIFY(s.press(scope + "s-row-0"));
        QVERIFY(s.waitFor(scope + "-song-2"));
        QVERIFY(QuickItems::waitAtRest(s.window));
        const QList<QJsonObject> songs = FakeLibrarySongRoutes::songs();
        QStringList paths;
        for (const QJsonObject& song : songs) paths << song.value("path").toString();

        s.player.clearLog();
        QVERIFY(s.press(scope + "-menu"));
        const QString row = scope + "-menu-" + action;
        QVERIFY(s.waitFor(row));
        QVERIFY(QuickItems::waitAtRest(s.window) && QuickItems::waitForFrame(s.window));
        if (!shot.isEmpty()) QVERIFY(!s.shot(shot).isEmpty());
        QVERIFY(s.press(row));

        if (action == "queue") {
            // One add per song, in the album's order.
            QTRY_COMPARE_WITH_TIMEOUT(s.player.requests("/music/list/add/local").size(), int(songs.size()), 10'000);
            QStringList added;
            for (const RecordedRequest& r : s.player.requests("/music/list/add/local")) added << r.queryValue("song_path");
            QCOMPARE(added, paths);
        } else if (action == "favorite") {
            const QString command = album ? "addalbum" : "Collecting_artists";
            QTRY_COMPARE_WITH_TIMEOUT(s.commands(command).size(), 1, 10'000);
            const RecordedRequest sent = s.player.requests("/music/command").last();
            QCOMPARE(sent.queryValue(album ? "song_album" : "song_collect"), QString("1"));
            QVERIFY(!sent.queryValue(album ? "song_album_name" : "song_artists").isEmpty());
        } else if (album) {
            // The files too: the CUE source asks once more, then the page closes.
            QVERIFY(s.waitFor("album-delete-files"));
            QVERIFY(QuickItems::waitAtRest(s.window));
            QVERIFY(s.press("album-delete-files"));
            QTRY_VERIFY_WITH_TIMEOUT(s.item("album-delete-files")->property("checked").toBool(), 10'000);
            QVERIFY(s.press("album-delete-confirm"));
            QVERIFY(s.waitFor("appConfirmationConfirm"));
            QVERIFY(s.press("appConfirmationConfirm"));
            QTRY_VERIFY_WITH_TIMEOUT(!s.item("album-songs-page"), 10'000);
            const QList<QJsonObject> removals = FakeLibrarySongRoutes::actionBodies(s.player, "remove");
            QCOMPARE(removals.size(), 4);
            QStringList removed;
            for (const QJsonObject& r : removals) {
                QCOMPARE(r.value("deletePhysicalFile").toBool(), true);
                removed << r.value("path").toString();
            }
            QCOMPARE(removed, (QStringList{paths.at(0), paths.at(1), paths.at(1), paths.at(2)}));
            QCOMPARE(removals.at(2).value("confirmContainerDeletion").toBool(), true);
        } else {
            QVERIFY(s.waitFor("appConfirmationConfirm"));
            QVERIFY(s.press("appConfirmationConfirm"));
            QTRY_VERIFY_WITH_TIMEOUT(!s.item("artist-detail-page"), 10'000);
            QStringList removed;
            for (const QJsonObject& r : FakeLibrarySongRoutes::actionBodies(s.player, "remove")) {
                QVERIFY(!r.contains("deletePhysicalFile"));
                removed << r.value("path").toString();
            }
            QCOMPARE(removed, paths);
        }
        // Nothing asked the collection routes.
        QVERIFY(s.player.requests("/music/library/collection").isEmpty());
        QVERIFY(s.player.requests("/music/library/artist/collection").isEmpty());
    }
};

QTEST_MAIN(TestScreenLibraryCollectionMenus)
#include "tst_screen_library_collection_menus.moc"
