#include "connected_shell_stage.h"
#include "fake_discover_routes.h"
#include "fake_player.h"
#include "fake_player_cloud_drives.h"
#include "my_app.h"
#include "providers/toast_utils.h"
#include "quick_items.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// The cloud drive and WebDAV browser over the real root, opened from the
// Discover tab as a user opens it, on a loopback player that holds both:
// a folder entered and one that fails, a music file played with its folder.
namespace {
const QByteArray kLibrary = FakeDiscoverRoutes::library(
    R"([])", R"([])", R"([{"app_name":"百度网盘","install":"false"},{"app_name":"WebDAV","install":"false"}])");

QJsonObject bodyOf(const RecordedRequest& r) { return QJsonDocument::fromJson(r.body).object(); }
}  // namespace

class TestScreenCloudStorageBrowse : public QObject {
    Q_OBJECT

    struct Stage : ConnectedShellStage {
        FakePlayerCloudDrives drives;

        ~Stage() { player.stop(); }
        bool start() {
            if (!serveHandshake("SN-C")) return false;
            FakeDiscoverRoutes::installApps(player, kLibrary);
            drives.folder("cloud", "") = {{"Jazz"}, {{"a.mp3", "fid-a"}, {"b.flac", "fid-b"}, {"c.jpg", "fid-c"}, {"d.wav", ""}}};
            drives.folder("cloud", "/Jazz") = {{"Live"}, {{"take 1.flac", "fid-t1"}}};
            drives.folder("webdav", "/") = {{"Albums"}, {{"cover.jpg", "/cover.jpg"}, {"song.flac", "/song.flac"}}};
            drives.install(player);
            return showAndConnect() && click("bottom-chrome-tab-1") && waitAndClick("discoverTab2") &&
                   waitFor("discoverApp-WebDAV");
        }
        QString text(const QString& name) const { return item(name) ? item(name)->property("text").toString() : QString(); }
        QStringList toasts() { return screen.app().toasts().messages(); }
        int rowOf(const QString& name) {
            for (int i = 0; i < 20; ++i)
                if (text("cloud-storage-row-title-" + QString::number(i)) == name) return i;
            return -1;
        }
        bool tapRow(const QString& name) {
            const int row = rowOf(name);
            return row >= 0 && click("cloud-storage-row-" + QString::number(row));
        }
    };

    std::unique_ptr<Stage> m_stage;

private slots:
    void initTestCase() {
        m_stage = std::make_unique<Stage>();
        QVERIFY2(m_stage->start(), qPrintable(m_stage->screen.errorString()));
    }
    void cleanupTestCase() { m_stage.reset(); }

    void baiduDrive_data() { QmlScreenStage::addWindowSizes(); }
    void baiduDrive() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage& s = *m_stage;
        QVERIFY(s.resizeTo(size));
        s.player.clearLog();

        // Signed in on the player: the drive's root, listed without a folder.
        QVERIFY(s.open("discoverApp-百度网盘", "cloud-storage-page"));
        QTRY_COMPARE(s.rowOf("b.flac"), 2);
        const RecordedRequest root = s.player.requests("/server/list/folder").first();
        QCOMPARE(root.queryValue("serverType"), QString("cloud"));
        QVERIFY(!root.query.hasQueryItem("folder"));
        QCOMPARE(s.text("cloud-storage-crumb-0"), QString("Baidu Cloud Drive"));
        QVERIFY(!s.shot("cloud_browser_baidu_" + suffix).isEmpty());

        // A music file plays with the folder's music files that have an id.
        QVERIFY(s.tapRow("b.flac"));
        QTRY_VERIFY(s.toasts().contains("Now playing: b.flac"));
        QTRY_COMPARE(s.player.requests("/server/cloud/play").size(), 1);
        const QJsonObject play = bodyOf(s.player.requests("/server/cloud/play").first());
        QCOMPARE(play.value("cloudId").toString(), QString("fid-b"));
        QCOMPARE(play.value("fileId").toArray(), (QJsonArray{"fid-a", "fid-b"}));
        QCOMPARE(play.value("songName").toString(), QString("b.flac"));
        QVERIFY(s.tapRow("c.jpg"));
        QTRY_VERIFY(s.toasts().contains("Unsupported file type"));
        QCOMPARE(s.player.requests("/server/cloud/play").size(), 1);

        // A folder that fails keeps the breadcrumb; Retry lists the folder shown.
        s.drives.failFolder("cloud", "/Jazz", "获取文件夹列表失败");
        QVERIFY(s.tapRow("Jazz"));
        QTRY_VERIFY(s.item("errorStateRetry"));
        QVERIFY(!s.item("cloud-storage-crumb-1"));
        QVERIFY(!s.shot("cloud_browser_failed_" + suffix).isEmpty());
        s.drives.clearFailures();
        s.player.clearLog();
        QVERIFY(s.click("errorStateRetry"));
        QTRY_COMPARE(s.rowOf("a.mp3"), 1);
        QVERIFY(!s.player.requests("/server/list/folder").first().query.hasQueryItem("folder"));

        // Into the folder, and back out by the arrow.
        QVERIFY(s.tapRow("Jazz"));
        QTRY_COMPARE(s.text("cloud-storage-crumb-1"), QString("Jazz"));
        QCOMPARE(s.player.requests("/server/list/folder").last().queryValue("folder"), QString("/Jazz"));
        QTRY_COMPARE(s.rowOf("take 1.flac"), 1);
        QVERIFY(!s.shot("cloud_browser_folder_" + suffix).isEmpty());
        QVERIFY(s.click("cloud-storage-back"));
        QTRY_VERIFY(!s.item("cloud-storage-crumb-1"));
        QVERIFY(s.leave("cloud-storage-back", "cloud-storage-page"));
    }

    void webDavShare() {
        Stage& s = *m_stage;
        QVERIFY(s.resizeTo(QSize(1180, 820)));
        s.player.clearLog();
        // Discover reads the root first; the page shows that listing as it is.
        QVERIFY(s.open("discoverApp-WebDAV", "cloud-storage-page"));
        QTRY_COMPARE(s.rowOf("song.flac"), 2);
        QCOMPARE(s.player.requests("/server/list/folder").size(), 1);
        QCOMPARE(s.text("cloud-storage-crumb-0"), QString("WebDAV"));

        // A page still sliding in takes no press, as for a user: pressed until it answers.
        QTRY_VERIFY((s.tapRow("cover.jpg"),
                     s.toasts().contains("Direct playback is not supported on the phone. Please operate on the device")));
        QCOMPARE(s.player.requestCount("/server/webdav/play"), 0);
        QVERIFY(s.tapRow("song.flac"));
        QTRY_VERIFY(s.toasts().contains("Now playing: song.flac"));
        const QJsonObject play = bodyOf(s.player.requests("/server/webdav/play").first());
        QCOMPARE(play.value("filePath").toString(), QString("/song.flac"));
        QCOMPARE(play.value("filePaths").toArray(), QJsonArray{"/song.flac"});
        QVERIFY(!s.shot("cloud_browser_webdav_1180x820").isEmpty());
        QVERIFY(s.leave("cloud-storage-back", "cloud-storage-page"));
    }
};

QTEST_MAIN(TestScreenCloudStorageBrowse)
#include "tst_screen_cloud_storage_browse.moc"
