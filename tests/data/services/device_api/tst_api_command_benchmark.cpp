// Opt-in benchmark (VSN_BENCH=1; tools/bench-api-commands.sh): sequential
// music command round trips to the fake player on loopback, alternated with a
// baseline of the same request replayed over one raw keep-alive HTTP/1.1
// connection, so the printed ratio shows the client's own cost on any
// machine. Skipped in the ordinary suite, so no timing is ever asserted.
#include "api_test_fixture.h"
#include "fake_device_routes.h"
#include <QCoroAbstractSocket>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTcpSocket>
#include <QTest>
#include <algorithm>

namespace {
// The request exactly as the player received it, ready to send again.
QByteArray replayableRequest(const RecordedRequest& r) {
    QByteArray out = r.method + ' ' + r.rawTarget + " HTTP/1.1\r\n";
    for (auto it = r.headers.cbegin(); it != r.headers.cend(); ++it)
        if (it.key() != "connection") out += it.key() + ": " + it.value() + "\r\n";
    return out + "Connection: keep-alive\r\n\r\n" + r.body;
}

// One exchange on a kept-alive socket: true once a whole 200 reply is read.
QCoro::Task<bool> rawExchange(QTcpSocket& socket, const QByteArray& request) {
    socket.write(request);
    QByteArray reply;
    qsizetype complete = -1;
    while (complete < 0 || reply.size() < complete) {
        if (!socket.bytesAvailable() && !co_await qCoro(socket).waitForReadyRead(5'000)) co_return false;
        reply += socket.readAll();
        const qsizetype headEnd = reply.indexOf("\r\n\r\n");
        if (complete < 0 && headEnd >= 0) {
            const qsizetype at = reply.toLower().indexOf("content-length:");
            if (at < 0 || at > headEnd) co_return false;
            complete = headEnd + 4 + reply.mid(at + 15, reply.indexOf("\r\n", at) - at - 15).trimmed().toLongLong();
        }
    }
    co_return reply.startsWith("HTTP/1.1 200");
}

qint64 quantile(QList<qint64> micros, double q) {
    std::sort(micros.begin(), micros.end());
    return micros.at(qMin<qsizetype>(micros.size() - 1, qsizetype(q * micros.size())));
}

QByteArray quantiles(const char* what, const QList<qint64>& micros) {
    return QStringLiteral("BENCH %1: n=%2 median=%3 us p99=%4 us max=%5 us")
        .arg(QLatin1String(what))
        .arg(micros.size())
        .arg(quantile(micros, 0.5))
        .arg(quantile(micros, 0.99))
        .arg(*std::max_element(micros.begin(), micros.end()))
        .toUtf8();
}
}  // namespace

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
        const QByteArray request = replayableRequest(f.player.requests(QStringLiteral("/music/command")).last());
        QTcpSocket raw;
        raw.connectToHost(f.player.address(), FakePlayer::kHttpPort);
        QVERIFY(raw.waitForConnected(5'000));
        for (int i = 0; i < 20; ++i) QVERIFY(ApiTestFixture::await(rawExchange(raw, request)));  // warm-up
        // Alternated round by round, so both see the same load on the machine.
        QList<qint64> micros, rawMicros;
        micros.reserve(rounds);
        rawMicros.reserve(rounds);
        QElapsedTimer timer;
        for (int i = 0; i < rounds; ++i) {
            timer.start();
            const MusicCommandResult r = ApiTestFixture::await(f.playback->nextTrack());
            micros.append(timer.nsecsElapsed() / 1000);
            QVERIFY(r.success);
            timer.start();
            QVERIFY(ApiTestFixture::await(rawExchange(raw, request)));
            rawMicros.append(timer.nsecsElapsed() / 1000);
        }
        const auto ratio = [&](double q) {
            return QString::number(double(quantile(micros, q)) / double(qMax<qint64>(1, quantile(rawMicros, q))), 'f', 2);
        };
        const QByteArray lines = quantiles("music command round trips", micros) + '\n'
                                 + quantiles("raw keep-alive HTTP/1.1 baseline", rawMicros) + '\n'
                                 + QStringLiteral("BENCH ratio to baseline: median %1x p99 %2x").arg(ratio(0.5), ratio(0.99)).toUtf8();
        fprintf(stdout, "%s\n", lines.constData());
        fflush(stdout);
    }
};

QTEST_GUILESS_MAIN(TestApiCommandBenchmark)
#include "tst_api_command_benchmark.moc"
