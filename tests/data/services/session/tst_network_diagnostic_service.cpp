/*
 * Checks the network diagnostic at two levels: the verdict functions on plain values, then whole
 * service runs on a fake clock with a fixed connectivity result and replaced probes. A run is a
 * coroutine, so runOnFakeClock starts it and keeps moving the clock until the list of step results
 * arrives. The probes must be filled in before the service is built from them.
 */
#include "domain/device/network_diagnostic_verdict.h"
#include "data/services/session/network_diagnostic_service.h"
#include "fake_clock.h"
#include "fake_player.h"
#include "platform/connectivity_plugin.h"
#include <QTest>

namespace {
class FixedConnectivity : public ConnectivityPlugin {
public:
    QList<Result> results{Result::Ethernet};
    QList<Result> checkConnectivity() const override { return results; }
};

// Drives a task to its end by moving fake time. While no result is there, a poll advances the
// clock by 100 ms, at most 200 times, which allows 20,000 ms of fake time. If the task is still
// unfinished when the real 60 s limit passes, value() throws.
template <class T>
T runOnFakeClock(FakeClock& clock, QCoro::Task<T> task) {
    auto out = std::make_shared<std::optional<T>>();
    // The lambda captures nothing and takes both values as parameters: parameters live in the
    // coroutine frame, while captures would die with the temporary lambda. The shared pointer
    // keeps the result slot alive even if the wait gives up first.
    [](QCoro::Task<T> t, std::shared_ptr<std::optional<T>> o) -> QCoro::Task<> { *o = co_await t; }(std::move(task), out);
    int steps = 0;
    QTest::qWaitFor([&] {
        if (!out->has_value() && steps++ < 200) clock.advance(100);
        return out->has_value();
    }, 60'000);
    return out->value();
}
}  // namespace

class TestNetworkDiagnosticService : public QObject {
    Q_OBJECT
private slots:
    void localNetworkStep_data() {
        QTest::addColumn<bool>("lan");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("step");
        QTest::newRow("wired or wireless with an address") << true << "192.168.1.5" << "step1_complete";
        // The address is valid here, so the missing interface alone decides the verdict.
        QTest::newRow("no LAN interface") << false << "192.168.1.5" << "step1_wifi_check";
        QTest::newRow("no address") << true << "" << "step1_ip_check";
        QTest::newRow("unconfigured") << true << "0.0.0.0" << "step1_ip_invalid";
        QTest::newRow("link-local") << true << "169.254.3.4" << "step1_ip_invalid";
    }
    void localNetworkStep() {
        QFETCH(bool, lan);
        QFETCH(QString, ip);
        QFETCH(QString, step);
        // The data column cannot hold a missing address, so an empty string stands for nullopt.
        QCOMPARE(NetworkDiagnosticVerdict::localNetworkStep(lan, ip.isEmpty() ? std::nullopt : std::optional<QString>(ip)),
                 step);
    }

    void latencySummary() {
        // The average covers successes only, (10 + 20) / 2 = 15, while the loss counts every
        // attempt, 1 of 3.
        const auto two = NetworkDiagnosticVerdict::summarise({10, 20, std::nullopt});
        QCOMPARE(two.avgLatencyMs, 15.0);
        QCOMPARE(two.successCount, 2);
        QCOMPARE(two.totalCount, 3);
        QVERIFY(qAbs(two.packetLoss - 1.0 / 3) < 1e-9);
        const auto none = NetworkDiagnosticVerdict::summarise({std::nullopt, std::nullopt, std::nullopt});
        QCOMPARE(none.packetLoss, 1.0);
        QCOMPARE(none.avgLatencyMs, 0.0);
    }

    void aClosedPortEndsTheRunAtStepThree() {
        FakePlayer player;
        QVERIFY(player.start());
        const QString host = player.host();
        player.stop();
        FakeClock clock;
        FixedConnectivity connectivity;  // a wired desktop passes step 1
        NetworkDiagnosticService::Probes probes;
        probes.localAddress = [] { return std::optional<QString>("127.0.0.1"); };
        NetworkDiagnosticService service(clock, &connectivity, probes);
        const auto results = runOnFakeClock(clock, service.runFullDiagnostic(
                                                       ServiceInfo({}, "Hall", "_vsnctrl._tcp", host, host, 5000)));
        // With every attempt lost the run stops after step 3, so no step 4 entry follows.
        QCOMPARE(results.size(), 2);
        QCOMPARE(results[0].step, QString("step1_complete"));
        QCOMPARE(results[1].step, QString("step3_all_timeout"));
        QCOMPARE(results[1].data.value("packetLoss").toDouble(), 1.0);
    }

    void measuredAttemptsAreAveraged() {
        FakeClock clock;
        FixedConnectivity connectivity;
        connectivity.results = {ConnectivityPlugin::Result::Wifi};
        // One sample is taken per attempt, so the run must make no more than three. The probe
        // refers to these locals, which therefore have to outlive the service.
        QList<std::optional<qint64>> samples{10, 20, std::nullopt};
        QList<qint64> attemptTimes;
        NetworkDiagnosticService::Probes probes;
        probes.localAddress = [] { return std::optional<QString>("192.168.1.5"); };
        probes.timedConnect = [&](QString, int, int) -> QCoro::Task<std::optional<qint64>> {
            attemptTimes << clock.nowMs();
            co_return samples.takeFirst();
        };
        probes.tcpReachable = [](QString, int, int) -> QCoro::Task<bool> { co_return true; };
        NetworkDiagnosticService service(clock, &connectivity, probes);
        const auto results = runOnFakeClock(
            clock, service.runFullDiagnostic(ServiceInfo({}, "Hall", "_vsnctrl._tcp", "h", "192.168.1.20", 5000)));
        QCOMPARE(results.size(), 3);
        QCOMPARE(results[1].step, QString("step3_complete"));
        QCOMPARE(results[1].data.value("avgLatency").toDouble(), 15.0);
        QCOMPARE(results[1].data.value("successCount").toInt(), 2);
        QCOMPARE(results[1].data.value("totalCount").toInt(), 3);
        QCOMPARE(results[2].step, QString("step4_complete"));
        QCOMPARE(attemptTimes.size(), 3);
        // Fake time, not real time: the second attempt has to wait at least 500 ms after the
        // first.
        QVERIFY(attemptTimes[1] - attemptTimes[0] >= 500);
    }
};

QTEST_MAIN(TestNetworkDiagnosticService)
#include "tst_network_diagnostic_service.moc"
