/*
 * Drives the Devices tab against fake players and checks three flows: switching between two
 * players and back, a name changed on the player, and Disconnect from the options menu. Each test
 * sets up what its players answer before showAndConnect, then opens the tab and presses items by
 * object name. Results are polled from card text, the device session and the frames the player
 * received, since the app reacts asynchronously. The card helpers look a card up by its name on
 * every call, so a test needs no card index after a switch.
 */
#include "connected_shell_stage.h"
#include "fake_settings_device.h"
#include "data/services/preferences/preferences_utils.h"
#include "data/services/session/device_session.h"
#include "my_app.h"
#include "quick_items.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QTest>

namespace {
// Gives the three service routes the same serial, so the app meets one identity whichever it
// reads. With "SN-DEN" and "Den" the ping body becomes
// {"code":200,"sn":"SN-DEN","deviceName":"Den"}. Both values go into the JSON unescaped, so they
// must hold no quotes or backslashes.
void serveIdentity(FakePlayer& player, const QString& serial, const QString& name) {
    player.setRoute("GET", "/service/connection",
                    FakeReply::json(QStringLiteral(R"({"code":1,"sn":"%1","deviceName":"%2"})").arg(serial, name).toUtf8()));
    player.setRoute("GET", "/service/ping",
                    FakeReply::json(QStringLiteral(R"({"code":200,"sn":"%1","deviceName":"%2"})").arg(serial, name).toUtf8()));
    player.setRoute("GET", "/service/capabilities",
                    FakeReply::json(QStringLiteral(R"({"code":200,"sn":"%1","phoneIp":"127.0.0.1","features":{}})")
                                        .arg(serial)
                                        .toUtf8()));
    player.setRoute("GET", "/music/play_mode", FakeReply::json(R"({"code":200,"playMode":0})"));
    player.setDefaultReply(FakeReply::json(R"({"code":200,"status":"success"})"));
}

// Every entry has port 5000, so the address is what tells two players apart in these tests.
QJsonObject saved(const QString& name, const QString& address, const QString& serial) {
    return {{"name", name}, {"address", address}, {"port", 5000}, {"sn", serial}, {"model", "VSN-DMP"},
            {"lastConnectedTime", "2026-03-01T10:00:00.000"}};
}
}  // namespace

// The Devices tab over the real root with two players that answer: what the
// cards say after a switch, and what the player hears when the user leaves it.
class TestScreenDevicesSwitch : public QObject {
    Q_OBJECT

