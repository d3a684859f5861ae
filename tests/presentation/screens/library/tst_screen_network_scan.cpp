#include "connected_shell_stage.h"
#include "fake_device_routes.h"
#include "fake_music_library.h"
#include "fake_player_servers.h"
#include "fake_scan_sources.h"
#include "my_app.h"
#include "providers/toast_utils.h"
#include "quick_items.h"
#include <QQuickItem>
#include <QTest>

// Adding a network folder to scan over the real root and a loopback player:
// from the scan tab through the add-folder screen to the server picker; a
// server added by hand in the server list reloads the picker and adds no
// folder; a server's folders walked, a music file played and queued from its
// sheet, and a folder marked and added, which closes the flow back to the tab.
class TestScreenNetworkScan : public QObject {
    Q_OBJECT

    struct Stage : ConnectedShellStage {
        FakeMusicLibrary library{10};
        FakeScanSources sources;
        FakePlayerServers servers;

        ~Stage() { player.stop(); }
        bool start() {
            if (!serveHandshake("SN-W")) return false;
            FakeDeviceRoutes::installCommandRoute(player);
            library.sourceCount = int(sources.folders.size());
            library.install(player);
            sources.install(player);
            servers.listReply = R"([{"servername":"Den NAS","serveradd":"10.0.0.5","isLogin":0,"serverType":"NFS"}])";
            // An NFS server names its shares by their export paths.
            servers.levels["10.0.0.5"] = {{{"/export/music", "/export/music"}}, {}};
            servers.levels["/export/music"] = {{{"jazz", "/export/music/jazz"}},
                                               {{"a.flac", "/export/music/a.flac"}, {"cover.jpg", "/export/music/cover.jpg"}}};
            servers.install(player);
            return showAndConnect();
        }
        QString text(const QString& name) const { return item(name) ? item(name)->property("text").toString() : QString(); }
        QStringList toasts() { return screen.app().toasts().messages(); }
        // A sheet's row once the sheet has slid fully into the window.
        bool onScreen(const QString& name) const {
            QQuickItem* target = item(name);
            return target && target->mapToScene(QPointF(0, target->height())).y() <= window->height();
        }
        bool openSourcesTab(QSize size) {
            if (!resizeTo(size) || !waitFor("home_music_library_card") ||
                !open("home_music_library_card", "music-management-page"))
                return false;
            const QString name = "music-library-tab-5";
            QQuickItem* tabButton = item(name);
            if (!tabButton) return false;
            if (tabButton->mapToScene(QPointF(tabButton->width(), 0)).x() > window->width())
                QMetaObject::invokeMethod(item("music-management-page")->property("pageState").value<QObject*>(), "selectTab",
                                          Q_ARG(int, 5));
            else if (!QuickItems::pressWhereDrawn(window, name))
                return false;
            return waitFor("scan-folder-2");
        }
    };

    std::unique_ptr<Stage> m_stage;

private slots:
    void initTestCase() {
        m_stage = std::make_unique<Stage>();
        QVERIFY2(m_stage->start(), qPrintable(m_stage->screen.errorString()));
    }
    void cleanupTestCase() { m_stage.reset(); }

    void addsAFolderOfANetworkServer_data() { QmlScreenStage::addWindowSizes(); }
    void addsAFolderOfANetworkServer() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage& s = *m_stage;
        QVERIFY(s.openSourcesTab(size));
        QVERIFY(s.open("music-library-add-source", "add-folder-page"));
        QVERIFY(s.open("add-folder-type-1", "network-server-page"));
        QTRY_COMPARE(s.text("network-server-name-0"), QString("Den NAS"));
        QVERIFY(!s.shot("network_server_picker_" + suffix).isEmpty());

