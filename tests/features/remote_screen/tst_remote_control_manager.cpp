#include "features/remote_screen/data/realtime_session_control.h"
#include "features/remote_screen/presentation/remote_control_manager.h"
#include "presentation/navigation/app_navigator.h"
#include "presentation/navigation/app_route_rules.h"
#include "remote_session_stage.h"
#include <QSignalSpy>
#include <QTest>

// Opening remote control: the realtime session is asked for first and let go
// on every way out, with the reason of each.
namespace {
struct ScriptedSession final : RealtimeSessionControl {
    bool available = true;
    bool socket = true;
    QStringList log;
    QCoro::Task<bool> ensureRealtimeSession(QString reason) override {
        log << "ensure:" + reason;
        co_return available;
    }
    void releaseRealtimeSession(const QString& reason) override { log << "release:" + reason; }
    bool webSocketConnected() const override { return socket; }
};

// A manager over a session stage, holding the scripted realtime session.
struct ManagerStage {
    RemoteSessionStage stage;
    ScriptedSession session;
    AppNavigator navigator{stage.clock};
    RemoteControlManager manager{stage.clock};
    QQuickItem context;
    QQuickItem navigatorWithoutPages;  // takes no route: every push is refused

    ManagerStage() {
        stage.provider.setRealtimeSessionControl(&session);
        manager.setProvider(&stage.provider);
        manager.setNavigator(&navigator);
    }
    void start(bool afterLaunch = false) {
        manager.startRemoteControl(&context, afterLaunch);
        stage.clock.advance(0);
    }
};
}  // namespace

class TestRemoteControlManager : public QObject {
    Q_OBJECT
private slots:
    void everyWayOutLetsTheSessionGo_data() {
        QTest::addColumn<bool>("available");
        QTest::addColumn<bool>("socket");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<bool>("notConnected");
        QTest::addColumn<bool>("hasNavigator");
        QTest::addColumn<bool>("afterLaunch");
        QTest::addColumn<QString>("failure");
        QTest::newRow("no player") << false << true << QStringList{"ensure:remote_control_start"} << true << true << false
                                   << QString();
        QTest::newRow("socket down") << true << false
                                     << QStringList{"ensure:remote_control_start", "release:remote_control_websocket_unavailable"}
                                     << true << true << false << QString();
        // No navigator to take the page: it ends at once, lets go and says why.
        QTest::newRow("page refused") << true << true
                                      << QStringList{"ensure:remote_control_start", "release:remote_control_exit"} << false
                                      << false << false << "toastScreenMirroringFailed";
        QTest::newRow("no navigator after a launch")
            << true << true << QStringList{"ensure:remote_control_start", "release:remote_control_exit"} << false << false
            << true << "startRemoteControlFailed";
        // A push the navigator turns down ends quietly.
        QTest::newRow("push turned down") << true << true
                                          << QStringList{"ensure:remote_control_start", "release:remote_control_exit"}
                                          << false << true << false << QString();
    }
    void everyWayOutLetsTheSessionGo() {
        QFETCH(bool, available);
        QFETCH(bool, socket);
        QFETCH(QStringList, log);
        QFETCH(bool, notConnected);
        QFETCH(bool, hasNavigator);
        QFETCH(bool, afterLaunch);
        QFETCH(QString, failure);
        ManagerStage m;
        m.session.available = available;
        m.session.socket = socket;
        if (hasNavigator) m.navigator.setRootNavigator(&m.navigatorWithoutPages);
        QSignalSpy told(&m.manager, &RemoteControlManager::notConnected);
        QSignalSpy failed(&m.manager, &RemoteControlManager::failed);
        m.start(afterLaunch);
        QCOMPARE(m.session.log, log);
        QCOMPARE(told.size(), notConnected ? 1 : 0);
        QCOMPARE(failed.size(), failure.isEmpty() ? 0 : 1);
        if (!failure.isEmpty()) {
            QCOMPARE(failed[0][0].toString(), failure);
            QCOMPARE(failed[0][1].toStringList().size(), 1);
        }
        QVERIFY(!m.stage.provider.remoteControlRouteActive());
    }

    // The press starts the media framework while the player's session is
    // asked for, so the page seldom waits for it.
    void thePressStartsTheMediaFramework() {
        ManagerStage m;
        m.stage.factory.media.emplace();
        m.stage.factory.media->start();
        m.start();
        QCOMPARE(m.session.log.value(0), QStringLiteral("ensure:remote_control_start"));
        QCOMPARE(m.stage.factory.mediaStarts, 1);
    }

    // The storage browser hands over to the player's screen as it closes,
    // while its own opening still holds the navigator: the page waits that
    // out, then opens.
    void aNavigatorStillInTransitionIsWaitedFor() {
        ManagerStage m;
        m.navigator.setRootNavigator(&m.navigatorWithoutPages);
        QVERIFY(m.navigator.tryLockTransition(&m.navigatorWithoutPages, AppRouteMotion::Standard));
        m.start();
        QCOMPARE(m.session.log, QStringList{"ensure:remote_control_start"});
        QVERIFY(m.stage.provider.remoteControlRouteActive());
        // This navigator has no pages: the push reaching it is its warning.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("navigator has no pushRoute"));
        m.stage.clock.advance(AppRouteRules::lockMs(AppRouteMotion::Standard));
        QTRY_COMPARE(m.session.log, (QStringList{"ensure:remote_control_start", "release:remote_control_exit"}));
        QVERIFY(!m.stage.provider.remoteControlRouteActive());
    }

    void withoutTheProviderTheSetUpIsAtFault() {
        ManagerStage m;
        m.manager.setProvider(nullptr);
        QSignalSpy faulty(&m.manager, &RemoteControlManager::configurationError);
        m.start();
        QCOMPARE(faulty.size(), 1);
        QVERIFY(m.session.log.isEmpty());
    }

    void aSecondStartWhileOneIsUnderWayDoesNothing() {
        ManagerStage m;
        m.stage.provider.setRemoteControlRouteActive(true);
        m.start();
        QVERIFY(m.session.log.isEmpty());
    }
};

QTEST_MAIN(TestRemoteControlManager)
#include "tst_remote_control_manager.moc"
