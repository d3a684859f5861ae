/*
 * Runs each PowerApi call against a fake player and checks both the HTTP request that leaves and
 * the outcome text that comes back. A data row carries a PowerCall; runPowerCall turns it into the
 * real coroutine and flattens its result to a string, while powerPath names the route the fake
 * player answers on. The route has to be set before the call runs, and the recorded requests are
 * read only after it has been awaited. Two more tests cover a missing device and an address given
 * by the caller.
 */
#include "api_test_fixture.h"
#include "api_test_probes.h"
#include "family_call_outcome.h"
#include "data/services/device_api/power_api.h"
#include <QtTest>

namespace {

enum class PowerCall { standby, screenOff, timer90Minutes, timerOff, timerStatus };

// Setting the timer and reading it share one route and differ only in the HTTP method, so the
// default branch serves the three timer calls.
QString powerPath(PowerCall c) {
    switch (c) {
    case PowerCall::standby: return QStringLiteral("/device/shutdown");
    case PowerCall::screenOff: return QStringLiteral("/device/screen-off");
    default: return QStringLiteral("/device/standby-timer");
    }
}

QCoro::Task<QString> runPowerCall(PowerApi& api, PowerCall c, QString deviceIp = {}) {
    switch (c) {
    case PowerCall::standby: co_return outcomeOf(co_await api.standbyDevice(deviceIp));
    case PowerCall::screenOff: co_return outcomeOf(co_await api.screenOffDevice(deviceIp));
    case PowerCall::timer90Minutes:
        // 90 minutes is 90 * 60 * 1000 = 5400000 ms, the delayMillis the data row expects in the
        // body.
        co_return outcomeOf(co_await api.setStandbyTimer(std::chrono::minutes(90), deviceIp));
    case PowerCall::timerOff: co_return outcomeOf(co_await api.setStandbyTimer(std::nullopt, deviceIp));
    case PowerCall::timerStatus: {
        const ApiResult<StandbyTimerStatus> r = co_await api.getStandbyTimerStatus(deviceIp);
        // The record may be read only after ok(), so a failure leaves here before r-> is used.
        if (!r.ok()) co_return outcomeOf(r);
        co_return QStringLiteral("active=%1 delay=%2").arg(r->active).arg(r->selectedDelayMillis);
    }
    }
    co_return QString();
}

}  // namespace

// Lets addColumn and QFETCH carry the enum in a QVariant. The macro specialises a Qt template, so
// it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(PowerCall)

class TstPowerApi : public QObject {
    Q_OBJECT
private slots:
    void requestAndReply_data() {
        QTest::addColumn<PowerCall>("call");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("outcome");
        const QByteArray post = "POST";
        QTest::newRow("standby: a true data flag is accepted")
            << PowerCall::standby << post << QByteArray() << 200 << QByteArray(R"({"code":0,"data":"true"})") << "ok";
        QTest::newRow("standby refused") << PowerCall::standby << post << QByteArray() << 200
                                         << QByteArray(R"({"code":0,"data":false})") << "fail error";
        QTest::newRow("standby on a server error") << PowerCall::standby << post << QByteArray() << 500
                                                   << QByteArray(R"({"code":500})") << "fail badResponse";
        // The very reply that standby accepts: here code 0 decides and the true data flag does not
        // rescue it.
        QTest::newRow("screen off needs the envelope, not the data flag")
            << PowerCall::screenOff << post << QByteArray("{}") << 200 << QByteArray(R"({"code":0,"data":"true"})")
            << "fail error";
        QTest::newRow("screen off") << PowerCall::screenOff << post << QByteArray("{}") << 200
                                    << QByteArray(R"({"code":"200","data":true})") << "ok";
        QTest::newRow("timer of 90 minutes in milliseconds")
            << PowerCall::timer90Minutes << post << QByteArray(R"({"delayMillis":5400000})") << 200
            << QByteArray(R"({"code":1,"data":true})") << "ok";
        // No delay is sent as an explicit 0, not as a missing key, and the reply needs no data.
        QTest::newRow("no delay switches the timer off") << PowerCall::timerOff << post
                                                         << QByteArray(R"({"delayMillis":0})") << 200
                                                         << QByteArray(R"({"code":1})") << "ok";
        QTest::newRow("timer status") << PowerCall::timerStatus << QByteArray("GET") << QByteArray() << 200
                                      << QByteArray(R"({"code":"200","data":{"active":"1","selectedDelayMillis":1800000,"remainingMillis":5}})")
                                      << "active=1 delay=1800000";
        // The envelope is valid but its data is no object, hence "error"; the next row does not
        // parse at all, hence "format".
        QTest::newRow("timer status with a list as data") << PowerCall::timerStatus << QByteArray("GET") << QByteArray() << 200
                                                          << QByteArray(R"({"code":1,"data":[]})") << "fail error";
        QTest::newRow("timer status not JSON") << PowerCall::timerStatus << QByteArray("GET") << QByteArray() << 200
                                               << QByteArray("busy") << "fail format";
    }
    void requestAndReply() {
        QFETCH(PowerCall, call);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, outcome);
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute(method, powerPath(call), FakeReply::json(reply, status));
        PowerApi power(*f.api);
        QCOMPARE(ApiTestFixture::await(runPowerCall(power, call)), outcome);
        const QByteArray contentType = method == "GET" ? QByteArray() : QByteArray("application/json");
        // Requests are looked up by path alone, so a call sent with the wrong method is still
        // found and reported as a mismatch. A GET has no body and is expected to name no content
        // type.
        const QString mismatch = requestMismatch(f.player.requests(powerPath(call)), method, {}, body, contentType);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    void withoutDeviceNothingIsSent_data() {
        QTest::addColumn<PowerCall>("call");
        QTest::newRow("standby") << PowerCall::standby;
        QTest::newRow("screen off") << PowerCall::screenOff;
        QTest::newRow("timer") << PowerCall::timerOff;
        QTest::newRow("timer status") << PowerCall::timerStatus;
    }
    void withoutDeviceNothingIsSent() {
        QFETCH(PowerCall, call);
        ApiTestFixture f;
        QVERIFY(f.start(/*bind=*/false));
        PowerApi power(*f.api);
        QCOMPARE(ApiTestFixture::await(runPowerCall(power, call)), QStringLiteral("fail endpointUnavailable"));
        // Counts requests on all paths, so a call sent to some other route would show up too.
        QCOMPARE(f.player.requests().size(), 0);
    }

    // An explicit address wins over the bound device, on port 5000.
    void explicitAddressWins() {
        ApiTestFixture f;
        QVERIFY(f.start());
        FakePlayer other;
        QVERIFY(other.start());
        other.setRoute("POST", QStringLiteral("/device/shutdown"), FakeReply::json(R"({"code":1})"));
        PowerApi power(*f.api);
        QCOMPARE(ApiTestFixture::await(runPowerCall(power, PowerCall::standby, other.host())), QStringLiteral("ok"));
        QCOMPARE(other.requestCount(QStringLiteral("/device/shutdown")), 1);
        // Together with the count above this shows that the call went to the given address instead
        // of the bound device, not to both.
        QCOMPARE(f.player.requests().size(), 0);
    }
};

QTEST_MAIN(TstPowerApi)
#include "tst_power_api.moc"
