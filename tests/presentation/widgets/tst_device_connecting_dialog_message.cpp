/*
 * Feeds combinations of connection state to choose() and compares the one line of text it returns.
 * Several states can hold at once, so the rows mostly set competing flags together to fix the
 * order: restoring, reconnecting, session connecting, scanning, then the plain connecting text.
 */
#include "app_localizations.h"
#include "presentation/widgets/device_connecting_dialog_message.h"
#include <QtTest>

using Inputs = DeviceConnectingDialogMessage::Inputs;
using Ws = WebSocketConnectionStatus;
// Lets QTest store Inputs in a data column and QFETCH read it back.
Q_DECLARE_METATYPE(Inputs)

namespace {
// Builds one row's state from positional values; a status of nullopt leaves statusMessage unset.
Inputs inputs(bool restoring, std::optional<DeviceStatusMessage> status, Ws ws, int attempt, int max,
              bool sessionConnecting, bool scanning) {
    Inputs in;
    in.restoring = restoring;
    if (status) in.statusMessage = DeviceStatusMessageData{*status, std::nullopt};
    in.webSocketStatus = ws;
    in.reconnectAttempts = attempt;
    in.maxReconnectAttempts = max;
    in.sessionConnecting = sessionConnecting;
    in.scanning = scanning;
    return in;
}
}  // namespace

class TestDeviceConnectingDialogMessage : public QObject {
    Q_OBJECT
private slots:
    void firstMatchingStateWins_data() {
        QTest::addColumn<Inputs>("in");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");
        const auto none = std::nullopt;
        // While restoring, the status text replaces the general restoring line, although
        // reconnecting, session and scanning are all set too.
        QTest::newRow("restoring with its status, over a reconnecting link")
            << inputs(true, DeviceStatusMessage::connectingToDevice, Ws::reconnecting, 2, 3, true, true) << "en"
            << "Connecting to target device...";
        QTest::newRow("restoring without status")
            << inputs(true, none, Ws::reconnecting, 1, 3, true, true) << "en" << "Restoring last connection...";
        // The same status as in the first row, but without restoring it is ignored and the attempt
        // count is shown.
        QTest::newRow("reconnecting, second of three")
            << inputs(false, DeviceStatusMessage::connectingToDevice, Ws::reconnecting, 2, 3, true, true) << "en"
            << "Reconnecting... (2/3)";
        QTest::newRow("reconnecting, third of three, Chinese")
            << inputs(false, none, Ws::reconnecting, 3, 3, false, false) << "zh" << QString::fromUtf8("重连中... (3/3)");
        // Zero attempts of zero are printed as they are.
        QTest::newRow("reconnecting before the provider is initialised")
            << inputs(false, none, Ws::reconnecting, 0, 0, false, false) << "en" << "Reconnecting... (0/0)";
        QTest::newRow("session connecting beats scanning")
            << inputs(false, none, Ws::connecting, 0, 3, true, true) << "en" << "Connecting...";
        QTest::newRow("scanning beats a connecting link")
            << inputs(false, none, Ws::connecting, 0, 3, false, true) << "en" << "Scanning devices...";
        QTest::newRow("connecting link, Chinese")
            << inputs(false, none, Ws::connecting, 0, 3, false, false) << "zh" << QString::fromUtf8("连接中...");
        QTest::newRow("nothing going on is never empty")
            << inputs(false, none, Ws::disconnected, 0, 0, false, false) << "en" << "Connecting...";
        // Attempts are used up at 3 of 3, yet a failed link shows neither the count nor an error.
        QTest::newRow("a failed link still says connecting")
            << inputs(false, none, Ws::failed, 3, 3, false, false) << "en" << "Connecting...";
    }
    void firstMatchingStateWins() {
        QFETCH(Inputs, in);
        QFETCH(QString, locale);
        QFETCH(QString, expected);
        QCOMPARE(DeviceConnectingDialogMessage::choose(in, lookupS(locale)), expected);
    }
};

// A core application is enough, since choose() returns a string and needs no window.
QTEST_GUILESS_MAIN(TestDeviceConnectingDialogMessage)
#include "tst_device_connecting_dialog_message.moc"
