/*
 * Exercises the mobile support client: sending feedback, uploading diagnostic logs, mapping
 * failures, finding the device identity and storing cooldowns. Two certificates are made for the
 * same address and only the first is pinned, so the pin alone separates an accepted server from a
 * refused one. Network tests point the client's options at a local TLS server, wait for the
 * coroutine to finish and then read the raw requests the server recorded. Parsing and mapping are
 * static functions and are called directly, without a server. Time comes from a fake clock, so
 * expiry needs no waiting.
 */
#include "fake_clock.h"
#include "data/services/support/mobile_support_cooldown_store.h"
#include "data/services/support/mobile_support_service.h"
#include "platform/preferences_plugin.h"
#include "tls_test_server.h"
#include <QCoroTask>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>

// Needed for the optional status and retry columns of the error table, which are stored by meta
// type.
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

using Identity = TlsTestIdentity;

// A complete receipt: success is a JSON boolean and both ids are present. Dropping the ticket or
// sending success as text makes it invalid, as the receipt test shows.
QByteArray okReply() { return R"({"success":true,"feedback_id":"fb-1","ticket_no":"T-9"})"; }

}  // namespace

class TestMobileSupportService : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Shared by the service tests and not advanced by them; the cooldown test moves time on a
    // clock of its own.
    FakeClock m_clock;
    std::unique_ptr<QNetworkAccessManager> m_network;  // a fresh one per test: no TLS state carries over
    Identity m_pinned, m_other;
    // The pin file lies inside m_dir and disappears with it.
    QString m_assetPath;

    // Ties a client to one running server: same address, its actual port and the pinned
    // certificate. The network manager is only borrowed, so a service built from these options
    // must not outlive the current test.
    MobileSupportService::Options options(const TlsTestServer& server) {
        MobileSupportService::Options o;
        o.network = m_network.get();
        o.host = "127.0.0.1";
        o.port = server.serverPort();
        o.certificateAssetPath = m_assetPath;
        return o;
    }
    // Runs the task to its end and turns the outcome round: empty means success, otherwise the
    // error is copied out, since the outcome is local. The value of a successful call is dropped,
    // so tests that need it wait for the task themselves.
    template <class T>
    static std::optional<MobileSupportError> failureOf(QCoro::Task<MobileSupportService::Outcome<T>>&& task) {
        // Spins an event loop until the coroutine finishes, so network events are still handled
        // while the test waits.
        const auto outcome = QCoro::waitFor(std::move(task));
        if (outcome.ok()) return std::nullopt;
        return outcome.error();
    }

