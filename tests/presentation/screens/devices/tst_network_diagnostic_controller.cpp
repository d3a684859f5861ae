/*
 * Runs NetworkDiagnosticController against a scripted gateway and checks the texts, tones and
 * steps it exposes afterwards. A test fills `diagnosis`, hands over the services, starts the run
 * and waits for hasResults() before it reads the verdict. The two threshold tables call the static
 * tone functions directly, without a gateway or a run. The last test runs one controller twice to
 * pin down what carries over and what is reset.
 */
#include "app_localizations.h"
#include "fake_clock.h"
#include "fake_devices_gateway.h"
#include "presentation/screens/devices/network_diagnostic_controller.h"
#include <QSignalSpy>
#include <QTest>

namespace {
// The checks answer what the test scripts; the texts are the catalogue's defaults.
struct DiagnosticWorld : FakeDevicesGateway {
    FakeClock clock;
    // Declared after `clock`, so it is destroyed first and the clock outlives the services built
    // with it.
    std::unique_ptr<DevicesServices> servicesObject;
    DiagnosticWorld() { language.clear(); }
    DevicesServices* services() {
        // Built on first use and kept, so repeated calls hand out the same object. The qualified
        // name is needed because services() here hides the base's function of the same name.
        if (!servicesObject) servicesObject = FakeDevicesGateway::services(clock);
        return servicesObject.get();
    }
};

NetworkDiagnosticResult step(const QString& id, bool ok, QVariantMap data = {}) {
    return {ok, id, QString(), data};
}
}  // namespace

class TestNetworkDiagnosticController : public QObject {
    Q_OBJECT
    using Tone = NetworkDiagnosticController::Tone;

private slots:
    // A limit belongs to the worse tone: 49.9 is still green, 50 is yellow. NaN compares false
    // with every number, so its row pins red however the limits are tested.
    void latencyColours_data() {
        QTest::addColumn<double>("ms");
        QTest::addColumn<int>("tone");
        QTest::newRow("12.4") << 12.4 << int(Tone::green);
        QTest::newRow("49.9") << 49.9 << int(Tone::green);
        QTest::newRow("50") << 50.0 << int(Tone::yellow);
        QTest::newRow("100") << 100.0 << int(Tone::orange);
        QTest::newRow("200") << 200.0 << int(Tone::red);
        QTest::newRow("nan") << qQNaN() << int(Tone::red);
    }
    void latencyColours() {
        QFETCH(double, ms);
        QFETCH(int, tone);
        QCOMPARE(int(NetworkDiagnosticController::latencyTone(ms)), tone);
    }

    // Loss is a fraction: 0.05 means 5 % and is already yellow.
    void lossColours_data() {
        QTest::addColumn<double>("loss");
        QTest::addColumn<int>("tone");
        QTest::newRow("0") << 0.0 << int(Tone::green);
        QTest::newRow("0.05") << 0.05 << int(Tone::yellow);
        QTest::newRow("0.1") << 0.1 << int(Tone::orange);
        QTest::newRow("0.3") << 0.3 << int(Tone::red);
        QTest::newRow("1") << 1.0 << int(Tone::red);
    }
    void lossColours() {
        QFETCH(double, loss);
        QFETCH(int, tone);
        QCOMPARE(int(NetworkDiagnosticController::packetLossTone(loss)), tone);
    }

