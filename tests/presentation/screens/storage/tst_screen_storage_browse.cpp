#include "data/services/session/device_session.h"
#include "connected_shell_stage.h"
#include "fake_device_routes.h"
#include "fake_player.h"
#include "fake_player_storage.h"
#include "my_app.h"
#include "presentation/navigation/app_navigator.h"
#include "providers/toast_utils.h"
#include "qml_screen_stage.h"
#include "quick_items.h"
#include "screen_capture.h"
#include <QCoroTask>
#include <QColor>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

// The storage hub and the storage browser over the real root, whose session
// is connected to a loopback player with an internal storage and a USB disk:
// opened from Home, a folder entered, a file played from its folder, the file
// menu, and the disk pulled out while it is browsed.
using QuickItems::findVisible;

namespace {
const QString kUsb = "/storage/ABCD-1234";
const QString kJazz = kUsb + "/Jazz";
}  // namespace

class TestScreenStorageBrowse : public QObject {
    Q_OBJECT

    struct Stage : ConnectedShellStage {
        FakePlayerStorage storage;

        ~Stage() { player.stop(); }
        bool start() {
            // A player whose file manager cannot list favourites yet.
            if (!serveHandshake("SN-S")) return false;
            FakeDeviceRoutes::installCommandRoute(player);
            resetStorage();
            storage.install(player);
            return showAndConnect();
        }
        void resetStorage() {
            storage = FakePlayerStorage();
            storage.addVolume({"emulated", "/storage/emulated/0/", "20 GB", "64 GB"});
            storage.addVolume({"ABCD-1234", kUsb, "1.2 GB", "16 GB"});
            storage.folder(kUsb) = {{"Jazz", "Rock"}, {"notes.txt"}, {"Rock"}};
            storage.folder(kJazz) = {{}, {"a.flac", "b.flac", "cover.jpg"}, {}};
        }
        bool reset(QSize size) {
            // The root crumb closes the browser, the back arrow the hub.
            if (item("local-storage-page") && (!click("local-storage-crumb-0") ||
                                               !QTest::qWaitFor([&] { return !item("local-storage-page"); }, 5000)))
                return false;
            if (item("file-storage-page") && !click("file-storage-back")) return false;
            if (!QTest::qWaitFor([&] { return !item("file-storage-page"); }, 5000)) return false;
            resetStorage();
            player.clearLog();
            return resizeTo(size);
        }
        QString settledShot(const QString& page, const QString& name) {
            return QTest::qWaitFor([&] { return settled(page); }, 10'000) ? shot(name) : QString();
        }
        QString text(const QString& name) const { return item(name) ? item(name)->property("text").toString() : QString(); }
        QList<RecordedRequest> plays() const {
            QList<RecordedRequest> out;
            for (const RecordedRequest& r : player.requests("/music/command"))
                if (r.queryValue("action") == u"play_music_all" || r.queryValue("action") == u"play") out << r;
            return out;
        }
        QStringList toasts() { return screen.app().toasts().messages(); }
        QObject* fileMenu() const {
            QQuickItem* page = item("local-storage-page");
            return page ? page->property("fileMenu").value<QObject*>() : nullptr;
        }
        // The file menu of row `row`, once it has finished opening.
        bool openFileMenu(int row) {
            QObject* menu = fileMenu();
            return menu && click("local-storage-file-menu-" + QString::number(row)) &&
                   QTest::qWaitFor([&] { return menu->property("opened").toBool(); }, 5000);
        }
        // An item of the open menu, then the menu closed.
        bool pickFromMenu(const QString& name) {
            QObject* menu = fileMenu();
            return menu && click(name) && QTest::qWaitFor([&] { return !menu->property("visible").toBool(); }, 5000);
        }
    };

    std::unique_ptr<Stage> m_stage;

private slots:
    void initTestCase() {
        m_stage = std::make_unique<Stage>();
        QVERIFY2(m_stage->start(), qPrintable(m_stage->screen.errorString()));
    }
    void cleanupTestCase() { m_stage.reset(); }

    void hubBrowseAndPlay_data() { QmlScreenStage::addWindowSizes(); }
    void hubBrowseAndPlay() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage& s = *m_stage;
        QVERIFY(s.reset(size));

        // The hub: the internal storage under its own name, the disk with its sizes.
        QVERIFY(s.waitClick("home-feature-files"));
        QTRY_VERIFY(s.item("file-storage-volume-1"));
        QCOMPARE(s.item("file-storage-volume-0")->property("title").toString(), QString("Internal Shared Storage"));
        QCOMPARE(s.item("file-storage-volume-1")->property("subtitle").toString(), QString("1.2 GB / 16 GB"));
        const RecordedRequest volumes = s.player.requests("/server/list/folder").first();
        QCOMPARE(volumes.queryValue("serverType"), QString("local"));
        QVERIFY(s.item("file-storage-network"));
        QVERIFY(s.item("file-storage-cd"));
        QVERIFY(!s.settledShot("file-storage-volume-1", "storage_hub_" + suffix).isEmpty());

