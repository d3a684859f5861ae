#include "features/kugou_music/data/kugou_credentials_service.h"
#include "features/kugou_music/data/kugou_music_api.h"
#include "features/kugou_music/data/kugou_platform_client.h"
#include "features/kugou_music/data/kugou_runtime_config.h"
#include "kugou_stage.h"
#include <QCryptographicHash>
#include <QJsonDocument>
#include <QtTest>

Q_DECLARE_METATYPE(OutcomeKind)

namespace {
// The frame alone over the stage's player and platform.
struct Frame {
    KugouStage s;
    std::unique_ptr<KugouMusicApi> api;
    std::unique_ptr<KugouRuntimeConfig> config;
    std::unique_ptr<KugouCredentialsService> credentials;
    std::unique_ptr<KugouPlatformClient> platform;
    int cleared = 0;

    bool start(bool withHost = true) {
        if (!s.start(withHost)) return false;
        api = std::make_unique<KugouMusicApi>(*s.api);
        config = std::make_unique<KugouRuntimeConfig>(s.clock);
        credentials = std::make_unique<KugouCredentialsService>(*api, *config);
        platform = std::make_unique<KugouPlatformClient>(s.settings, *config, *credentials);
        platform->useLoopbackTlsConfiguration(FakeTlsPlatform::clientConfiguration());
        platform->useAuthClearer([this] {
            ++cleared;
            config->setRuntimeUserAuth({}, {});
        });
        return true;
    }
    // Posts to `path`; with `moveClock`, once `asked` holds, the fake clock moves
    // on in small steps while the reply (if any) trickles in. The fake time from
    // the ask to the outcome comes back with it.
    struct ProbeResult {
        std::optional<Outcome<QJsonObject>> answer;
        qint64 fakeMs = 0;
    };
    ProbeResult probe(const QString& path, bool moveClock, const std::function<bool()>& asked) {
        auto out = std::make_shared<std::optional<Outcome<QJsonObject>>>();
        auto run = [](KugouPlatformClient& p, QString path, std::shared_ptr<std::optional<Outcome<QJsonObject>>> o) -> QCoro::Task<> {
            *o = co_await p.postWithSignature(QStringLiteral("加载失败"), path, p.commonPayload());
        };
        Async::startDetached(run(*platform, path, out), "probe");
        std::optional<qint64> askedAt;
        const qint64 limit = s.clock.nowMs() + 2 * KugouPlatformClient::kTimeoutMs;
        QElapsedTimer real;
        real.start();
        while (!*out && s.clock.nowMs() < limit && real.elapsed() < 30'000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            if (!askedAt && asked()) askedAt = s.clock.nowMs();
            if (moveClock && askedAt && !*out) s.clock.advance(50);
        }
        return {*out, askedAt ? s.clock.nowMs() - *askedAt : -1};
    }
    KugouPlatformClient::Result<QJsonObject> post(const QString& path) {
        s.platform.serve(path);
        return *s.finish(platform->postWithSignature(QStringLiteral("加载失败"), path, platform->commonPayload()));
    }
};
}  // namespace

// The open platform's request frame: the signed body, the envelope, the
// expired login, the credentials from the player.
class TestKugouPlatformClient : public QObject {
    Q_OBJECT
private slots:
    void signsBodyFollowedByKey() {
        QCOMPARE(KugouPlatformClient::signature(R"({"pid":"p1","userid":"anonymous"})", QStringLiteral("k3y")),
                 QStringLiteral("54ec261bbbe75db1ffaf93a4995a3fc1"));
    }

    // The platform ends keep-alive connections that went quiet: its reads travel as POST,
    // and the next one still reaches it, once.
    void aCallAfterThePlatformClosedItsKeptConnectionReachesItOnce() {
        Frame f;
        QVERIFY(f.start());
        const QString path = QStringLiteral("/v1/search/song");
        QVERIFY(f.post(path).ok());
        f.s.platform.tls.closeIdleConnections();
        const int before = f.s.platform.count(path);
        const auto again = f.post(path);
        QVERIFY2(again.ok(), qPrintable(QString::number(int(again.kind()))));
        QCOMPARE(f.s.platform.count(path), before + 1);
    }

