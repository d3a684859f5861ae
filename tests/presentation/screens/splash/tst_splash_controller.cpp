/*
 * Checks the splash's timing and routing on a fake clock: a test plants a saved-device check,
 * reports the first frame, moves the clock and counts the routeKnown and routeReady signals. The
 * first signal follows the check's answer, the second waits for both the check and the intro, and
 * disposal silences what is still to come. The planted check is a coroutine sleeping on the same
 * clock, so a test picks the exact millisecond of its answer. The root check instead runs against
 * preferences stored in a real app root.
 */
#include "fake_clock.h"
#include "my_app.h"
#include "platform/plugin_registry.h"
#include "platform/preferences_plugin.h"
#include "presentation/screens/splash/splash_controller.h"
#include "providers/mdns_device_provider.h"
#include <QJSEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <thread>

// The first routing: the intro's timing and the saved-device answer.
class TestSplashController : public QObject {
    Q_OBJECT

    static QCoro::Task<bool> answerAfter(FakeClock* clock, qint64 ms, bool answer) {
        // The arguments are copied into the coroutine's frame and outlast the sleep, but the clock
        // is only pointed to; it must outlive the task, so declare it before the controller.
        co_await clock->sleep(ms);
        co_return answer;
    }

private slots:
    // Two frames swapped on the render thread before the window's thread runs
    // the first queued call: the hand-over is still reported once.
    void theHandOverIsReportedOnceForTwoQuickSwaps() {
        QJSEngine engine;
        engine.globalObject().setProperty("reports", 0);
        // The weights tell a repeat from a wrong flag: one report with firstRun true gives 1, two
        // give 2, and a report with false adds 100.
        const QJSValue callback = engine.evaluate("(function(firstRun) { reports = reports + (firstRun ? 1 : 100) })");
        QQuickWindow window;
        SplashController splash;
        splash.reportUiReadyAfterNextFrame(&window, callback, true);
        std::thread renderThread([&window] {
            emit window.frameSwapped();
            emit window.frameSwapped();
        });
        // Joining before any event is processed puts both swaps ahead of the first queued call,
        // which is the race under test.
        renderThread.join();
        QCoreApplication::processEvents();
        // A second pass runs whatever the first one may have queued, so a late duplicate report
        // would still be counted.
        QCoreApplication::processEvents();
        QCOMPARE(engine.globalObject().property("reports").toInt(), 1);
    }

