// Opt-in benchmark (VSN_BENCH=1; tools/bench-api-commands.sh): sequential
// music command round trips to the fake player on loopback. Skipped in the
// ordinary suite, so no timing is ever asserted.
#include "api_test_fixture.h"
#include "fake_device_routes.h"
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTest>
#include <algorithm>

class TestApiCommandBenchmark : public QObject {
    Q_OBJECT
private slots:
    void sequentialCommandRoundTrips() {
        if (qEnvironmentVariableIntValue("VSN_BENCH") != 1) QSKIP("benchmark: run with VSN_BENCH=1");
        const int rounds = qEnvironmentVariableIsSet("VSN_BENCH_ROUNDS") ? qEnvironmentVariableIntValue("VSN_BENCH_ROUNDS") : 1000;
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
        ApiTestFixture f;
        QVERIFY(f.start());
        FakeDeviceRoutes::installCommandRoute(f.player);
        for (int i = 0; i < 20; ++i) QVERIFY(ApiTestFixture::await(f.playback->nextTrack()).success);  // warm-up
        QList<qint64> micros;
        micros.reserve(rounds);
        QElapsedTimer timer;
        for (int i = 0; i < rounds; ++i) {
            timer.start();
            const MusicCommandResult r = ApiTestFixture::await(f.playback->nextTrack());
            micros.append(timer.nsecsElapsed() / 1000);
            QVERIFY(r.success);
        }
        std::sort(micros.begin(), micros.end());
        const auto at = [&](double q) { return micros.at(qMin<qsizetype>(micros.size() - 1, qsizetype(q * micros.size()))); };
        const QByteArray line = QStringLiteral("BENCH music command round trips: n=%1 median=%2 us p99=%3 us max=%4 us")
                                    .arg(rounds)
                                    .arg(at(0.5))
                                    .arg(at(0.99))
                                    .arg(micros.last())
                                    .toUtf8();
        fprintf(stdout, "%s\n", line.constData());
        fflush(stdout);
    }
};

QTEST_GUILESS_MAIN(TestApiCommandBenchmark)
#include "tst_api_command_benchmark.moc"
