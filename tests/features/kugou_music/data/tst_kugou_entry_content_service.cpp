/*
 * Tests the fetch of the entry text from request to reply: what is gathered before sending, the
 * exact body that goes out, how the platform's answer is read, and what reaches the log.
 * EntryStage puts a content service on top of the shared stage, with its own credentials, platform
 * client and login service. The device id and credentials come from the fake player, the text from
 * the fake platform. Tests set these sources, call fetch, and compare the outcome with the
 * recorded requests; the last test goes through the stage's own service instead.
 */
#include "data/services/streaming/capabilities/streaming_entry.h"
#include "features/kugou_music/data/kugou_auth_service.h"
#include "features/kugou_music/data/kugou_credentials_service.h"
#include "features/kugou_music/data/kugou_entry_content_service.h"
#include "features/kugou_music/data/kugou_music_api.h"
#include "features/kugou_music/data/kugou_platform_client.h"
#include "features/kugou_music/data/kugou_runtime_config.h"
#include "api_test_probes.h"
#include "core/log/diagnostic_log_service.h"
#include "kugou_stage.h"
#include "test_metatypes.h"
#include <QJsonDocument>
#include <QtTest>

namespace kugou_entry_content {
// Used both to set the platform's answer and to find the recorded requests, so the two cannot
// drift apart.
const QString kEntryPath = QStringLiteral("/config/entry_content");

// The entry text's service over the stage's player and platform, with this
// computer's LAN address in the test's hands.
struct EntryStage {
    // The order of the members matters: each object is built from ones declared above it, and
    // destruction runs in reverse, so the content service goes first and the stage last.
    KugouStage s;
    // Given with spaces around it, so that the body check also shows that the address is trimmed.
    // An empty optional stands for a computer without a LAN address.
    std::optional<QString> clientIp = QStringLiteral(" 192.168.7.20 ");
    std::unique_ptr<KugouMusicApi> api;
    std::unique_ptr<KugouRuntimeConfig> config;
    std::unique_ptr<KugouCredentialsService> credentials;
    std::unique_ptr<KugouPlatformClient> platform;
    std::unique_ptr<KugouAuthService> auth;
    std::unique_ptr<KugouEntryContentService> content;

    // The stage must be running before the services are built on its parts. With withHost false it
    // starts without a configured platform host, which the fetch must then report.
    bool start(bool withHost = true) {
        if (!s.start(withHost)) return false;
        api = std::make_unique<KugouMusicApi>(*s.api);
        config = std::make_unique<KugouRuntimeConfig>(s.clock);
        credentials = std::make_unique<KugouCredentialsService>(*api, *config);
        platform = std::make_unique<KugouPlatformClient>(s.settings, *config, *credentials);
        // The fake platform speaks TLS with its own configuration, so the client needs the
        // matching one before its first request.
        platform->useLoopbackTlsConfiguration(FakeTlsPlatform::clientConfiguration());
        auth = std::make_unique<KugouAuthService>(*api, *platform, *config, s.credentials, s.preferences);
        // The address is read through the lambda at the time of the fetch, so a test may change
        // clientIp after start(). The lambda holds this, so an EntryStage must stay where it was
        // built.
        content = std::make_unique<KugouEntryContentService>(*platform, *credentials, *config, *auth,
                                                             [this] { return clientIp; });
        return true;
    }
    // The result of finish is dereferenced unchecked, so the fetch has to come to an end. Pass
    // true when it can end only by the clock moving on, as with an answer that never comes.
    Outcome<QString> fetch(bool moveClock = false) { return *s.finish(content->fetchEntryContent(), moveClock); }
};
}  // namespace kugou_entry_content
using namespace kugou_entry_content;