    // What the dialog shows after one run.
    void runShowsVerdictAndTiles_data() {
        QTest::addColumn<QList<NetworkDiagnosticResult>>("results");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("latency");
        QTest::addColumn<QString>("loss");
        QTest::addColumn<QColor>("lossColour");
        const QVariantMap good{{"avgLatency", 12.4}, {"packetLoss", 0.0}};
        QTest::newRow("all pass") << QList{step("step1_complete", true), step("step3_complete", true, good), step("step4_complete", true)}
                                  << true << "Network Connected" << "12ms" << "0.0%"
                                  << NetworkDiagnosticController::toneColor(Tone::green);
        // No step carries metrics here, so both texts stay empty. The red merely fills the column,
        // because the test compares the colour when there is a loss text.
        QTest::newRow("local network fails") << QList{step("step1_wifi_check", false)} << false << "Local Network Error"
                                             << "" << "" << NetworkDiagnosticController::toneColor(Tone::red);
        // Metrics of a failed step count too: loss 1.0 becomes "100.0%", while the absent
        // avgLatency leaves the latency text empty.
        QTest::newRow("all attempts time out")
            << QList{step("step1_complete", true), step("step3_all_timeout", false, {{"packetLoss", 1.0}})} << false
            << "Device Unreachable" << "" << "100.0%" << NetworkDiagnosticController::toneColor(Tone::red);
        QTest::newRow("unknown failed step") << QList{step("other", false)} << false << "Network Issue Detected" << ""
                                             << "" << NetworkDiagnosticController::toneColor(Tone::red);
        QTest::newRow("pass without latency") << QList{step("step1_complete", true)} << true << "Local Network OK" << ""
                                              << "" << NetworkDiagnosticController::toneColor(Tone::red);
    }
    void runShowsVerdictAndTiles() {
        QFETCH(QList<NetworkDiagnosticResult>, results);
        QFETCH(bool, success);
        QFETCH(QString, title);
        QFETCH(QString, latency);
        QFETCH(QString, loss);
        QFETCH(QColor, lossColour);
        DiagnosticWorld world;
        world.diagnosis = results;
        // Declared after `world`, so the controller goes first, while the services it points to
        // still exist.
        NetworkDiagnosticController dialog;
        dialog.setServices(world.services());
        dialog.runDiagnostic();
        QTRY_VERIFY(dialog.hasResults());
        QCOMPARE(dialog.success(), success);
        QCOMPARE(dialog.verdictTitle(), title);
        QCOMPARE(dialog.latencyText(), latency);
        QCOMPARE(dialog.packetLossText(), loss);
        if (!loss.isEmpty()) QCOMPARE(dialog.packetLossColor(), lossColour);
        // Green is fixed because the one row with a latency uses 12.4 ms. A new row at 50 ms or
        // more would need a latency colour column of its own.
        if (!latency.isEmpty()) QCOMPARE(dialog.latencyColor(), NetworkDiagnosticController::toneColor(Tone::green));
        QCOMPARE(dialog.steps().size(), results.size());
    }

    void metricsOfAnEarlierRunStay() {
        DiagnosticWorld world;
        world.diagnosis = {step("step3_complete", true, {{"avgLatency", 60.0}, {"packetLoss", 0.0}})};
        NetworkDiagnosticController dialog;
        dialog.setServices(world.services());
        dialog.runDiagnostic();
        QTRY_VERIFY(dialog.hasResults());
        dialog.setDetailsExpanded(true);
        // This run brings no metrics, so the 60 ms and its yellow tone checked below can only stem
        // from the first run.
        world.diagnosis = {step("step1_wifi_check", false)};
        dialog.runDiagnostic();
        // Read without waiting, so the panel has to close within runDiagnostic() itself.
        QVERIFY(!dialog.detailsExpanded());  // a retry closes the panel
        QTRY_VERIFY(dialog.hasResults());
        QCOMPARE(dialog.latencyText(), QString("60ms"));
        QCOMPARE(dialog.latencyColor(), NetworkDiagnosticController::toneColor(Tone::yellow));
        // On an empty list value(0) gives an invalid variant and thus an empty map, so the test
        // fails on the name instead of reading out of range.
        const QVariantMap row = dialog.steps().value(0).toMap();
        QCOMPARE(row.value("name").toString(), QString("Local Network"));
        QVERIFY(!row.value("explanation").toString().isEmpty());
    }
};

QTEST_MAIN(TestNetworkDiagnosticController)
#include "tst_network_diagnostic_controller.moc"
