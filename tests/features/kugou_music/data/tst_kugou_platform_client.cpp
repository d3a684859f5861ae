#include "features/kugou_music/data/kugou_credentials_service.h"
#include "features/kugou_music/data/kugou_music_api.h"
#include "features/kugou_music/data/kugou_platform_client.h"
#include "features/kugou_music/data/kugou_runtime_config.h"
#include "kugou_stage.h"
#include <QCryptographicHash>
#include <QJsonDocument>
#include <QtTest>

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
        platform = std::make_unique<KugouPlatformClient>(s.network, s.settings, *config, *credentials);
        platform->useLoopbackTlsConfiguration(FakeTlsPlatform::clientConfiguration());
        platform->useAuthClearer([this] {
            ++cleared;
            config->setRuntimeUserAuth({}, {});
        });
        return true;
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
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("expired");
        QTest::newRow("list") << 200 << QByteArray(R"({"error_code":0,"status":1,"data":[1]})") << true
                              << QByteArray(R"({"list":[1]})") << QString() << false;
        QTest::newRow("object") << 200 << QByteArray(R"({"error_code":0,"status":1,"data":{"a":2}})") << true
                                << QByteArray(R"({"a":2})") << QString() << false;
        QTest::newRow("no data") << 200 << QByteArray(R"({"error_code":0,"status":1})") << true << QByteArray("{}")
                                 << QString() << false;
        QTest::newRow("status 0") << 200 << QByteArray(R"({"error_code":0,"status":0,"error_msg":""})") << false
                                  << QByteArray() << QStringLiteral("加载失败") << false;
        QTest::newRow("server text") << 200 << QByteArray(R"({"error_code":20001,"status":0,"error_msg":"参数错误"})")
                                     << false << QByteArray() << QStringLiteral("参数错误") << false;
        QTest::newRow("code as text") << 200 << QByteArray(R"({"error_code":"300003","status":0,"error_msg":""})")
                                      << false << QByteArray() << QStringLiteral("登录已失效，请重新登录") << true;
        QTest::newRow("capital message") << 200 << QByteArray(R"({"error_code":7,"status":0,"error_msg":"TOKEN EXPIRED"})")
                                         << false << QByteArray() << QStringLiteral("TOKEN EXPIRED") << true;
        QTest::newRow("http 500 bare") << 500 << QByteArray() << false << QByteArray() << QStringLiteral("加载失败") << false;
        QTest::newRow("http 401 text") << 401 << QByteArray(R"({"code":401,"msg":"未登录"})") << false << QByteArray()
                                       << QStringLiteral("未登录") << true;
    }
    void repliesReadThroughTheEnvelope() {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(bool, ok);
        QFETCH(QByteArray, data);
        QFETCH(QString, message);
        QFETCH(bool, expired);
        Frame f;
        QVERIFY(f.start());
        f.config->setRuntimeUserAuth(QStringLiteral("tok-1"), QStringLiteral("u-1"));
        f.s.platform.answer(QStringLiteral("/probe"), FakeReply::json(reply, status));
        const auto answer = f.post(QStringLiteral("/probe"));
        QCOMPARE(answer.ok(), ok);
        if (ok) QCOMPARE(QJsonDocument(*answer).toJson(QJsonDocument::Compact), data);
        else {
            QCOMPARE(answer.error().message, message);
            QCOMPARE(answer.error().authExpired, expired);
        }
        QCOMPARE(f.cleared, expired ? 1 : 0);
        QCOMPARE(f.config->hasUserAuth(), !expired);
        if (!expired) return;
        // Once cleared, the next body goes out anonymously.
        QVERIFY(f.post(QStringLiteral("/next")).ok());
        QCOMPARE(f.s.platform.bodies(QStringLiteral("/next")).first().value("userid").toString(), QStringLiteral("anonymous"));
    }

    void withoutHostNothingIsSent() {
        Frame f;
        QVERIFY(f.start(false));
        QTest::ignoreMessage(QtWarningMsg, "[StreamingServiceSettings] kugou_api_host is not configured; nothing sent");
        const auto answer = f.post(QStringLiteral("/probe"));
        QVERIFY(!answer.ok());
        QVERIFY(answer.error().notConfigured);
        QCOMPARE(answer.error().message, StreamingServiceSettings::notConfiguredMessage(QStringLiteral("kugou_api_host")));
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
        QCOMPARE(answer.error().message, QStringLiteral("设备未授权"));
        QCOMPARE(f.s.platform.tls.requests().size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestKugouPlatformClient)
#include "tst_kugou_platform_client.moc"