    void signedOutBodyIsAnonymousInTheFixedOrder() {
        Frame f;
        QVERIFY(f.start());
        QVERIFY(f.post(QStringLiteral("/probe")).ok());
        QCOMPARE(f.s.platform.faults, QStringList());
        const QByteArray raw = f.s.platform.tls.requests(QStringLiteral("/probe")).first().body;
        QVERIFY2(raw.startsWith(R"({"pid":"p1","device_id":"vsnconsoledeckapp_quorvex","client_ip":"127.0.0.1",)"), raw.constData());
        QVERIFY2(raw.contains(R"("memory_size":3.7890625})"), raw.constData());
        const QJsonObject body = QJsonDocument::fromJson(raw).object();
        QCOMPARE(body.value("userid").toString(), QStringLiteral("anonymous"));
        QCOMPARE(body.value("token").toString(), QStringLiteral("mintcove"));
        QCOMPARE(body.value("nonce").toString().size(), 16);
    }

    void repliesReadThroughTheEnvelope_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<OutcomeKind>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("list") << 200 << QByteArray(R"({"error_code":0,"status":1,"data":[1]})") << QByteArray(R"({"list":[1]})")
                              << OutcomeKind::None << QString();
        QTest::newRow("object") << 200 << QByteArray(R"({"error_code":0,"status":1,"data":{"a":2}})") << QByteArray(R"({"a":2})")
                                << OutcomeKind::None << QString();
        QTest::newRow("no data") << 200 << QByteArray(R"({"error_code":0,"status":1})") << QByteArray("{}") << OutcomeKind::None
                                 << QString();
        QTest::newRow("status 0") << 200 << QByteArray(R"({"error_code":0,"status":0,"error_msg":""})") << QByteArray()
                                  << OutcomeKind::Refused << QStringLiteral("加载失败");
        QTest::newRow("server text") << 200 << QByteArray(R"({"error_code":20001,"status":0,"error_msg":"参数错误"})")
                                     << QByteArray() << OutcomeKind::Refused << QStringLiteral("参数错误");
        QTest::newRow("code as text") << 200 << QByteArray(R"({"error_code":"300003","status":0,"error_msg":""})")
                                      << QByteArray() << OutcomeKind::LoginExpired << QStringLiteral("登录已失效，请重新登录");
        QTest::newRow("capital message") << 200 << QByteArray(R"({"error_code":7,"status":0,"error_msg":"TOKEN EXPIRED"})")
                                         << QByteArray() << OutcomeKind::LoginExpired << QStringLiteral("TOKEN EXPIRED");
        // A platform that is down speaks through its kind, not through developer text.
        QTest::newRow("http 500 bare") << 500 << QByteArray() << QByteArray() << OutcomeKind::ServerError << QString();
        QTest::newRow("http 401 text") << 401 << QByteArray(R"({"code":401,"msg":"未登录"})") << QByteArray()
                                       << OutcomeKind::LoginExpired << QStringLiteral("未登录");
        QTest::newRow("http 403 text") << 403 << QByteArray(R"({"code":7,"msg":"地区受限"})") << QByteArray()
                                       << OutcomeKind::Refused << QStringLiteral("地区受限");
    }
    void repliesReadThroughTheEnvelope() {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QByteArray, data);
        QFETCH(OutcomeKind, kind);
        QFETCH(QString, message);
        const bool expired = kind == OutcomeKind::LoginExpired;
        Frame f;
        QVERIFY(f.start());
        f.config->setRuntimeUserAuth(QStringLiteral("tok-1"), QStringLiteral("u-1"));
        f.s.platform.answer(QStringLiteral("/probe"), FakeReply::json(reply, status));
        const auto answer = f.post(QStringLiteral("/probe"));
        QCOMPARE(answer.kind(), kind);
        if (answer.ok()) QCOMPARE(QJsonDocument(*answer).toJson(QJsonDocument::Compact), data);
        else QCOMPARE(answer.message(), message);
        QCOMPARE(f.cleared, expired ? 1 : 0);
        QCOMPARE(f.config->hasUserAuth(), !expired);
        if (!expired) return;
        // Once cleared, the next body goes out anonymously.
        QVERIFY(f.post(QStringLiteral("/next")).ok());
        QCOMPARE(f.s.platform.bodies(QStringLiteral("/next")).first().value("userid").toString(), QStringLiteral("anonymous"));
    }

    // A broken or hostile platform: each fault ends in its kind within the
    // request's deadline on the app's clock, after the one attempt a signed
    // POST is allowed, and nothing reaches a second host.
    void faultsEndInTheirKindWithinTheDeadline_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<OutcomeKind>("kind");
        // Whether the deadline ends it (the fake clock moves on), or the fault itself at once.
        QTest::addColumn<bool>("byDeadline");
        QTest::newRow("503") << "503" << OutcomeKind::ServerError << false;
        QTest::newRow("cut connection") << "cut" << OutcomeKind::Connection << false;
        QTest::newRow("silent") << "silent" << OutcomeKind::Timeout << true;
        QTest::newRow("endless body") << "endless" << OutcomeKind::TooLarge << false;
        QTest::newRow("dripping body") << "drip" << OutcomeKind::Timeout << true;
        QTest::newRow("10,000 deep") << "deep" << OutcomeKind::BadReply << false;
        QTest::newRow("not JSON") << "garbage" << OutcomeKind::BadReply << false;
        QTest::newRow("307 to another host") << "redirect" << OutcomeKind::BadReply << false;
        QTest::newRow("expired login") << "expired" << OutcomeKind::LoginExpired << false;
        QTest::newRow("refused signature") << "signature" << OutcomeKind::SignatureRefused << false;
    }
    void faultsEndInTheirKindWithinTheDeadline() {
        QFETCH(QString, fault);
        QFETCH(OutcomeKind, kind);
        QFETCH(bool, byDeadline);
        Frame f;
        QVERIFY(f.start());
        f.config->setRuntimeUserAuth(QStringLiteral("tok-1"), QStringLiteral("u-1"));
        const QString path = QStringLiteral("/probe");
        FakeTlsPlatform elsewhere;
        FakeCuttingHost cutting;
        QVERIFY(elsewhere.start());
        if (fault == u"cut") {
            QVERIFY(cutting.start());
            f.s.preferences.setValue(KugouMusicSettings::kApiHost, cutting.hostAndPort());
        } else if (fault == u"503") {
            f.s.platform.answer(path, FakeReply::withStatus(503, "<html>busy</html>"));
        } else if (fault == u"silent") {
            f.s.platform.answer(path, FakeReply::hang());
        } else if (fault == u"endless" || fault == u"drip") {
            // The body's start is valid JSON; what follows never closes it.
            FakeReply r = FakeReply::json({});
            r.chunks.append({0, QByteArray(R"({"error_code":0,"status":1,"data":{"list":[)")});
            const bool drip = fault == u"drip";
            for (int i = 0; i < (drip ? 400 : 12); ++i)
                r.chunks.append({drip ? 50 : 0, drip ? QByteArray("1,") : QByteArray(1 << 20, ' ')});
            f.s.platform.answer(path, r);
        } else if (fault == u"deep") {
            f.s.platform.answer(path, FakeReply::json(R"({"error_code":0,"status":1,"data":)" + QByteArray(10'000, '[') +
                                                      QByteArray(10'000, ']') + "}"));
        } else if (fault == u"garbage") {
            f.s.platform.answer(path, FakeReply::json("<html>ok</html>"));
        } else if (fault == u"redirect") {
            FakeReply r = FakeReply::withStatus(307);
            r.headers.append({"Location", elsewhere.baseUrl().toString().toLatin1() + "/probe"});
            f.s.platform.answer(path, r);
        } else if (fault == u"expired") {
            f.s.platform.answer(path, FakeKugouPlatform::expired());
        } else if (fault == u"signature") {
            f.s.platform.answer(path, FakeKugouPlatform::refusal(QStringLiteral("signature error"), 20010));
        }
        const Frame::ProbeResult probe = f.probe(path, byDeadline, [&] { return f.s.platform.count(path) + cutting.accepted() > 0; });
        QVERIFY2(probe.answer.has_value(), "no outcome within the fake deadline");
        QCOMPARE(probe.answer->kind(), kind);
        QVERIFY(probe.answer->message().isEmpty() || kind == OutcomeKind::LoginExpired);
        // A silent or dripping platform ends at the deadline, not before and not later.
        if (byDeadline) QVERIFY2(qAbs(probe.fakeMs - KugouPlatformClient::kTimeoutMs) <= 50, qPrintable(QString::number(probe.fakeMs)));
        else QCOMPARE(probe.fakeMs, qint64(0));
        // A refused signature is sent once more, after the player was asked for fresh credentials.
        const int attempts = kind == OutcomeKind::SignatureRefused ? 2 : 1;
        QCOMPARE(f.s.platform.count(path) + cutting.accepted(), attempts);
        QCOMPARE(f.s.player.requestCount(QStringLiteral("/kugou/music/credentials")), attempts);
        QCOMPARE(elsewhere.requests().size(), 0);
        QCOMPARE(f.cleared, kind == OutcomeKind::LoginExpired ? 1 : 0);
    }

    // A rotated partner key: the first answer refuses the signature; the player
    // is asked for the credentials once more and the request sent once more.
    void aRefusedSignatureRenewsTheCredentialsOnce() {
        Frame f;
        QVERIFY(f.start());
        const QString path = QStringLiteral("/probe");
        f.s.platform.script(path, {FakeKugouPlatform::refusal(QStringLiteral("signature error"), 20010)});
        f.s.platform.answerData(path, QJsonObject{{"a", 1}});
        const auto answer = f.post(path);
        QVERIFY(answer.ok());
        QCOMPARE(answer->value("a").toInt(), 1);
        QCOMPARE(f.s.platform.count(path), 2);
        QCOMPARE(f.s.player.requestCount(QStringLiteral("/kugou/music/credentials")), 2);
        // Held again from then on: the next request asks the player nothing.
        QVERIFY(f.post(QStringLiteral("/next")).ok());
        QCOMPARE(f.s.player.requestCount(QStringLiteral("/kugou/music/credentials")), 2);
        QCOMPARE(f.s.platform.faults, QStringList());
    }

    void withoutHostNothingIsSent() {
        Frame f;
        QVERIFY(f.start(false));
        QTest::ignoreMessage(QtWarningMsg, "[StreamingServiceSettings] kugou_api_host is not configured; nothing sent");
        const auto answer = f.post(QStringLiteral("/probe"));
        QCOMPARE(answer.kind(), OutcomeKind::NotConfigured);
        QCOMPARE(f.s.platform.tls.requests().size(), 0);
        QCOMPARE(f.s.player.requestCount(QStringLiteral("/kugou/music/credentials")), 0);
    }

    void concurrentCallsShareOneCredentialsExchange() {
        Frame f;
        QVERIFY(f.start());
        f.s.platform.serve(QStringLiteral("/a"));
        f.s.platform.serve(QStringLiteral("/b"));
        auto first = std::make_shared<std::optional<bool>>();
        auto run = [](KugouPlatformClient& p, std::shared_ptr<std::optional<bool>> out) -> QCoro::Task<> {
            *out = (co_await p.postWithSignature(QStringLiteral("x"), QStringLiteral("/a"), p.commonPayload())).ok();
        };
        Async::startDetached(run(*f.platform, first), "first");
        QVERIFY(f.s.finish(f.platform->postWithSignature(QStringLiteral("x"), QStringLiteral("/b"), f.platform->commonPayload()))->ok());
        QTRY_VERIFY(first->has_value());
        QVERIFY(**first);
        const auto exchanges = f.s.player.requests(QStringLiteral("/kugou/music/credentials"));
        QCOMPARE(exchanges.size(), 1);
        const QJsonObject key = QJsonDocument::fromJson(exchanges.first().body).object().value("publicKey").toObject();
        QCOMPARE(key.value("exponent").toString(), QStringLiteral("010001"));
        QCOMPARE(key.value("modulus").toString().size(), 512);
        QCOMPARE(f.s.platform.faults, QStringList());
    }

    void credentialsReloadWithinTheirLast30Seconds_data() {
        QTest::addColumn<qint64>("aheadSeconds");
        QTest::addColumn<int>("exchanges");
        QTest::newRow("100 s ahead: kept") << qint64(100) << 1;
        QTest::newRow("30 s ahead: reloaded") << qint64(30) << 2;
        QTest::newRow("no end: kept") << qint64(0) << 1;
    }
    void credentialsReloadWithinTheirLast30Seconds() {
        QFETCH(qint64, aheadSeconds);
        QFETCH(int, exchanges);
        Frame f;
        QVERIFY(f.start());
        f.s.kugou.expiresAt = aheadSeconds ? f.s.clock.now().toSecsSinceEpoch() + aheadSeconds : 0;
        QVERIFY(f.post(QStringLiteral("/a")).ok());
        QVERIFY(f.post(QStringLiteral("/b")).ok());
        QCOMPARE(f.s.player.requestCount(QStringLiteral("/kugou/music/credentials")), exchanges);
    }

    void refusedExchangeFailsEveryRequest() {
        Frame f;
        QVERIFY(f.start());
        f.s.player.setRoute("POST", "/kugou/music/credentials",
                            FakeReply::json(R"({"code":500,"message":" 设备未授权 "})"));
        const auto answer = f.post(QStringLiteral("/a"));
        QVERIFY(!answer.ok());
        QCOMPARE(answer.message(), QStringLiteral("设备未授权"));
        QCOMPARE(f.s.platform.tls.requests().size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestKugouPlatformClient)
#include "tst_kugou_platform_client.moc"