private slots:
    void initTestCase() {
        // A skip here skips the tests that follow too, including those that need no TLS.
        if (!QSslSocket::supportsSsl()) QSKIP("no TLS backend");
        m_pinned = TlsTestIdentity::make(m_dir, "127.0.0.1");
        // Made for the same address as the pinned one, so a refusal cannot be put down to a host
        // name mismatch.
        m_other = TlsTestIdentity::make(m_dir, "127.0.0.1");
        m_assetPath = m_pinned.writePinFile(m_dir, "pinned.der.b64");
    }
    // Qt Test calls this before each test and before each row of a data table, and cleanup() after
    // it.
    void init() { m_network = std::make_unique<QNetworkAccessManager>(); }
    void cleanup() { m_network.reset(); }

    void pinnedCertificateIsAccepted() {
        TlsTestServer server(m_pinned);
        server.body = okReply();
        MobileSupportService service(options(server), m_clock);
        // Only the last value carries information. The two words for unknown and the blank one
        // have to be dropped, and " 2.1 " has to be sent as "2.1".
        MobileSupportDeviceInfo info{QString("未知"), QString("Unknown"), QString("  "), QString(" 2.1 ")};
        const auto outcome = QCoro::waitFor(
            service.submitFeedback("bug", " me@x ", "  it broke  ", info, {"AA:BB:CC:DD:EE:FF"}));
        QVERIFY(outcome.ok());
        const MobileSupportResult& result = *outcome;
        QCOMPARE(result.feedbackId, QString("fb-1"));
        QCOMPARE(result.ticketNo, QString("T-9"));
        QCOMPARE(server.requests.size(), 1);
        const QByteArray request = server.requests.first();
        QVERIFY(request.startsWith("POST /api/mobile-app/feedback "));
        // The headers end at the first blank line; adding 4 skips its "\r\n\r\n" so that only the
        // JSON body is parsed.
        const QJsonObject sent = QJsonDocument::fromJson(request.mid(request.indexOf("\r\n\r\n") + 4)).object();
        QCOMPARE(sent.value("content").toString(), QString("it broke"));
        QCOMPARE(sent.value("contact").toString(), QString("me@x"));
        QCOMPARE(sent.value("category").toString(), QString("bug"));
        QCOMPARE(sent.value("device_identifier").toString(), QString("AA:BB:CC:DD:EE:FF"));
        QCOMPARE(sent.value("target_device_firmware_version").toString(), QString("2.1"));
        // Values that are not known must be left out altogether, not sent as empty strings.
        QVERIFY(!sent.contains("target_device_model"));
        QVERIFY(!sent.contains("target_device_android_version"));
        QVERIFY(!sent.contains("target_device_software_version"));
    }

    void otherCertificateIsRefused() {
        TlsTestServer server(m_other);
        server.body = okReply();
        MobileSupportService service(options(server), m_clock);
        const auto failure = failureOf(service.submitFeedback("bug", "", "x", std::nullopt, {"SN"}));
        QVERIFY(failure);
        // An error code stands for an answer from the server, and none was received here.
        QVERIFY(!failure->code());
        // The connection has to fail before any HTTP goes out, so the feedback text does not reach
        // a server with the wrong certificate.
        QVERIFY(server.requests.isEmpty());
    }

    void bundledCertificateIsForTheSupportHost() {
        QFile asset(MobileSupportService::kCertificateAsset);
        QVERIFY(asset.open(QIODevice::ReadOnly));
        // The asset is Base64 text of a DER certificate. Trimming removes a trailing newline,
        // which the strict decoding mode would reject along with any other stray character.
        const auto der = QByteArray::fromBase64Encoding(asset.readAll().trimmed(), QByteArray::AbortOnBase64DecodingErrors);
        QVERIFY(der);
        const QSslCertificate certificate(*der, QSsl::Der);
        // A certificate that could not be parsed has no common name, so this comparison also fails
        // for unreadable DER data.
        QCOMPARE(certificate.subjectInfo(QSslCertificate::CommonName).value(0),
                 QString::fromLatin1(MobileSupportService::kDefaultHost));
    }

    void pinAppliesToOneHostAndPort_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("samePin");
        QTest::addColumn<bool>("accepted");
        // Host, port and certificate must all match. Each later row changes one of them and is
        // refused, while the capitals in this row make no difference.
        QTest::newRow("support host, 443") << "Support.Vessany.com" << 443 << true << true;
        QTest::newRow("other port") << "support.vessany.com" << 8443 << true << false;
        QTest::newRow("other host") << "evil.example" << 443 << true << false;
        QTest::newRow("other certificate") << "support.vessany.com" << 443 << false << false;
    }
    void pinAppliesToOneHostAndPort() {
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(bool, samePin);
        QFETCH(bool, accepted);
        const QByteArray pinned = m_pinned.certificate.toDer();
        // Both sides are compared as DER bytes, so no connection is needed to try hosts and ports
        // the test server does not have.
        const QByteArray presented = samePin ? pinned : m_other.certificate.toDer();
        QCOMPARE(MobileSupportService::matchesPinnedOtaCertificate(presented, host, port, pinned), accepted);
    }

    void uploadDeletesArchiveAfterEveryAttempt_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("errorCode");
        QTest::newRow("success") << 200 << okReply() << "";
        // The body names an unknown device, but status 429 takes precedence and yields the rate
        // limit code.
        QTest::newRow("rate limited by ip") << 429 << QByteArray(R"({"error":"device_not_found"})") << "ip_rate_limited";
    }
    void uploadDeletesArchiveAfterEveryAttempt() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, errorCode);
        TlsTestServer server(m_pinned);
        server.status = status;
        server.body = body;
        auto o = options(server);
        QJsonObject manifest;
        QStringList deleted;
        const QString archive = m_dir.filePath("logs-123.zip");
        // A coroutine lambda reaches its captures through the lambda object, so that object and
        // the locals it refers to must outlive the task. They do, because the upload is waited for
        // below. The manifest is taken by value and therefore lives in the coroutine itself.
        o.buildArchive = [&](QJsonObject m) -> QCoro::Task<std::optional<QString>> {
            manifest = m;
            QFile f(archive);
            if (!f.open(QIODevice::WriteOnly)) co_return std::nullopt;
            f.write("PK zip bytes");
            co_return archive;
        };
        // Records each call as well as removing the file, so the test can tell one deletion from
        // several.
        o.deleteArchive = [&](const QString& path) {
            deleted << path;
            QFile::remove(path);
        };
        MobileSupportService service(o, m_clock);
        const auto failure = failureOf(service.uploadDiagnosticLogs(std::nullopt, {"SN1"}));
        // Success and an error without a code both become an empty string here.
        QCOMPARE(failure ? failure->code().value_or("") : QString(), errorCode);
        // The list must equal exactly one path: the archive is deleted once, after success and
        // after a rejected upload alike.
        QCOMPARE(deleted, QStringList{archive});
        QVERIFY(!QFile::exists(archive));
        // A missing key would be undefined, and isNull() is false for that. The manifest therefore
        // has to contain feedback_id with an explicit null, while the form further down must leave
        // the field out.
        QVERIFY(manifest.value("feedback_id").isNull());
        QCOMPARE(manifest.value("schema_version").toInt(), 1);
        // One request even after a 429, so the upload is not repeated on its own.
        QCOMPARE(server.requests.size(), 1);
        const QByteArray request = server.requests.first();
        QVERIFY(request.startsWith("POST /api/mobile-app/logs "));
        QVERIFY(request.contains("multipart/form-data"));
        // Just the file name is sent, without the directory it lies in.
        QVERIFY(request.contains("filename=\"logs-123.zip\""));
        QVERIFY(!request.contains("name=\"feedback_id\""));
    }

    void mapsServerErrors_data() {
        QTest::addColumn<std::optional<int>>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("code");
        QTest::addColumn<std::optional<int>>("retry");
        // A typed empty value: a row's cell must have exactly the column's type, which
        // std::nullopt does not.
        const std::optional<int> none;
        // A daily quota keeps its own code under status 429; the next row shows another error
        // under 429 becoming the general rate limit.
        QTest::newRow("429 daily quota") << std::optional(429) << QByteArray(R"({"error":"daily_quota_exceeded"})")
                                         << "今日提交次数已达上限，请明天再试" << "daily_quota_exceeded" << none;
        QTest::newRow("429 unknown device") << std::optional(429) << QByteArray(R"({"error":"device_not_found"})")
                                            << "当前网络提交过于频繁，请稍后再试" << "ip_rate_limited" << none;
        // With no delay in the body the message falls back to 60 seconds, but retryAfterSeconds()
        // stays empty, so a caller can tell the default from a delay the server gave.
        QTest::newRow("rate limited, no delay") << std::optional(400) << QByteArray(R"({"error":"rate_limited"})")
                                                << "操作过于频繁，请在 60 秒后重试" << "rate_limited" << none;
        QTest::newRow("rate limited, 30 s")
            << std::optional(400) << QByteArray(R"({"error":"rate_limited","retry_after_seconds":30})")
            << "操作过于频繁，请在 30 秒后重试" << "rate_limited" << std::optional(30);
        // The same error text as in the 429 row above; with status 404 it means a device identity
        // problem instead.
        QTest::newRow("unknown device") << std::optional(404) << QByteArray(R"({"error":"device_not_found"})")
                                        << "当前设备身份无法在平台验证，请重新连接设备后再试"
                                        << "invalid_device_identity" << none;
        // An error without special handling passes on the server's code and message unchanged.
        QTest::newRow("server message") << std::optional(500) << QByteArray(R"({"error":"x","message":"down"})")
                                        << "down" << "x" << none;
        QTest::newRow("no reply, no message") << none << QByteArray() << "网络请求失败" << "" << none;
    }
    void mapsServerErrors() {
        QFETCH(std::optional<int>, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        QFETCH(QString, code);
        QFETCH(std::optional<int>, retry);
        const QJsonDocument doc = QJsonDocument::fromJson(body);
        // Empty or non-object bodies are passed as no body at all, not as an empty object. The
        // last argument stays empty, so the row without a reply gets the general network message.
        const auto e = MobileSupportService::mapFailure(status, doc.isObject() ? std::optional(doc.object()) : std::nullopt, {});
        QCOMPARE(e.message(), message);
        QCOMPARE(e.code().value_or(""), code);
        QCOMPARE(e.retryAfterSeconds(), retry);
    }

    void rejectsInvalidReceipts_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no ticket") << QByteArray(R"({"success":true,"feedback_id":"f"})");
        // Both ids are present, so the text "true" in place of the boolean is the only reason for
        // the refusal.
        QTest::newRow("success as text") << QByteArray(R"({"success":"true","feedback_id":"f","ticket_no":"t"})");
    }
    void rejectsInvalidReceipts() {
        QFETCH(QByteArray, body);
        const auto parsed = MobileSupportService::parseResult(QJsonDocument::fromJson(body).object());
        // Guards the error() call below; QFAIL returns from the test.
        if (parsed.ok()) QFAIL("accepted");
        const MobileSupportError& e = parsed.error();
        QCOMPARE(e.message(), QString("服务器返回的反馈结果无效"));
        QVERIFY(!e.code());
    }

    void resolvesDeviceIdentity() {
        MobileSupportService::Options o;
        o.network = m_network.get();
        // Supplies a stored serial throughout the test, so the last case has to fail even though
        // this value is available.
        o.storedDeviceSn = [] { return QString("11:22:33:44:55:66"); };
        MobileSupportService service(o, m_clock);
        // Twelve bare hex digits are put into one form: upper case, with a colon after every
        // second digit, so "aabbccddeeff" becomes "AA:BB:CC:DD:EE:FF".
        QCOMPARE((*QCoro::waitFor(service.loadDeviceIdentity("aabbccddeeff", true))).deviceIdentifier,
                 QString("AA:BB:CC:DD:EE:FF"));
        // With an empty identifier and false, the stored serial is used as it stands.
        QCOMPARE((*QCoro::waitFor(service.loadDeviceIdentity("", false))).deviceIdentifier, QString("11:22:33:44:55:66"));
        // The word "unknown" does not count as an identifier, and with true the stored serial is
        // not used in its place.
        const auto failure = failureOf(service.loadDeviceIdentity("unknown", true));
        QVERIFY(failure);
        QCOMPARE(failure->code(), QString("missing_device_identity"));
    }

    void cooldownsExpireAndAreRemoved() {
        PreferencesPlugin preferences;
        FakeClock clock;
        MobileSupportCooldownStore store(preferences, clock);
        const QString key = "mobile_support.cooldown.v1.QUE6QkI6Q0M6REQ6RUU6RkY.feedback";
        // Padding is trimmed before the key is built, so it is the same key that the unpadded
        // save() below writes to.
        QCOMPARE(MobileSupportCooldownStore::storageKey(" AA:BB:CC:DD:EE:FF ", MobileSupportCooldownType::feedback).value_or(QString()), key);
        const QDateTime until = clock.now().addSecs(60);
        QCoro::waitFor(store.save("AA:BB:CC:DD:EE:FF", MobileSupportCooldownType::feedback, until));
        QVERIFY(preferences.contains(key));
        auto state = QCoro::waitFor(store.load("AA:BB:CC:DD:EE:FF")).value();
        QCOMPARE(state.feedbackUntil, until.toUTC());
        QVERIFY(!state.diagnosticLogsUntil);
        // 60,000 ms brings the clock exactly to `until`. A cooldown that ends now already counts
        // as over.
        clock.advance(60'000);
        // Loading is also what cleans up: the expired entry is gone from the preferences
        // afterwards, without a separate call.
        state = QCoro::waitFor(store.load("AA:BB:CC:DD:EE:FF")).value();
        QVERIFY(!state.feedbackUntil);
        QVERIFY(!preferences.contains(key));
        QCoro::waitFor(store.save("AA:BB:CC:DD:EE:FF", MobileSupportCooldownType::diagnosticLogs, clock.now().addSecs(9)));
        // Saving a time already past removes the entry stored just before instead of overwriting
        // it, so no key is left.
        QCoro::waitFor(store.save("AA:BB:CC:DD:EE:FF", MobileSupportCooldownType::diagnosticLogs, clock.now().addSecs(-1)));
        QVERIFY(preferences.keys().isEmpty());
        // A blank identifier has no key, so cooldowns of unidentified devices cannot end up
        // sharing one.
        QVERIFY(!MobileSupportCooldownStore::storageKey("  ", MobileSupportCooldownType::feedback));
    }
};

// The QCoreApplication created here is what the network manager and the event loops in waitFor()
// depend on.
QTEST_GUILESS_MAIN(TestMobileSupportService)
#include "tst_mobile_support_service.moc"