        // A server added by hand adds no folder: the picker lists its servers again and stays.
        s.player.clearLog();
        QVERIFY(s.open("network-server-jump", "server-list-page"));
        QTRY_VERIFY(s.item("server-list-row-0"));
        QVERIFY(s.click("server-list-add"));
        QTRY_VERIFY(s.item("server-add-done"));
        QVERIFY(s.typeText("server-add-ip", "10.0.0.9"));
        QVERIFY(s.click("server-add-guest"));
        QVERIFY(s.click("server-add-done"));
        QTRY_VERIFY(!s.item("server-list-page"));
        QTRY_COMPARE(s.player.requestCount("/server/list"), 2);
        QVERIFY(s.item("network-server-page"));

        // The server's top level by its address, a share entered by name.
        s.player.clearLog();
        QVERIFY(s.open("network-server-row-0", "network-browser-page"));
        QTRY_VERIFY(s.item("network-browser-row-0"));
        QCOMPARE(s.player.requests("/server/list/folder").first().queryValue("folder"), QString("10.0.0.5"));
        QCOMPARE(s.player.requests("/server/list/folder").first().queryValue("serverType"), QString("NFS"));
        QVERIFY(s.waitClick("network-browser-row-0"));
        QTRY_VERIFY(s.item("network-browser-crumb-2"));
        QTRY_COMPARE(s.text("network-browser-row-title-1"), QString("a.flac"));
        QCOMPARE(s.player.requests("/server/list/folder").last().queryValue("folder"), QString("/export/music"));

        // A music file's sheet: Play plays its folder from it, Add queues it; a picture is refused.
        QVERIFY(s.waitClick("network-browser-row-2"));
        QTRY_VERIFY(s.text("network-browser-snack-text") == "Unsupported file type");
        s.player.clearLog();
        QVERIFY(s.waitClick("network-browser-row-1"));
        QTRY_VERIFY(s.item("network-browser-sheet-play"));
        QVERIFY(!s.shot("network_browser_file_sheet_" + suffix).isEmpty());
        QTRY_VERIFY(s.onScreen("network-browser-sheet-play"));
        QVERIFY(s.click("network-browser-sheet-play"));
        QTRY_COMPARE(s.commands("play_music_all").size(), 1);
        QCOMPARE(s.commands("play_music_all").first().queryValue("music_all"), QString("/export/music"));
        QCOMPARE(s.commands("play_music_all").first().queryValue("music_path"), QString("/export/music/a.flac"));
        QTRY_VERIFY(!s.item("network-browser-sheet-play"));
        // The last sheet may still be fading out over the row: pressed until the sheet shows.
        QTRY_VERIFY(s.item("network-browser-sheet-queue") || (s.waitClick("network-browser-row-1"), false));
        QTRY_VERIFY(s.onScreen("network-browser-sheet-queue"));
        QVERIFY(s.click("network-browser-sheet-queue"));
        QTRY_COMPARE(s.player.requestCount("/music/list/add/local"), 1);
        QCOMPARE(s.player.requests("/music/list/add/local").first().queryValue("song_path"), QString("/export/music/a.flac"));
        QTRY_VERIFY(s.toasts().contains("Added \"a.flac\" to playlist"));

        // The folder marked and added: the scan path under the server's mount, the flow closes to the tab.
        QTRY_VERIFY(!s.item("network-browser-sheet-queue"));
        QVERIFY(s.click("network-browser-mark-0"));
        QTRY_VERIFY(s.item("network-browser-add"));
        QVERIFY(!s.shot("network_browser_" + suffix).isEmpty());
        s.player.clearLog();
        QVERIFY(s.click("network-browser-add"));
        QTRY_COMPARE(s.commands("scan_folder").size(), 1);
        QCOMPARE(s.commands("scan_folder").first().queryValue("path"), QString("/mnt/nfs/10.0.0.5#music/jazz"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("network-browser-page") && !s.item("network-server-page") &&
                                     !s.item("add-folder-page"),
                                 10'000);
        QTRY_VERIFY(s.player.requestCount("/scan/list") >= 1);
        QVERIFY(s.item("library-sources-tab"));
        QVERIFY(s.leave("music-library-back", "music-management-page"));
    }
};

QTEST_MAIN(TestScreenNetworkScan)
#include "tst_screen_network_scan.moc"
