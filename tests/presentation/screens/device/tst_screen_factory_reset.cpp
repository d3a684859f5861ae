#include "connected_shell_stage.h"
#include "data/services/preferences/preferences_utils.h"
#include "data/services/session/device_session.h"
#include "presentation/app/app_window_content.h"
#include "quick_items.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// A factory reset in the app's own window over the real root and a loopback
// player. Its own program: the app's window takes the first engine of the
// process, as in the app.
class TestScreenFactoryReset : public QObject {
    Q_OBJECT

private slots:
    // In the app's own window, started with the player saved and the reset
    // pressed where a user finds it: after the reset the player reboots, and
    // the app starts again at the splash and comes back to Home with the player.
    void resetStartsTheAppAgainAtHome() {
        ConnectedShellStage s;
        QVERIFY(s.serveHandshake(QStringLiteral("SN-R")));
        s.screen.app().preferences().saveLastConnectedDevice(QStringLiteral("Den"), s.player.host(), 5000,
                                                             std::nullopt, QStringLiteral("SN-R"));
        s.shellQml = "import VessanyWindow\nAppWindow {}";
        QVERIFY(s.show());
        // Pages are built between frames, as the app's engine builds them: the
        // new splash's shell is still being made when the pages the reset
        // replaced are gone.
        s.screen.engine().setIncubationController(s.window->incubationController());
        QVERIFY(AppWindowContent::fill(*s.window));
        DeviceSession& session = s.screen.app().deviceSession();
        QTRY_VERIFY_WITH_TIMEOUT(s.item("home-screen"), 15'000);
        QTRY_VERIFY_WITH_TIMEOUT(session.isCurrentDeviceHealthy(), 15'000);

        // Devices tab, the player's settings, About, Factory Reset: the pages of the tab's own navigator.
        QVERIFY(s.waitAndClick("bottom-chrome-tab-2"));
        QVERIFY(s.waitClick("deviceSettingsButton"));
        QVERIFY(s.waitFor("sectionHeader_about"));
        QuickItems::scrollIntoView(s.item("sectionHeader_about"));
        QVERIFY(s.waitClick("sectionHeader_about"));
        QVERIFY(s.waitClick("about-restore"));
        QVERIFY(s.waitClick("restoreFactoryButton"));
        QVERIFY(s.pressAtRest("appConfirmationConfirm"));
        QVERIFY(s.player.waitForFrame([](const QString& frame) {
            return QJsonDocument::fromJson(frame.toUtf8()).object() == QJsonObject{{"type", "restoreFactory"}};
        }));

        // The player goes away while it resets, and comes back at its address.
        const QHostAddress address = s.player.address();
        s.player.stop();
        QTRY_VERIFY(s.item("splashPage"));
        QVERIFY(!s.item("restoreFactoryScreen"));
        QVERIFY(s.player.startAt(address));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("home-screen"), 20'000);
        QVERIFY(!s.item("splashPage"));
        QTRY_VERIFY_WITH_TIMEOUT(session.isCurrentDeviceHealthy(), 30'000);
        QCOMPARE(session.currentDevice()->address, s.player.host());
        QTRY_COMPARE(s.item("commonAppBarTitle")->property("text").toString(), QStringLiteral("Den"));
    }
};

QTEST_MAIN(TestScreenFactoryReset)
#include "tst_screen_factory_reset.moc"
