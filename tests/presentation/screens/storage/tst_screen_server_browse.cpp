#include "api_test_probes.h"
#include "connected_shell_stage.h"
#include "fake_device_routes.h"
#include "fake_player.h"
#include "fake_player_servers.h"
#include "my_app.h"
#include "providers/toast_utils.h"
#include "quick_items.h"
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// The network servers over the real root, reached from the storage hub on a
// loopback player: a login (whose password never reaches the log), a server
// browsed and a file played from it, and a server added by hand as a guest.
namespace {
const QByteArray kServers =
    R"([{"servername":"Den NAS","serveradd":"10.0.0.5","isLogin":1,"serverType":"SMB"},)"
    R"({"servername":"Hall","serveradd":"10.0.0.6","isLogin":0,"serverType":"NFS"}])";
const QString kSecret = QStringLiteral("Pa55-word!");
}  // namespace

class TestScreenServerBrowse : public QObject {
    Q_OBJECT

    struct Stage : ConnectedShellStage {
        FakePlayerServers servers;

        ~Stage() { player.stop(); }
        bool start() {
            if (!serveHandshake("SN-N")) return false;
            FakeDeviceRoutes::installCommandRoute(player);
            servers.listReply = kServers;
            servers.levels["10.0.0.5"] = {{{"Jazz", "/mnt/smb/10.0.0.5/Jazz"}}, {{"readme.txt", "/mnt/smb/10.0.0.5/readme.txt"}}};
            servers.levels["Jazz"] = {{}, {{"a.flac", "/mnt/smb/10.0.0.5/Jazz/a.flac"}, {"b.flac", "/mnt/smb/10.0.0.5/Jazz/b.flac"}}};
            servers.install(player);
            // The player's file manager lists no volumes.
            return showAndConnect();
        }
        QString text(const QString& name) const { return item(name) ? item(name)->property("text").toString() : QString(); }
        QStringList toasts() { return screen.app().toasts().messages(); }
    };

    std::unique_ptr<Stage> m_stage;

private slots:
    void initTestCase() {
        m_stage = std::make_unique<Stage>();
        QVERIFY2(m_stage->start(), qPrintable(m_stage->screen.errorString()));
    }
    void cleanupTestCase() { m_stage.reset(); }

    void loginBrowseAndPlay_data() { QmlScreenStage::addWindowSizes(); }
    void loginBrowseAndPlay() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage& s = *m_stage;
        QVERIFY(s.resizeTo(size));
        QVERIFY(s.open("home-feature-files", "file-storage-page"));
        QVERIFY(s.open("file-storage-network", "server-list-page"));
        QTRY_COMPARE(s.text("server-list-name-1"), QString("Hall"));
        QCOMPARE(s.text("server-list-type-0"), QString("SMB"));
        QVERIFY(!s.shot("server_list_" + suffix).isEmpty());

        // The login: the address is fixed, everything typed goes out, the password never to the log.
        QVERIFY(s.click("server-list-row-0"));
        QTRY_VERIFY(s.item("server-login-submit"));
        QVERIFY(!s.item("server-login-ip")->isEnabled());
        QCOMPARE(s.text("server-login-ip"), QString("10.0.0.5"));
        QVERIFY(s.typeText("server-login-account", "ann"));
        QVERIFY(s.typeText("server-login-password", kSecret));
        QVERIFY(!s.shot("server_login_dialog_" + suffix).isEmpty());
        s.player.clearLog();
        LogCapture log;
        QVERIFY(s.click("server-login-submit"));
        QTRY_VERIFY(s.item("server-browser-page"));
        const RecordedRequest login = s.player.requests("/server/login/folder").first();
        QCOMPARE(login.queryValue("folder_ip"), QString("10.0.0.5"));
        QCOMPARE(login.queryValue("folder_name"), QString("ann"));
        QCOMPARE(login.queryValue("folder_pwd"), kSecret);
        QCOMPARE(login.queryValue("folder_tourist"), QString("false"));
        QVERIFY(!log.contains(kSecret));
        QVERIFY(!log.contains(QString::fromLatin1(QUrl::toPercentEncoding(kSecret))));
        QTRY_VERIFY(s.toasts().contains("Connected successfully"));

