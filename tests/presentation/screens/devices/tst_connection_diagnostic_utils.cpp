/*
 * Checks the text that explains a failed connection and the host object that shows it in a single
 * sheet. The description slots are pure text building from a client state, an optional fallback
 * and the English strings. The last slot walks one host through showing, a refused second show,
 * dismissal by the wrong and by no owner, and reconnecting, where each step relies on the state
 * left by the one before.
 */
#include "app_localizations.h"
#include "presentation/screens/devices/connection_diagnostic_sheet_host.h"
#include "presentation/screens/devices/connection_diagnostic_utils.h"
#include <QSignalSpy>
#include <QTest>

using ClientState = ConnectionDiagnosticUtils::ClientState;
// Lets the test table hold a ClientState in a column.
Q_DECLARE_METATYPE(ClientState)

class TestConnectionDiagnosticUtils : public QObject {
    Q_OBJECT
private slots:
    // A failed probe comes first: it yields the text with the IP and leaves the error key unused.
    // Otherwise the reason comes from the error key or the fallback, with the host added when
    // there is one. Keys match case-sensitively, and text that is no known key is shown as it
    // stands.
    void describesTheFailure_data() {
        QTest::addColumn<ClientState>("client");
        QTest::addColumn<QString>("fallback");
        QTest::addColumn<QString>("description");
        QTest::newRow("probe found the host unreachable")
            << ClientState{"192.168.1.20", false, "refused", "wsErrorConnectionTimeout", 2} << QString()
            << "Detection result: Cannot connect to this IP (192.168.1.20)\nRetry count: 2/3";
        QTest::newRow("nothing known") << ClientState{} << QString()
                                       << "Detection result: Connection failed (Reason: Connection failed, please retry)\nRetry count: 0/3";
        QTest::newRow("error key with host")
            << ClientState{"10.0.0.2", std::nullopt, std::nullopt, "wsErrorDifferentSubnet", 1} << QString()
            << "Detection result: Connection failed (Reason: Phone and device are not on the same subnet, IP: 10.0.0.2)\nRetry count: 1/3";
        QTest::newRow("ready message as fallback is shown verbatim")
            << ClientState{} << "设备不在线"
            << "Detection result: Connection failed (Reason: 设备不在线)\nRetry count: 0/3";
        QTest::newRow("key in another case is not translated")
            << ClientState{} << "wserrorconnectiontimeout"
            << "Detection result: Connection failed (Reason: wserrorconnectiontimeout)\nRetry count: 0/3";
    }
    void describesTheFailure() {
        QFETCH(ClientState, client);
        QFETCH(QString, fallback);
        QFETCH(QString, description);
        // A table row cannot leave a column out, so an empty fallback stands for none.
        QCOMPARE(ConnectionDiagnosticUtils::buildDescription(
                     S(), client, fallback.isEmpty() ? std::nullopt : std::optional<QString>(fallback)),
                 description);
    }

    // The address is trimmed first; one of spaces only counts as missing, which avoids empty
    // brackets in the text.
    void httpDescriptionWithoutAddress() {
        QCOMPARE(ConnectionDiagnosticUtils::buildHttpDescription(S(), QString("   ")),
                 QString("Detection result: Cannot connect to device"));
        QCOMPARE(ConnectionDiagnosticUtils::buildHttpDescription(S(), QString(" 10.0.0.3 ")),
                 QString("Detection result: Cannot connect to this IP (10.0.0.3)"));
    }

    // One sheet in the process; an owner closes only its own; Reconnect runs
    // once, after the sheet is gone.
    void oneSheetAndItsOwner() {
        ConnectionDiagnosticSheetHost host(nullptr);
        QObject first;
        QObject second;
        QVERIFY(host.show("first", &first));
        QVERIFY(!host.show("second", &second));
        QCOMPARE(host.description(), QString("first"));
        // The second object does not own the sheet, so its request changes nothing.
        host.dismissIfVisible(&second);
        QVERIFY(host.isVisible());
        QSignalSpy reconnects(&host, &ConnectionDiagnosticSheetHost::reconnectRequested);
        QObject::connect(&host, &ConnectionDiagnosticSheetHost::reconnectRequested, &host,
                         [&] { QVERIFY(!host.isVisible()); });
        host.reconnect();
        // The first call already closed the sheet, so this one emits nothing.
        host.reconnect();
        QCOMPARE(reconnects.size(), 1);
        QCOMPARE(reconnects.first().first().value<QObject*>(), &first);
        QVERIFY(host.show("again", &second));
        // Without an owner argument the sheet closes whoever opened it.
        host.dismissIfVisible();
        QVERIFY(!host.isVisible());
    }
};

QTEST_MAIN(TestConnectionDiagnosticUtils)
#include "tst_connection_diagnostic_utils.moc"