    // The card whose name reads `name`, and its status text.
    static QQuickItem* card(ConnectedShellStage& s, const QString& name) {
        // Only deviceCard0 to deviceCard3 are searched, and a missing index is skipped. A test
        // with more than four cards needs a higher bound.
        for (int i = 0; i < 4; ++i) {
            QQuickItem* c = s.item("deviceCard" + QString::number(i));
            if (!c) continue;
            for (const char* label : {"deviceCardName", "connectedDeviceName"})
                if (QQuickItem* n = QuickItems::findVisible(c, label); n && n->property("text").toString() == name) return c;
        }
        return nullptr;
    }
    // An absent card or label gives an empty string, so a QTRY_COMPARE on it keeps polling while
    // the list is being rebuilt.
    static QString status(ConnectedShellStage& s, const QString& name) {
        QQuickItem* c = card(s, name);
        QQuickItem* st = c ? QuickItems::findVisible(c, "deviceCardStatus") : nullptr;
        return st ? st->property("text").toString() : QString();
    }
    // True means the click was sent, not that a connection followed; callers poll the session for
    // that. The point is a third across and halfway down: a card 300 by 90 is pressed at (100, 45)
    // in its own coordinates, then mapped to the scene.
    static bool pressCard(ConnectedShellStage& s, const QString& name) {
        QQuickItem* c = card(s, name);
        if (!c || !QuickItems::waitForFrame(s.window)) return false;
        QTest::mouseClick(s.window, Qt::LeftButton, {}, c->mapToScene(QPointF(c->width() / 3, c->height() / 2)).toPoint());
        return true;
    }

private slots:
    // Switched away without a system mDNS daemon, the first player still
    // answers: its idle card says Online, and pressing it connects again.
    void thePlayerLeftBehindStaysOnlineAndConnects() {
        ConnectedShellStage s;
        QVERIFY(s.player.start());
        serveIdentity(s.player, "SN-DEN", "Den");
        FakePlayer study;
        QVERIFY(study.start());
        serveIdentity(study, "SN-STUDY", "Study");
        // Only Study is saved beforehand. Den comes in through showAndConnect, so the tab starts
        // with one connected card and one idle card.
        s.screen.app().preferences().saveRecentDevices({saved("Study", study.host(), "SN-STUDY")});
        QVERIFY(s.showAndConnect());
        QVERIFY(s.waitClick("bottom-chrome-tab-2"));
        QTRY_COMPARE_WITH_TIMEOUT(status(s, "Study"), QString("Online"), 15'000);

        QVERIFY(pressCard(s, "Study"));
        DeviceSession& session = s.screen.app().deviceSession();
        // Den is still the current device when Study is pressed, so having a device proves nothing
        // yet: the address must change too. The first operand guards the dereferences after it.
        QTRY_VERIFY_WITH_TIMEOUT(session.currentDevice() && session.currentDevice()->address == study.host() &&
                                     session.isCurrentDeviceHealthy(),
                                 10'000);
        QTRY_COMPARE_WITH_TIMEOUT(status(s, "Den"), QString("Online"), 30'000);

        QVERIFY(pressCard(s, "Den"));
        // Den's idle card already read Online, so this checks that the status was true: the same
        // player can be connected again.
        QTRY_VERIFY_WITH_TIMEOUT(session.currentDevice() && session.currentDevice()->address == s.player.host() &&
                                     session.isCurrentDeviceHealthy(),
                                 10'000);
    }

    // A name given on the player itself, read with its settings, names it on its card,
    // in its menu and in the saved list at once, not only on the settings page.
    void aNameGivenOnThePlayerNamesItsCardAndMenu_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void aNameGivenOnThePlayerNamesItsCardAndMenu() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        ConnectedShellStage s;
        s.useLanguage(language);
        QVERIFY(s.serveHandshake(QStringLiteral("SN-DEN")));
        FakeSettingsDevice settings;
        settings.info.data.about.deviceName = QStringLiteral("Den");
        // Installed once, before connecting. The test later changes settings.info in place and
        // expects the next settings read to return the new name.
        settings.install(s.player);
        QVERIFY(s.showAndConnect());
        QVERIFY(s.resizeTo(size));
        QVERIFY(s.waitClick("bottom-chrome-tab-2"));
        QTRY_COMPARE(s.item("connectedDeviceName")->property("text").toString(), QString("Den"));

        settings.info.data.about.deviceName = QStringLiteral("Kitchen");
        // Changing the fake's data sends nothing to the app. Opening the settings page is what
        // makes it read the name, and the later checks look for that name outside the page.
        QVERIFY(s.open("deviceSettingsButton", "dmpDeviceSettingsScreen"));
        QTRY_COMPARE(s.item("dmpDeviceSettingsScreen")->property("pageTitle").toString(), QString("Kitchen"));
        QVERIFY(s.leave("backButton", "dmpDeviceSettingsScreen"));
        QTRY_COMPARE(s.item("connectedDeviceName")->property("text").toString(), QString("Kitchen"));
        QVERIFY(s.waitClick("deviceMoreButton"));
        QTRY_VERIFY(s.item("deviceOptionsSheetName"));
        QCOMPARE(s.item("deviceOptionsSheetName")->property("text").toString(), QString("Kitchen"));
        QVERIFY(s.waitAtRest("deviceOptionsSheetName"));
        QVERIFY(!s.shot("devices_renamed_on_player_" + suffix).isEmpty());
        const QList<QJsonObject> savedPlayers = s.screen.app().preferences().getRecentDevices();
        // Must come before first(), which may not be called on an empty list.
        QVERIFY(!savedPlayers.isEmpty());
        QCOMPARE(savedPlayers.first().value("name").toString(), QString("Kitchen"));
    }

    // Disconnect in the connected player's options tells the player first:
    // the close frame goes over the link opened for it while HTTP was up.
    void disconnectSendsCloseOverTheLinkOpenedForIt() {
        ConnectedShellStage s;
        QVERIFY(s.serveHandshake(QStringLiteral("SN-DEN")));
        QVERIFY(s.showAndConnect());
        DeviceSession& session = s.screen.app().deviceSession();
        // With no socket on either side before the press, a close frame seen later can only have
        // come over a link opened during the disconnect.
        QVERIFY(!session.isWebSocketConnected());
        QCOMPARE(s.player.webSocketClientCount(), 0);
        QVERIFY(s.waitClick("bottom-chrome-tab-2"));
        QTRY_VERIFY(s.item("connectedDeviceName"));
        QVERIFY(s.waitClick("deviceMoreButton"));
        QVERIFY(s.pressAtRest("option_buttonDisconnect"));
        const auto closeFrames = [&] {
            // The whole object must match: {"type":"close"} counts, while the same object with one
            // more key does not. Text that is not JSON parses to an empty object and is not
            // counted either.
            int n = 0;
            for (const QString& frame : s.player.framesReceived())
                if (QJsonDocument::fromJson(frame.toUtf8()).object() == QJsonObject{{"type", "close"}}) ++n;
            return n;
        };
        QTRY_COMPARE(closeFrames(), 1);
        QTRY_VERIFY(!session.hasCurrentDevice());
        // The link must not outlive the disconnect: the player's socket count goes back to the 0
        // it had at the start.
        QTRY_COMPARE(s.player.webSocketClientCount(), 0);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included here,
// after the class.
QTEST_MAIN(TestScreenDevicesSwitch)
#include "tst_screen_devices_switch.moc"