// Discover's Kugou text: a small signed body of its own with the player's
// device id and this computer's LAN address, and the platform's answer read
// strictly (status exactly 1).
class TestKugouEntryContentService : public QObject {
    Q_OBJECT
private slots:
    void sendsOnlyTheEntryFieldsSignedAndReadsTheText() {
        EntryStage e;
        QVERIFY(e.start());
        e.s.platform.answerData(kEntryPath, QJsonObject{{"content", QStringLiteral("  新歌首发 限时畅听 ")}});
        const Outcome<QString> text = e.fetch();
        QVERIFY2(text.ok(), qPrintable(text.message()));
        QCOMPARE(text.value(), QStringLiteral("新歌首发 限时畅听"));
        QCOMPARE(e.s.platform.faults, QStringList());  // signature and order checked by the fake
        const QList<RecordedRequest> sent = e.s.platform.tls.requests(kEntryPath);
        QCOMPARE(sent.size(), 1);
        // The raw bytes are compared, not the parsed object, because QJsonObject sorts its keys
        // and would hide a change in field order.
        const QByteArray raw = sent.first().body;
        // The nonce differs from run to run, so the text is compared up to it and again after it.
        // The nonce itself is checked below by length and character set.
        QVERIFY2(raw.startsWith(R"({"pid":"p1","device_id":"dev-kg-1","client_ip":"192.168.7.20","timestamp":1767268800,"nonce":")"),
                 raw.constData());
        QVERIFY2(raw.endsWith(R"(","sdk_ver":"3.31.0","apk_ver":"1.0.19"})"), raw.constData());
        const QJsonObject body = QJsonDocument::fromJson(raw).object();
        // Seven fields and no more: pid, device_id, client_ip, timestamp, nonce, sdk_ver and
        // apk_ver. A field added by a shared request builder would be noticed here.
        QCOMPARE(body.keys().size(), 7);
        QCOMPARE(body.value("nonce").toString().size(), 16);
        QVERIFY(body.value("nonce").toString().contains(QRegularExpression("^[0-9a-zA-Z]{16}$")));
        // The device id was asked of the player afresh.
        QVERIFY(!e.s.player.requests("/kugou/music/auth/status").isEmpty());
    }

    // The partner id and key the player hands over live in memory only: the
    // run's log, as the diagnostic log writes it, holds neither, and still says
    // what was prepared.
    void theLogHoldsNoneOfTheCredentials() {
        EntryStage e;
        // A long, distinctive id is set so that a match in the log can only be the id itself; a
        // short one could turn up inside other words.
        e.s.kugou.pid = QStringLiteral("PID-partner-7731");
        QVERIFY(e.start());
        e.s.platform.answerData(kEntryPath, QJsonObject{{"content", QStringLiteral("新歌首发")}});
        // Capturing starts after the stage is up, so the lines come from the fetch and not from
        // the setup.
        LogCapture log;
        const Outcome<QString> text = e.fetch();
        QVERIFY2(text.ok(), qPrintable(text.message()));
        QStringList written;
        // Each line goes through the same preparation as in the diagnostic log, so the check
        // applies to what would be written and not to the raw message.
        for (const QString& line : log.lines()) written << DiagnosticLogService::prepareMessage(line);
        const QString all = written.join(u'\n');
        // These two checks show that the expected line was captured at all. Without them an empty
        // log would pass the search for the credentials below.
        QVERIFY2(all.contains(QStringLiteral("[KugouEntryContent] 参数已准备: pid=")), qPrintable(all));
        QVERIFY2(all.contains(QStringLiteral("client_ip=192.168.7.20")), qPrintable(all));
        for (const QString& secret : {e.s.kugou.pid, e.s.kugou.pkey})
            QVERIFY2(!all.contains(secret), qPrintable(secret + u'\n' + all));
    }

    void readsTheReplyStrictly_data() {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("text");
        // A successful answer without data, or with data that has no content text, is no error:
        // the text is simply empty.
        QTest::newRow("no data") << FakeReply::json(R"({"error_code":0,"status":1})") << true << QString();
        QTest::newRow("content not text") << FakeReply::json(R"({"error_code":0,"status":1,"data":{"title":"x"}})") << true
                                          << QString();
        // Status 2 fails although error_code is 0 and a content is present. The platform's message
        // is trimmed and shown; without one, the next row expects the service's own text.
        QTest::newRow("status 2 with message")
            << FakeReply::json(R"({"error_code":0,"status":2,"error_msg":" 活动已结束 ","data":{"content":"x"}})") << false
            << QStringLiteral("活动已结束");
        QTest::newRow("status 2 without message") << FakeReply::json(R"({"error_code":0,"status":2,"data":{"content":"x"}})")
                                                  << false << KugouEntryContentService::kFailed;
        // The reverse case: status is 1, but an error_code other than 0 still makes it a refusal.
        QTest::newRow("refused") << FakeReply::json(R"({"error_code":20001,"status":1,"error_msg":"参数错误"})") << false
                                 << QStringLiteral("参数错误");
        // A platform that is down or answers nonsense speaks through the failure's kind alone.
        QTest::newRow("http 500, no body") << FakeReply::withStatus(500) << false << QString();
        QTest::newRow("not an object") << FakeReply::json("[1]") << false << QString();
    }
    void readsTheReplyStrictly() {
        QFETCH(FakeReply, reply);
        QFETCH(bool, ok);
        QFETCH(QString, text);
        EntryStage e;
        QVERIFY(e.start());
        e.s.platform.answer(kEntryPath, reply);
        const Outcome<QString> got = e.fetch();
        QCOMPARE(got.ok(), ok);
        // The text column holds the value for a successful row and the message for a failed one.
        QCOMPARE(ok ? got.value() : got.message(), text);
    }

