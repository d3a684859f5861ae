/*
 * Checks ServerListController over a scripted storage service: opening a row, logging in, adding a
 * server by hand and reloading the list. Each test opens its own Stage with the same three
 * servers, acts by row index, advances the fake clock to deliver the reply, and then reads the
 * recorded calls and the signal spies. The scripted answers can be swapped between two actions,
 * which is how refusals and failures are played.
 */
#include "fake_clock.h"
#include "scripted_storage_services.h"
#include "presentation/screens/storage/server_list_controller.h"
#include <QSignalSpy>
#include <QTest>

// The server list over a scripted player: which rows ask for a login, what a
// login and a manual add send, the add's checks, and its own close result.
namespace {
ServerModel server(const QString& name, const QString& address, qint64 isLogin) {
    ServerModel m;
    m.servername = name;
    m.serveradd = address;
    m.isLogin = isLogin;
    m.serverType = "SMB";
    return m;
}
}  // namespace

class TestServerListController : public QObject {
    Q_OBJECT

    struct Stage {
        FakeClock clock;
        ScriptedStorage storage{clock};
        ServerListController controller;
        QSignalSpy toasts{&controller, &ServerListController::toastRequested};
        QSignalSpy logins{&controller, &ServerListController::loginRequested};
        QSignalSpy browses{&controller, &ServerListController::browseRequested};
        QSignalSpy added{&controller, &ServerListController::serverAdded};

        // Rows 0, 1 and 2 carry the isLogin values 1, 0 and 2. The tests refer to servers by these
        // indexes, so keep the order.
        void open() {
            ServerListResponse list;
            list.success = true;
            list.data = {server("Den", "10.0.0.5", 1), server("Hall", "10.0.0.6", 0), server("Attic", "10.0.0.7", 2)};
            storage.servers = ApiResult<ServerListResponse>::success(list);
            controller.setServices(&storage);
            controller.load();
            clock.advance(0);
        }
        // A toast carries a key, or an empty key with the text as the first entry of its argument
        // list. The second form is how the player's own words, such as "bad password", are read
        // here.
        QString lastToast() const {
            if (toasts.isEmpty()) return {};
            const QString key = toasts.last().at(0).toString();
            return key.isEmpty() ? toasts.last().at(1).toList().value(0).toString() : key;
        }
    };

private slots:
    void onlyALoginServerAsksForTheDialog() {
        Stage s;
        s.open();
        QCOMPARE(s.controller.servers().size(), 3);
        s.controller.openServer(0);
        QCOMPARE(s.logins.size(), 1);
        s.controller.openServer(1);
        // Row 2 has isLogin 2 and opens directly like row 1: only the value 1 asks for a login,
        // not every value other than 0.
        s.controller.openServer(2);
        QCOMPARE(s.logins.size(), 1);
        QCOMPARE(s.browses.size(), 2);
        QCOMPARE(s.browses.first(), (QList<QVariant>{"10.0.0.6", "Hall", "SMB"}));
    }

    void aLoginSendsWhatWasTypedAndOpensTheServer() {
        Stage s;
        s.open();
        s.controller.login(0, " ann ", " s3cret ", true);
        s.clock.advance(0);
        // The spaces around " ann " and " s3cret " are trimmed, and the last argument, true, turns
        // into "guest". The account and password are still sent along with it.
        QCOMPARE(s.storage.calls.last(), QString("login|10.0.0.5|guest|s3cret|ann"));
        QCOMPARE(s.lastToast(), QString("connectSuccess"));
        QCOMPARE(s.browses.size(), 1);
        // Refused: the player's words, no browser.
        s.storage.operation = ApiResult<ServerOperationResponse>::success({0, "bad password", false, false});
        s.controller.login(0, "ann", "x", false);
        s.clock.advance(0);
        QCOMPARE(s.lastToast(), QString("bad password"));
        QCOMPARE(s.browses.size(), 1);
    }

    void aDismissedLoginOpensNothing() {
        Stage s;
        s.open();
        // The delay keeps the login under way when the dialog is dismissed; with an immediate
        // reply there would be nothing to ignore.
        s.storage.operationDelayMs = 100;
        s.controller.login(0, "ann", "pw", false);
        QVERIFY(s.controller.loginBusy());
        s.controller.dialogDismissed();
        // The reply arrives exactly now, at 100 ms, and is dropped: neither a browser nor a toast
        // follows.
        s.clock.advance(100);
        QCOMPARE(s.browses.size(), 0);
        QVERIFY(s.toasts.isEmpty());
    }

    void aManualAdd_data() {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("guest");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("toast");
        // The first three rows leave out one field each and expect the toast for that field. A
        // field holding just a space counts as blank, and the guest row shows that account and
        // password are not required there.
        QTest::newRow("no address") << " " << "ann" << "pw" << false << "" << "enterServerIpAddress";
        QTest::newRow("no account") << "10.0.0.9" << "" << "pw" << false << "" << "enterAccount";
        QTest::newRow("no password") << "10.0.0.9" << "ann" << " " << false << "" << "enterPassword";
        QTest::newRow("guest, blank") << "10.0.0.9" << "" << "" << true << "add|10.0.0.9|guest|<none>|" << "ok";
        QTest::newRow("user") << " 10.0.0.9 " << "ann" << "pw" << false << "add|10.0.0.9|user|pw|ann" << "ok";
    }
    void aManualAdd() {
        QFETCH(QString, ip);
        QFETCH(QString, account);
        QFETCH(QString, password);
        QFETCH(bool, guest);
        QFETCH(QString, call);
        QFETCH(QString, toast);
        Stage s;
        s.open();
        s.storage.calls.clear();
        s.controller.addServer(ip, account, password, guest);
        s.clock.advance(0);
        QCOMPARE(s.storage.calls, call.isEmpty() ? QStringList() : QStringList{call});
        QCOMPARE(s.lastToast(), toast);
        // serverAdded is emitted once when a request went out and succeeded, and not at all when a
        // check stopped the add.
        QCOMPARE(s.added.size(), call.isEmpty() ? 0 : 1);
    }

    void aFailedListKeepsTheOldRows() {
        Stage s;
        s.open();
        ServerListResponse refused;
        // The first of two ways to fail: the player answers but refuses, which gives an error key.
        // Further down the request itself fails, and its message appears in errorText().
        refused.success = false;
        s.storage.servers = ApiResult<ServerListResponse>::success(refused);
        s.controller.load();
        s.clock.advance(0);
        QCOMPARE(s.controller.errorKey(), QString("getServerListFailed"));
        QCOMPARE(s.controller.servers().size(), 3);
        s.storage.servers = ApiResult<ServerListResponse>::failure(ApiError::make(ApiError::Kind::Other, "获取服务器列表失败"));
        s.controller.load();
        s.clock.advance(0);
        QCOMPARE(s.controller.errorText(), QString("获取服务器列表失败"));
    }
};

QTEST_MAIN(TestServerListController)
#include "tst_server_list_controller.moc"