    void routesOnlyAfterIntroAndCheck_data() {
        QTest::addColumn<qint64>("checkMs");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<qint64>("routedAtMs");
        QTest::newRow("quick check, nothing saved") << qint64(10) << false << qint64(2'600);
        QTest::newRow("quick check, saved") << qint64(10) << true << qint64(2'600);
        // The check's time counts from the first frame, not from the intro's start: counted from
        // 500 ms, this answer would come at 10,500.
        QTest::newRow("check of 10 s keeps the finished intro") << qint64(10'000) << true << qint64(10'000);
    }
    void routesOnlyAfterIntroAndCheck() {
        QFETCH(qint64, checkMs);
        QFETCH(bool, saved);
        QFETCH(qint64, routedAtMs);
        FakeClock clock;
        SplashController splash(clock);
        splash.setSavedDeviceCheck([&] { return answerAfter(&clock, checkMs, saved); });
        QSignalSpy routed(&splash, &SplashController::routeReady);
        splash.firstFrameShown();
        clock.advance(499);
        QVERIFY(!splash.introRunning());  // background only for the first 500 ms
        clock.advance(1);
        QVERIFY(splash.introRunning());
        // Stops 1 ms short of the routing: 500 ms are already spent, so for 2,600 this moves 2,099
        // to reach 2,599, and the next single millisecond must route.
        clock.advance(routedAtMs - 500 - 1);
        QCOMPARE(routed.size(), 0);
        clock.advance(1);
        QCOMPARE(routed.size(), 1);
        QCOMPARE(routed.first().first().toBool(), saved);
        QVERIFY(splash.introFinished());
    }

    // The answer is told as it comes, while the intro still plays, so the page
    // can build its target before the hand-over.
    void tellsTheAnswerBeforeTheIntroEnds_data() {
        QTest::addColumn<bool>("saved");
        QTest::newRow("saved") << true;
        QTest::newRow("nothing saved") << false;
    }
    void tellsTheAnswerBeforeTheIntroEnds() {
        QFETCH(bool, saved);
        FakeClock clock;
        SplashController splash(clock);
        // 900 ms lies after the intro's start at 500 and before its end at 2,600, so the answer
        // arrives mid-intro.
        splash.setSavedDeviceCheck([&] { return answerAfter(&clock, 900, saved); });
        QSignalSpy known(&splash, &SplashController::routeKnown);
        QSignalSpy routed(&splash, &SplashController::routeReady);
        splash.firstFrameShown();
        clock.advance(899);
        QCOMPARE(known.size(), 0);
        clock.advance(1);
        QCOMPARE(known.size(), 1);
        QCOMPARE(known.first().first().toBool(), saved);
        QVERIFY(splash.introRunning());
        QCOMPARE(routed.size(), 0);
        // Ends at 5,900 ms, well past the intro: the route goes out then, without telling the
        // answer a second time.
        clock.advance(5'000);
        QCOMPARE(known.size(), 1);  // once
        QCOMPARE(routed.size(), 1);
    }

    void disposalEndsBothWaitsWithoutRouting() {
        FakeClock clock;
        SplashController splash(clock);
        splash.setSavedDeviceCheck([&] { return answerAfter(&clock, 100, true); });
        QSignalSpy routed(&splash, &SplashController::routeReady);
        splash.firstFrameShown();
        clock.advance(1'000);
        // By now the 100 ms check has answered and the intro is still playing, so its end at 2,600
        // ms is what must no longer route.
        splash.dispose();
        clock.advance(5'000);
        QCOMPARE(routed.size(), 0);
    }

    void aPageThatWentAwayIsNotToldTheAnswer() {
        FakeClock clock;
        SplashController splash(clock);
        // The answer is due at 1,500 ms, after the disposal at 1,000, so the check is still out
        // when the page goes.
        splash.setSavedDeviceCheck([&] { return answerAfter(&clock, 1'500, true); });
        QSignalSpy known(&splash, &SplashController::routeKnown);
        splash.firstFrameShown();
        clock.advance(1'000);
        splash.dispose();
        clock.advance(5'000);
        QCOMPARE(known.size(), 0);  // nothing is built ahead for it
    }

    // The real root's check: saved players, configured DACs, and stored data it cannot read.
    void rootCheckReadsPlayersAndDacs_data() {
        QTest::addColumn<QString>("recentDevices");
        QTest::addColumn<QString>("dacDevices");
        QTest::addColumn<bool>("hasSaved");
        const QString player = R"([{"name":"Living","address":"192.168.1.50","port":5000,"sn":"abc"}])";
        QTest::newRow("empty profile") << QString() << QString() << false;
        QTest::newRow("only a configured DAC") << QString() << R"([{"name":"DAC-ZOD1","address":"192.168.1.60"}])" << true;
        QTest::newRow("a saved player") << player << QString() << true;
        // One unreadable list spoils the whole answer: the valid player does not count, and the
        // splash routes as if nothing were saved.
        QTest::newRow("a saved player, malformed DAC list") << player << "{not json" << false;
    }
    void rootCheckReadsPlayersAndDacs() {
        QFETCH(QString, recentDevices);
        QFETCH(QString, dacDevices);
        QFETCH(bool, hasSaved);
        PluginRegistry registry;
        auto store = std::make_unique<PreferencesPlugin>();
        // An empty column leaves the key unset, so the row tests a missing preference rather than
        // an empty string. Values go in before the store is moved into the registry.
        if (!recentDevices.isEmpty()) store->setValue("recent_devices", recentDevices);
        if (!dacDevices.isEmpty()) store->setValue("dac_configured_devices", dacDevices);
        registry.registrarFor(QStringLiteral("preferences"))->addPlugin(std::move(store));
        MyApp app(registry, {"en", "US"});
        FakeClock clock;
        SplashController splash(clock);
        splash.setSessionObject(&app.mdnsDeviceProvider());  // as the page sets it
        QSignalSpy routed(&splash, &SplashController::routeReady);
        splash.firstFrameShown();
        clock.advance(SplashController::kIntroDelayMs + SplashController::kIntroDurationMs);
        // The fake clock brings the intro to its end; the try-compare then spins the real event
        // loop until the root's own check has answered as well.
        QTRY_COMPARE(routed.size(), 1);
        QCOMPARE(routed.first().first().toBool(), hasSaved);
    }

    void easedIntervalsClampAndEaseOut() {
        // Outside its interval the value clamps: -1 lies before the start and gives 0, 0.5 lies
        // past the end at 0.14 and gives 1.
        QCOMPARE(SplashController::intervalValue(-1, 0, 0.14), 0.0);
        QCOMPARE(SplashController::intervalValue(0.5, 0, 0.14), 1.0);
        // 0.29 is the middle of 0 to 0.58, where a linear curve would give 0.5.
        const double half = SplashController::intervalValue(0.29, 0, 0.58);
        QVERIFY2(half > 0.7 && half < 0.95, qPrintable(QString::number(half)));  // ease-out: well past half way
    }
};

// The first test creates a QQuickWindow, which needs a GUI application, so the guiless main would
// not do here.
QTEST_MAIN(TestSplashController)
#include "tst_splash_controller.moc"
