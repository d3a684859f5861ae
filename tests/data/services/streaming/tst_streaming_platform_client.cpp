#include "core/async/detached_task.h"
#include "data/services/streaming/platform/streaming_platform_client.h"
#include "fake_clock.h"
#include "fake_tls_platform.h"
#include "hostile_tls_platform.h"
#include <QtTest>

namespace {
using Mode = HostileTlsPlatform::Mode;
constexpr qint64 kDeadlineMs = 20'000;
constexpr qint64 kCapBytes = 1 << 20;

QByteArray nested(int depth) { return QByteArray(depth, '[') + QByteArray(depth, ']'); }

// Runs one request to its end. Fake time moves only when the client can be
// waiting on nothing but it: a pause before a retry (a timer due before the
// deadline), or a peer that holds its answer once it has been asked.
struct Run {
    FakeClock clock;
    StreamingPlatformClient client{clock, QStringLiteral("[TestPlatform] ")};
    Run() { client.useLoopbackTls(FakeTlsPlatform::clientConfiguration()); }

    // `send` to its end, for a peer that answers at once.
    Outcome<PlatformReply> sendNow(PlatformRequest request) {
        std::optional<Outcome<PlatformReply>> out;
        auto task = [](StreamingPlatformClient& c, PlatformRequest r, std::optional<Outcome<PlatformReply>>& o) -> QCoro::Task<> {
            o = co_await c.send(std::move(r));
        };
        Async::startDetached(task(client, std::move(request), out), "platform client test");
        if (!QTest::qWaitFor([&] { return out.has_value(); }, 30'000))
            return Outcome<PlatformReply>(Failure{OutcomeKind::Failed, QStringLiteral("never ended")});
        return *out;
    }

    Outcome<QJsonObject> go(PlatformRequest request, const HostileTlsPlatform& peer, bool peerHolds) {
        auto out = std::make_shared<std::optional<Outcome<QJsonObject>>>();
        auto run = [](StreamingPlatformClient& c, PlatformRequest r,
                      std::shared_ptr<std::optional<Outcome<QJsonObject>>> o) -> QCoro::Task<> {
            *o = co_await c.sendForObject(std::move(r));
        };
        const qint64 deadlineAt = clock.nowMs() + request.limits.deadlineMs;
        Async::startDetached(run(client, std::move(request), out), "platform client test");
        int seen = 0;
        while (!*out) {
            const bool moved = QTest::qWaitFor([&] {
                if (*out) return true;
                const qint64 due = clock.nextDueMs();
                if (due >= 0 && due < deadlineAt) return true;
                const bool streaming = peer.mode != Mode::Drip || peer.bytesSent() > 0;
                return peerHolds && peer.requestCount() > seen && streaming;
            }, 30'000);
            if (!moved || *out) break;
            const qint64 due = clock.nextDueMs();
            if (due >= 0 && due < deadlineAt) {
                clock.advance(due - clock.nowMs());
            } else {
                seen = peer.requestCount();
                clock.advance(qMax<qint64>(1, deadlineAt - clock.nowMs()));
            }
        }
        return out->value_or(Outcome<QJsonObject>(Failure{OutcomeKind::Failed, QStringLiteral("never ended")}));
    }
};
}  // namespace

// Every fault a platform can put in front of the client ends in one typed
// failure within the request's deadline, tried again only where that helps.
class TestStreamingPlatformClient : public QObject {
    Q_OBJECT
private slots:
    void everyFaultEndsTyped_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("requests");
        const QByteArray ok = R"({"code":200,"data":{"id":1}})";
        auto row = [&](const char* name, Mode mode, int status, QByteArray body, QByteArray method, OutcomeKind kind,
                       int requests) {
            QTest::newRow(name) << int(mode) << status << body << method << int(kind) << requests;
        };
        row("answer", Mode::Respond, 200, ok, "GET", OutcomeKind::None, 1);
        row("503 read tried again once", Mode::Respond, 503, "{}", "GET", OutcomeKind::ServerError, 2);
        row("503 write never again", Mode::Respond, 503, "{}", "POST", OutcomeKind::ServerError, 1);
        row("401", Mode::Respond, 401, "{}", "GET", OutcomeKind::LoginExpired, 1);
        row("404", Mode::Respond, 404, "{}", "GET", OutcomeKind::Refused, 1);
        row("cut mid-body", Mode::Cut, 200, QByteArray(4000, ' ') + ok, "GET", OutcomeKind::BadReply, 1);
        // A drop is sent again by the policy alone: Qt's own instant resends would make a write four.
        row("dropped", Mode::Drop, 200, {}, "GET", OutcomeKind::Connection, 2);
        row("dropped write", Mode::Drop, 200, {}, "POST", OutcomeKind::Connection, 1);
        row("silent", Mode::Silent, 200, {}, "GET", OutcomeKind::Timeout, 1);
        row("dripping", Mode::Drip, 200, {}, "GET", OutcomeKind::Timeout, 1);
        row("endless JSON", Mode::EndlessJson, 200, {}, "GET", OutcomeKind::TooLarge, 1);
        row("announced too large", Mode::Respond, 200, QByteArray(kCapBytes + 10, ' '), "GET", OutcomeKind::TooLarge, 1);
        row("10,000 deep", Mode::Respond, 200, nested(10'000), "GET", OutcomeKind::BadReply, 1);
        // Rows past the entry bound are refused before they are parsed, however few bytes they take.
        row("200,000 rows", Mode::Respond, 200, "{\"data\":[" + QByteArray("0,").repeated(200'000) + "0]}", "GET",
            OutcomeKind::TooLarge, 1);
        row("not JSON", Mode::Respond, 200, "<html>busy</html>", "GET", OutcomeKind::BadReply, 1);
        row("empty", Mode::Respond, 200, "", "GET", OutcomeKind::BadReply, 1);
        row("a list where an object belongs", Mode::Respond, 200, "[1,2]", "GET", OutcomeKind::BadReply, 1);
    }
    void everyFaultEndsTyped() {
        QFETCH(int, mode);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, method);
        QFETCH(int, kind);
        QFETCH(int, requests);
        HostileTlsPlatform peer{Mode(mode)};
        peer.status = status;
        peer.body = body;
        peer.maxBytes = qint64(256) << 20;
        QVERIFY(peer.start());
        Run run;
        PlatformRequest request;
        request.method = method;
        request.url = peer.url(QStringLiteral("/api/list?token=secret"));
        request.logName = QStringLiteral("/api/list");
        request.limits = {kDeadlineMs, kCapBytes, 2, 800};
        const qint64 started = run.clock.nowMs();
        const bool holds = peer.mode == Mode::Silent || peer.mode == Mode::Drip;
        const Outcome<QJsonObject> outcome = run.go(request, peer, holds);
        QCOMPARE(int(outcome.kind()), kind);
        QVERIFY2(outcome.message().isEmpty(), qPrintable(outcome.message()));
        QCOMPARE(peer.requestCount(), requests);
        QVERIFY(run.clock.nowMs() - started <= kDeadlineMs);
        if (outcome.ok()) QCOMPARE(outcome->value("data").toObject().value("id").toInt(), 1);
        // The cap holds while the body streams in: the peer was stopped near it.
        // The request let go near its cap, long before the peer's own end.
        if (peer.mode == Mode::EndlessJson) QVERIFY2(peer.bytesSent() < (32 << 20), qPrintable(QString::number(peer.bytesSent())));
        if (status >= 400) QCOMPARE(outcome.status(), status);
    }

    void aRedirectIsRefusedAndNeverFollowed_data() {
        QTest::addColumn<QString>("scheme");
        QTest::newRow("another host") << "https";
        QTest::newRow("plain http") << "http";
    }
    void aRedirectIsRefusedAndNeverFollowed() {
        QFETCH(QString, scheme);
        HostileTlsPlatform second(Mode::Respond);
        second.body = R"({"code":200})";
        QVERIFY(second.start());
        QUrl target = second.url(QStringLiteral("/steal"));
        target.setScheme(scheme);
        HostileTlsPlatform first(Mode::Respond);
        first.status = 307;
        first.headers = {{"Location", target.toEncoded()}};
        first.body = {};
        QVERIFY(first.start());
        Run run;
        PlatformRequest request;
        request.url = first.url(QStringLiteral("/api/list?accessToken=secret&sign=s"));
        request.logName = QStringLiteral("/api/list");
        const Outcome<QJsonObject> outcome = run.go(request, first, false);
        QCOMPARE(outcome.kind(), OutcomeKind::BadReply);
        QCOMPARE(outcome.status(), 307);
        QCOMPARE(first.requestCount(), 1);
        QCOMPARE(second.requestCount(), 0);
    }

    void onlyHttpsLeaves() {
        HostileTlsPlatform peer(Mode::Respond);
        QVERIFY(peer.start());
        Run run;
        PlatformRequest request;
        request.url = peer.url(QStringLiteral("/api"));
        request.url.setScheme(QStringLiteral("http"));
        QCOMPARE(run.go(request, peer, false).kind(), OutcomeKind::NotConfigured);
        QCOMPARE(peer.requestCount(), 0);
    }

    void aStatusCarryingEnvelopeIsAReplyOnExchange() {
        HostileTlsPlatform peer(Mode::Respond);
        peer.status = 500;
        peer.body = R"({"error_code":20010,"error_msg":"signature error"})";
        QVERIFY(peer.start());
        Run run;
        PlatformRequest request;
        request.method = "POST";
        request.url = peer.url(QStringLiteral("/v1/sign"));
        std::optional<Outcome<PlatformReply>> out;
        auto task = [](StreamingPlatformClient& c, PlatformRequest r, std::optional<Outcome<PlatformReply>>& o) -> QCoro::Task<> {
            o = co_await c.exchange(std::move(r));
        };
        Async::startDetached(task(run.client, request, out), "exchange test");
        QTRY_VERIFY_WITH_TIMEOUT(out.has_value(), 30'000);
        QVERIFY(out->ok());
        QCOMPARE(out->value().status, 500);
        QVERIFY(out->value().body.contains("20010"));
    }

    // A platform ends keep-alive connections that went quiet; the next read
    // still reaches it, once. A write is never sent twice.
    void aClosedKeptConnectionIsSentAgainOnce_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<bool>("reaches");
        QTest::newRow("read") << QByteArray("GET") << true;
        QTest::newRow("write") << QByteArray("POST") << false;
    }
    void aClosedKeptConnectionIsSentAgainOnce() {
        QFETCH(QByteArray, method);
        QFETCH(bool, reaches);
        FakeTlsPlatform platform;
        QVERIFY(platform.start());
        platform.setRoute(method, QStringLiteral("/api/search"), FakeReply::json(R"({"code":200,"data":{"id":1}})"));
        Run run;
        PlatformRequest request;
        request.method = method;
        request.url = QUrl(platform.baseUrl().toString() + QStringLiteral("/api/search"));
        request.logName = QStringLiteral("/api/search");
        auto once = [&] { return run.sendNow(request); };
        QVERIFY(once().ok());
        platform.closeIdleConnections();
        platform.clearLog();
        // Sent at once, before the client has heard the close: the kept connection is a dead one.
        const Outcome<PlatformReply> next = once();
        QCOMPARE(next.ok(), reaches);
        QCOMPARE(platform.requestCount(QStringLiteral("/api/search")), reaches ? 1 : 0);
        if (!reaches) QCOMPARE(next.kind(), OutcomeKind::Connection);
    }

    // A page's opening burst leaves several connections kept, and the platform
    // ends them together once they are quiet past its limit, unheard. The next request,
    // a read or a write, still reaches it on the first press: never over
    // another of that burst's connections.
    void theRequestAfterABurstReachesThePlatform_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<qint64>("quietMs");
        QTest::newRow("a read after 85 s") << QByteArray("GET") << qint64(85'000);
        QTest::newRow("a write after 85 s") << QByteArray("POST") << qint64(85'000);
        QTest::newRow("a read closed early") << QByteArray("GET") << qint64(0);
    }
    void theRequestAfterABurstReachesThePlatform() {
        QFETCH(QByteArray, method);
        QFETCH(qint64, quietMs);
        const QByteArray ok = R"({"code":200,"data":{"id":1}})";
        FakeTlsPlatform platform;
        QVERIFY(platform.start());
        platform.setRoute(method, QStringLiteral("/api/like"), FakeReply::json(ok));
        Run run;
        auto request = [&](const QByteArray& verb, const QString& path) {
            PlatformRequest r;
            r.method = verb;
            r.url = QUrl(platform.baseUrl().toString() + path);
            r.logName = path;
            return r;
        };
        // Held until all are in, so each has a connection of its own.
        constexpr int kBurst = 6;
        for (int i = 0; i < kBurst; ++i) platform.queueReply("GET", QStringLiteral("/api/list"), FakeReply::hang());
        auto done = std::make_shared<int>(0);
        auto read = [](StreamingPlatformClient& c, PlatformRequest r, std::shared_ptr<int> d) -> QCoro::Task<> {
            if ((co_await c.send(std::move(r))).ok()) ++*d;
        };
        for (int i = 0; i < kBurst; ++i)
            Async::startDetached(read(run.client, request("GET", QStringLiteral("/api/list")), done), "burst");
        QTRY_COMPARE_WITH_TIMEOUT(platform.heldCount(), kBurst, 30'000);
        platform.releaseHeld(FakeReply::json(ok));
        QTRY_COMPARE_WITH_TIMEOUT(*done, kBurst, 30'000);

        run.clock.advance(quietMs);
        platform.forgetIdleConnections();
        platform.clearLog();
        const Outcome<PlatformReply> next = run.sendNow(request(method, QStringLiteral("/api/like")));
        QVERIFY2(next.ok(), qPrintable(QString::number(int(next.kind()))));
        QCOMPARE(platform.requestCount(QStringLiteral("/api/like")), 1);
    }

    // A request the picture rule pinned goes to the checked address, its certificate checked
    // against the URL's name: the fake's, which names only its address, passes for that name alone.
    void aPinnedRequestIsCheckedUnderItsName_data() {
        QTest::addColumn<bool>("byAddress");
        QTest::newRow("the certificate's name") << true;
        QTest::newRow("another name") << false;
    }
    void aPinnedRequestIsCheckedUnderItsName() {
        QFETCH(bool, byAddress);
        FakeTlsPlatform platform;
        QVERIFY(platform.start());
        FakeReply picture = FakeReply::json("png");
        picture.contentType = "image/png";
        platform.setRoute("GET", QStringLiteral("/cover.png"), picture);
        Run run;
        PlatformRequest request;
        const QString host = byAddress ? platform.address().toString() : QStringLiteral("localhost");
        request.url = QUrl(QStringLiteral("https://%1:%2/cover.png").arg(host).arg(platform.baseUrl().port()));
        request.connectTo = platform.address();
        const Outcome<PlatformReply> out = run.sendNow(request);
        QCOMPARE(out.ok(), byAddress);
        if (!byAddress) QVERIFY(out.kind() != OutcomeKind::Failed);  // ended, not left hanging
        QCOMPARE(platform.requestCount(QStringLiteral("/cover.png")), byAddress ? 1 : 0);
        if (byAddress) QCOMPARE(out->contentType, QByteArray("image/png"));
    }
};

QTEST_GUILESS_MAIN(TestStreamingPlatformClient)
#include "tst_streaming_platform_client.moc"