        // No file favourites on this player's file manager.
        QVERIFY(s.click("file-storage-favorites"));
        QTRY_VERIFY(s.toasts().contains("Update the file manager on the device to browse favorites"));

        // The disk, then a folder on it: listed by path, the scanned folder marked.
        s.player.clearLog();
        QVERIFY(s.waitClick("file-storage-volume-1"));
        QTRY_VERIFY(s.item("local-storage-row-2"));
        const RecordedRequest listing = s.player.requests("/server/list/folder").first();
        QCOMPARE(listing.queryValue("serverType"), QString("local_twe"));
        QCOMPARE(listing.queryValue("folder"), kUsb);
        QCOMPARE(s.text("local-storage-crumb-1"), QString("ABCD-1234"));
        QVERIFY(!s.settledShot("local-storage-row-0", "storage_browser_" + suffix).isEmpty());
        QVERIFY(s.click("local-storage-row-0"));
        QTRY_VERIFY(s.item("local-storage-crumb-2"));
        QTRY_COMPARE(s.text("local-storage-row-title-1"), QString("b.flac"));

        // A tap plays the folder from the file; the play itself is not sent again.
        s.player.clearLog();
        QVERIFY(s.click("local-storage-row-1"));
        QTRY_COMPARE(s.item("local-storage-row-title-1")->property("color").value<QColor>(), QColor("#52C8FF"));
        QCOMPARE(s.plays().size(), 1);
        const RecordedRequest all = s.plays().first();
        QCOMPARE(all.queryValue("action"), QString("play_music_all"));
        QCOMPARE(all.queryValue("music_all_type"), QString("fileStorage"));
        QCOMPARE(all.queryValue("music_all"), kJazz);
        QCOMPARE(all.queryValue("music_path"), kJazz + "/b.flac");
        QVERIFY(!s.shot("storage_browser_playing_" + suffix).isEmpty());

        // A picture is no audio: nothing is sent.
        s.player.clearLog();
        QVERIFY(s.click("local-storage-row-2"));
        QTRY_VERIFY(s.toasts().contains("Unsupported file type"));
        QVERIFY(s.plays().isEmpty());

        // The file menu: Play plays the folder from that file.
        QVERIFY(s.openFileMenu(0));
        QVERIFY(!s.shot("storage_browser_menu_" + suffix).isEmpty());
        QVERIFY(s.pickFromMenu("local-storage-menu-play"));
        QTRY_COMPARE(s.plays().size(), 1);
        QCOMPARE(s.plays().first().queryValue("music_path"), kJazz + "/a.flac");
        QCOMPARE(s.plays().first().queryValue("music_all"), kJazz);
        // Play next on a player without it: said so, nothing sent.
        QVERIFY(s.openFileMenu(1));
        QVERIFY(s.pickFromMenu("local-storage-menu-play-next"));
        QTRY_VERIFY(s.toasts().contains("This device does not support Play Next."));
        QCOMPARE(s.player.requestCount("/music/library/play-next"), 0);
        QCOMPARE(s.plays().size(), 1);
        // The details of a file.
        QVERIFY(s.openFileMenu(0));
        QVERIFY(s.pickFromMenu("local-storage-menu-details"));
        QTRY_VERIFY(s.item("local-storage-details"));
        QVERIFY(!s.shot("storage_browser_details_" + suffix).isEmpty());
        QTest::keyClick(s.window, Qt::Key_Escape);
        QTRY_VERIFY(!s.item("local-storage-details"));
    }

    void aPulledDiskClosesTheBrowser() {
        Stage& s = *m_stage;
        QVERIFY(s.reset(QSize(1180, 820)));
        QVERIFY(s.waitClick("home-feature-files"));
        QVERIFY(s.waitClick("file-storage-volume-1"));
        QTRY_VERIFY(s.item("local-storage-row-0"));
        QVERIFY(s.click("local-storage-row-0"));
        QTRY_VERIFY(s.item("local-storage-crumb-2"));
        // The disk goes; the next listing fails and the check finds it gone.
        s.storage.removeVolume(kUsb);
        s.storage.failingFolders[kUsb] = "mount point missing";
        QVERIFY(s.click("local-storage-crumb-1"));
        QTRY_VERIFY(!s.item("local-storage-page"));
        QTRY_VERIFY(s.toasts().contains("Storage device removed"));
        // The hub lists what is left.
        QTRY_VERIFY(!s.item("file-storage-volume-1"));
        QVERIFY(s.item("file-storage-volume-0"));
        QVERIFY(!s.settledShot("file-storage-volume-0", "storage_hub_disk_removed_1180x820").isEmpty());
    }
};

QTEST_MAIN(TestScreenStorageBrowse)
#include "tst_screen_storage_browse.moc"