        // The server's root by address, a folder by name, a file played with its folder.
        QTRY_COMPARE(s.text("server-browser-row-title-0"), QString("Jazz"));
        QCOMPARE(s.player.requests("/server/list/folder").first().queryValue("folder"), QString("10.0.0.5"));
        QCOMPARE(s.player.requests("/server/list/folder").first().queryValue("serverType"), QString("SMB"));
        // A page still sliding in takes no press, as for a user: pressed until it answers.
        QTRY_VERIFY((s.click("server-browser-row-1"), s.toasts().contains("Unsupported file type")));
        QVERIFY(s.click("server-browser-row-0"));
        QTRY_COMPARE(s.text("server-browser-crumb-2"), QString("Jazz"));
        QCOMPARE(s.player.requests("/server/list/folder").last().queryValue("folder"), QString("Jazz"));
        QTRY_COMPARE(s.text("server-browser-row-title-1"), QString("b.flac"));
        s.player.clearLog();
        QVERIFY(s.click("server-browser-row-1"));
        QTRY_COMPARE(s.item("server-browser-row-title-1")->property("color").value<QColor>(), QColor("#52C8FF"));
        const RecordedRequest all = s.commands("play_music_all").first();
        QCOMPARE(all.queryValue("music_all_type"), QString("fileStorage"));
        QCOMPARE(all.queryValue("music_all"), QString("/mnt/smb/10.0.0.5/Jazz"));
        QCOMPARE(all.queryValue("music_path"), QString("/mnt/smb/10.0.0.5/Jazz/b.flac"));
        QVERIFY(!s.shot("server_browser_" + suffix).isEmpty());

        // Up by full path, then out through the root crumb and the list's back arrow.
        QVERIFY(s.click("server-browser-back"));
        QTRY_VERIFY(!s.item("server-browser-crumb-2"));
        QVERIFY(s.leave("server-browser-crumb-0", "server-browser-page"));
        QVERIFY(s.leave("server-list-back", "server-list-page"));
        QVERIFY(s.leave("file-storage-back", "file-storage-page"));
    }

    void aGuestAddClosesTheList() {
        Stage& s = *m_stage;
        QVERIFY(s.resizeTo(QSize(1180, 820)));
        QVERIFY(s.open("home-feature-files", "file-storage-page"));
        QVERIFY(s.open("file-storage-network", "server-list-page"));
        QTRY_VERIFY(s.item("server-list-row-1"));
        QVERIFY(s.click("server-list-add"));
        QTRY_VERIFY(s.item("server-add-done"));
        // Not a guest: the password is asked for and nothing is sent.
        QVERIFY(s.typeText("server-add-ip", "10.0.0.9"));
        QVERIFY(s.typeText("server-add-account", "ann"));
        s.player.clearLog();
        QVERIFY(s.click("server-add-done"));
        QTRY_VERIFY(s.toasts().contains("Enter Password"));
        QCOMPARE(s.player.requestCount("/server/add/folder"), 0);
        QVERIFY(!s.shot("server_add_dialog_1180x820").isEmpty());
        // As a guest neither is needed; the page closes with its own result.
        QVERIFY(s.click("server-add-guest"));
        QVERIFY(s.click("server-add-done"));
        QTRY_VERIFY(!s.item("server-list-page"));
        const RecordedRequest add = s.player.requests("/server/add/folder").first();
        QCOMPARE(add.queryValue("folder_ip"), QString("10.0.0.9"));
        QCOMPARE(add.queryValue("folder_tourist"), QString("true"));
        QVERIFY(add.query.hasQueryItem("folder_pwd"));
        QCOMPARE(add.queryValue("folder_pwd"), QString());
        QVERIFY(!add.query.hasQueryItem("ip"));
        QTRY_VERIFY(s.toasts().contains("Added"));
        QVERIFY(s.leave("file-storage-back", "file-storage-page"));
    }
};

QTEST_MAIN(TestScreenServerBrowse)
#include "tst_screen_server_browse.moc"