    // Each of these fails before the platform is asked anything.
    void failsBeforeSending_data() {
        QTest::addColumn<bool>("withHost");
        QTest::addColumn<QString>("playerDeviceId");
        QTest::addColumn<std::optional<QString>>("clientIp");
        QTest::addColumn<QString>("message");
        QTest::newRow("no host") << false << QStringLiteral("dev-kg-1") << std::optional<QString>(QStringLiteral("192.168.7.20"))
                                 << StreamingServiceSettings::notConfiguredMessage(KugouMusicSettings::kApiHost);
        // The player answers but has no device id to give, so the login service's own message is
        // passed on.
        QTest::newRow("no device id") << true << QString() << std::optional<QString>(QStringLiteral("192.168.7.20"))
                                      << KugouAuthService::kNoDevice;
        // A missing address and a blank one are told apart: no value gives the message about the
        // address, while spaces pass that check and fail later, when the trimmed identity fields
        // are found incomplete.
        QTest::newRow("no LAN address") << true << QStringLiteral("dev-kg-1") << std::optional<QString>()
                                        << KugouEntryContentService::kNoClientIp;
        QTest::newRow("blank LAN address") << true << QStringLiteral("dev-kg-1") << std::optional<QString>(QStringLiteral("  "))
                                           << KugouEntryContentService::kMissingIdentity;
    }
    void failsBeforeSending() {
        QFETCH(bool, withHost);
        QFETCH(QString, playerDeviceId);
        QFETCH(std::optional<QString>, clientIp);
        QFETCH(QString, message);
        EntryStage e;
        QVERIFY(e.start(withHost));
        // Set after start() on purpose: the id is asked for during the fetch, so the fake's value
        // at that moment is the one that counts.
        e.s.kugou.deviceId = playerDeviceId;
        e.clientIp = clientIp;
        const Outcome<QString> got = e.fetch();
        QVERIFY(!got.ok());
        QCOMPARE(got.message(), message);
        // Counted over all paths, so a request to any other platform address would fail the test
        // as well.
        QCOMPARE(e.s.platform.tls.requests().size(), 0);
        // Without a host the player is not asked for credentials either.
        if (!withHost) QCOMPARE(e.s.player.requests("/kugou/music/credentials").size(), 0);
    }

    void givesUpAfterTenSeconds() {
        EntryStage e;
        QVERIFY(e.start());
        e.s.platform.answer(kEntryPath, FakeReply::hang());
        const qint64 before = e.s.clock.nowMs();
        const Outcome<QString> got = e.fetch(true);
        QVERIFY(!got.ok());
        // Exact equality, not just at least: nothing else in the fetch may wait on the clock, and
        // the limit must end it at the very moment it runs out.
        QCOMPARE(e.s.clock.nowMs() - before, KugouEntryContentService::kTimeoutMs);
    }

    void masksTheDeviceId_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("masked");
        // The first and last four characters are shown only if something stays hidden between
        // them. With 8 characters they would give the whole id, so it is masked completely; with
        // 9, abcd12345 becomes abcd***2345 and hides the 1.
        QTest::newRow("8 characters") << QStringLiteral("abcd1234") << QStringLiteral("***");
        QTest::newRow("9 characters") << QStringLiteral("abcd12345") << QStringLiteral("abcd***2345");
    }
    void masksTheDeviceId() {
        QFETCH(QString, id);
        QFETCH(QString, masked);
        QCOMPARE(KugouEntryContentService::maskDeviceId(id), masked);
    }

    // The service's Discover entry answers with the platform's text and the player's login.
    void serviceEntryCarriesTheTextAndTheLogin() {
        KugouStage s;
        QVERIFY(s.start());
        s.platform.answerData(kEntryPath, QJsonObject{{"content", QStringLiteral("会员专享")}});
        // This runs on the stage's own service and not on EntryStage, so it also covers how the
        // service wires up its entry.
        const auto badge = s.finish(s.service->entry()->badgeText());
        QVERIFY(badge && badge->ok());
        QCOMPARE(badge->value(), QStringLiteral("会员专享"));
        const auto signedIn = s.finish(s.service->entry()->isSignedIn());
        QVERIFY(signedIn && signedIn->ok());
        QVERIFY(signedIn->value());
        // The player's login changes between two calls on the same service. The second call has to
        // see it, so the answer may not be kept from the first.
        s.kugou.loggedIn = false;
        const auto signedOut = s.finish(s.service->entry()->isSignedIn());
        QVERIFY(signedOut && signedOut->ok());
        QVERIFY(!signedOut->value());
    }
};

// Provides the application object whose event loop carries the requests and coroutines of the
// tests.
QTEST_MAIN(TestKugouEntryContentService)
#include "tst_kugou_entry_content_service.moc"
