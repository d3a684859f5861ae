#include "api_test_fixture.h"
#include "api_test_probes.h"
#include "features/kugou_music/data/kugou_music_api.h"
#include <QJsonDocument>
#include <QtTest>

namespace {

enum class KugouCall {
    loginForcedAtAddress,
    authStatus,
    authApplyWithoutUpdateTime,
    credentials,
    logoutWithoutUser,
    setQualityAuto,
    setQualityOtherWord,
    play,
    playResult,
    listAdd,
    biReport,
};

QString kugouPathOf(KugouCall c) {
    switch (c) {
    case KugouCall::loginForcedAtAddress: return QStringLiteral("/kugou/music/login");
    case KugouCall::authStatus: return QStringLiteral("/kugou/music/auth/status");
    case KugouCall::authApplyWithoutUpdateTime: return QStringLiteral("/kugou/music/auth/apply");
    case KugouCall::credentials: return QStringLiteral("/kugou/music/credentials");
    case KugouCall::logoutWithoutUser: return QStringLiteral("/kugou/music/logout");
    case KugouCall::setQualityAuto:
    case KugouCall::setQualityOtherWord: return QStringLiteral("/kugou/music/quality/set");
    case KugouCall::play: return QStringLiteral("/kugou/music/single");
    case KugouCall::playResult: return QStringLiteral("/kugou/music/single/result");
    case KugouCall::listAdd: return QStringLiteral("/kugou/music/list/add");
    case KugouCall::biReport: return QStringLiteral("/kugou/music/bi");
    }
    return {};
}

QJsonObject kugouObject(const char* json) { return QJsonDocument::fromJson(json).object(); }
QJsonArray kugouTracks() { return QJsonDocument::fromJson(R"([{"hash":"H1","name":"Song"}])").array(); }

QCoro::Task<ApiResult<DeviceServiceReply>> runKugouCall(KugouMusicApi& api, KugouCall c) {
    switch (c) {
    case KugouCall::loginForcedAtAddress:
        return api.kugouMusicLogin(true, QStringLiteral(" kg_login_1 "), QStringLiteral(" 10.0.0.8 "));
    case KugouCall::authStatus: return api.kugouMusicAuthStatus(false, QStringLiteral("kg_status_1"));
    case KugouCall::authApplyWithoutUpdateTime:
        return api.kugouMusicAuthApply(QStringLiteral("dev-1"), 1700000000, QStringLiteral("kg_apply_1"),
                                       QStringLiteral("tok-SECRET"), 0, QStringLiteral("u-77"));
    case KugouCall::credentials:
        return api.kugouMusicCredentials(QStringLiteral("010001"), QStringLiteral("C0FFEE"), QStringLiteral("kg_cred_1"));
    case KugouCall::logoutWithoutUser:
        return api.kugouMusicLogout(QStringLiteral(" dev-1 "), QStringLiteral("kg_logout_1"), QStringLiteral("  "));
    case KugouCall::setQualityAuto:
        return api.kugouMusicSetQuality(QStringLiteral(" "), QStringLiteral("kg_q_1"), QStringLiteral("  AUTO "));
    case KugouCall::setQualityOtherWord:
        return api.kugouMusicSetQuality(QStringLiteral("flac"), QStringLiteral("kg_q_2"), QStringLiteral("smart"));
    case KugouCall::play:
        return api.kugouMusicPlay(CancelToken(), QJsonObject(), -2, QStringLiteral("   "), QStringLiteral(" cover/1.jpg "),
                                  std::nullopt, QStringLiteral("kg_play_1"), kugouObject(R"({"page":"daily"})"),
                                  kugouTracks());
    case KugouCall::playResult: return api.kugouMusicPlayResult(QStringLiteral("kg_play_1"));
    case KugouCall::listAdd:
        return api.kugouMusicListAdd(QStringLiteral("add_song_to_current_playlist"), kugouObject(R"({"id":"c1"})"),
                                     std::nullopt, QStringLiteral("kg_add_1"), QJsonObject(), kugouTracks(),
                                     QStringLiteral(" Album "));
    case KugouCall::biReport:
        return api.kugouMusicBiReport(kugouObject(R"({"event":"play","requestId":"theirs"})"), QStringLiteral("kg_bi_1"));
    }
    return api.kugouMusicPlayResult(QString());
}

}  // namespace

Q_DECLARE_METATYPE(KugouCall)

class TstKugouMusicApi : public QObject {
    Q_OBJECT
private slots:
    void requests_data() {
        QTest::addColumn<KugouCall>("call");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QStringList>("query");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("login, forced, own address")
            << KugouCall::loginForcedAtAddress << QByteArray("POST") << QStringList()
            << QByteArray(R"({"ip":"10.0.0.8","requestId":"kg_login_1","forceRefresh":true})");
        QTest::newRow("auth status, not forced")
            << KugouCall::authStatus << QByteArray("POST") << QStringList()
            << QByteArray(R"({"ip":"127.0.0.1","requestId":"kg_status_1"})");
        QTest::newRow("auth apply, no update time")
            << KugouCall::authApplyWithoutUpdateTime << QByteArray("POST") << QStringList()
            << QByteArray(R"({"ip":"127.0.0.1","requestId":"kg_apply_1","deviceId":"dev-1","device_id":"dev-1",)"
                          R"("userId":"u-77","userid":"u-77","token":"tok-SECRET","expireTime":1700000000,"force":true,)"
                          R"("source":"device_control_app","auth":{"deviceId":"dev-1","device_id":"dev-1",)"
                          R"("userId":"u-77","userid":"u-77","token":"tok-SECRET","expireTime":1700000000}})");
        QTest::newRow("credentials")
            << KugouCall::credentials << QByteArray("POST") << QStringList()
            << QByteArray(R"({"ip":"127.0.0.1","requestId":"kg_cred_1","publicKey":{"modulus":"C0FFEE","exponent":"010001"}})");
        QTest::newRow("logout, blank user")
            << KugouCall::logoutWithoutUser << QByteArray("POST") << QStringList()
            << QByteArray(R"({"ip":"127.0.0.1","requestId":"kg_logout_1","deviceId":"dev-1","device_id":"dev-1",)"
                          R"("force":true,"reason":"switch_account","source":"device_control_app"})");
        QTest::newRow("set quality, AUTO padded, no key")
            << KugouCall::setQualityAuto << QByteArray("POST") << QStringList()
            << QByteArray(R"({"ip":"127.0.0.1","requestId":"kg_q_1","selectionMode":"auto"})");
        QTest::newRow("set quality, other word is manual")
            << KugouCall::setQualityOtherWord << QByteArray("POST") << QStringList()
            << QByteArray(R"({"ip":"127.0.0.1","requestId":"kg_q_2","qualityKey":"flac","selectionMode":"manual"})");
        QTest::newRow("play: empty card and blank album left out, index clamped")
            << KugouCall::play << QByteArray("POST") << QStringList()
            << QByteArray(R"({"ip":"127.0.0.1","requestId":"kg_play_1","action":"play","currentIndex":0,)"
                          R"("source":{"page":"daily"},"tracks":[{"hash":"H1","name":"Song"}],"defaultCoverUrl":"cover/1.jpg"})");
        QTest::newRow("play result: query only") << KugouCall::playResult << QByteArray("GET")
                                                 << QStringList{"requestId=kg_play_1"} << QByteArray();
        QTest::newRow("list add")
            << KugouCall::listAdd << QByteArray("POST") << QStringList()
            << QByteArray(R"({"ip":"127.0.0.1","requestId":"kg_add_1","action":"add_song_to_current_playlist",)"
                          R"("card":{"id":"c1"},"tracks":[{"hash":"H1","name":"Song"}],"defaultAlbum":"Album"})");
        QTest::newRow("analytics: own request id wins")
            << KugouCall::biReport << QByteArray("POST") << QStringList()
            << QByteArray(R"({"ip":"127.0.0.1","requestId":"kg_bi_1","event":"play"})");
    }
    void requests() {
        QFETCH(KugouCall, call);
        QFETCH(QByteArray, method);
        QFETCH(QStringList, query);
        QFETCH(QByteArray, body);
        ApiTestFixture f;
        QVERIFY(f.start());
        KugouMusicApi kugou(*f.api);
        f.player.setRoute(method, kugouPathOf(call),
                          FakeReply::json(R"({"code":200,"message":"ok","data":{"state":"done"}})"));
        const auto result = ApiTestFixture::await(runKugouCall(kugou, call));
        QVERIFY2(result.ok(), qPrintable(result.error.toString()));
        QCOMPARE(result->code, 200);
        QCOMPARE(result->data.toObject().value("state").toString(), QStringLiteral("done"));
        const auto seen = f.player.requests(kugouPathOf(call));
        QVERIFY2(requestMismatch(seen, method, query, body, method == "POST" ? "application/json" : QByteArray()).isEmpty(),
                 qPrintable(requestMismatch(seen, method, query, body, "application/json")));
        QCOMPARE(seen.first().header("connection").toLower(), QByteArray("keep-alive"));
    }

    // Refused calls log their line and send nothing.
    void refusals_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("line");
        QTest::newRow("login, blank id") << 0 << "[ApiService] kugouMusicLogin requestId 为空";
        QTest::newRow("apply, expire 0") << 1 << "[ApiService] kugouMusicAuthApply 参数不完整";
        QTest::newRow("credentials, no modulus") << 2 << "[ApiService] kugouMusicCredentials 参数不完整";
        QTest::newRow("set quality, manual without key") << 3 << "[ApiService] kugouMusicSetQuality 参数为空";
        QTest::newRow("play, no tracks") << 4 << "[ApiService] kugouMusicPlay tracks 为空";
        QTest::newRow("list add, blank action") << 5 << "[ApiService] kugouMusicListAdd 参数为空";
        QTest::newRow("analytics, empty event") << 6 << "[ApiService] kugouMusicBiReport event 为空";
    }
    void refusals() {
        QFETCH(int, which);
        QFETCH(QString, line);
        ApiTestFixture f;
        QVERIFY(f.start());
        KugouMusicApi kugou(*f.api);
        LogCapture log;
        ApiResult<DeviceServiceReply> r;
        const QString id = QStringLiteral("kg_1");
        switch (which) {
        case 0: r = ApiTestFixture::await(kugou.kugouMusicLogin(false, QStringLiteral("  "))); break;
        case 1: r = ApiTestFixture::await(kugou.kugouMusicAuthApply("d", 0, id, "t", 0, "u")); break;
        case 2: r = ApiTestFixture::await(kugou.kugouMusicCredentials("010001", " ", id)); break;
        case 3: r = ApiTestFixture::await(kugou.kugouMusicSetQuality(" ", id, "manual")); break;
        case 4:
            r = ApiTestFixture::await(kugou.kugouMusicPlay(CancelToken(), {}, 0, {}, {}, std::nullopt, id, {}, {}));
            break;
        case 5: r = ApiTestFixture::await(kugou.kugouMusicListAdd(" ", {}, std::nullopt, id, {}, kugouTracks())); break;
        case 6: r = ApiTestFixture::await(kugou.kugouMusicBiReport({}, id)); break;
        }
        QVERIFY(!r.ok());
        QVERIFY2(log.contains(line), qPrintable(log.lines().join(u'\n')));
        QVERIFY(f.player.requests().isEmpty());
    }

    // The session routes take the device's 4xx refusals as answers; the others fail on them.
    void refusalStatuses() {
        ApiTestFixture f;
        QVERIFY(f.start());
        KugouMusicApi kugou(*f.api);
        const QByteArray refused = R"({"code":403,"message":"not logged in"})";
        f.player.setRoute("POST", QStringLiteral("/kugou/music/login"), FakeReply::json(refused, 403));
        f.player.setRoute("POST", QStringLiteral("/kugou/music/quality"), FakeReply::json(refused, 403));
        const auto login = ApiTestFixture::await(kugou.kugouMusicLogin(false, QStringLiteral("kg_1")));
        QVERIFY(login.ok());
        QCOMPARE(login->code, 403);
        const auto quality = ApiTestFixture::await(kugou.kugouMusicQuality(QStringLiteral("kg_2")));
        QVERIFY(!quality.ok());
        QCOMPARE(quality.error.status, 403);
        f.player.setRoute("POST", QStringLiteral("/kugou/music/login"), FakeReply::json(refused, 503));
        QVERIFY(!ApiTestFixture::await(kugou.kugouMusicLogin(false, QStringLiteral("kg_3"))).ok());
    }

    // Tokens and user ids of the session routes never reach the log, sent or received.
    void sessionSecretsAreMaskedInTheLog() {
        ApiTestFixture f;
        QVERIFY(f.start());
        KugouMusicApi kugou(*f.api);
        f.player.setRoute("POST", QStringLiteral("/kugou/music/auth/apply"),
                          FakeReply::json(R"({"code":200,"data":{"token":"tok-BACK","userId":"u-77"}})"));
        LogCapture log;
        const auto r = ApiTestFixture::await(kugou.kugouMusicAuthApply(
            QStringLiteral("dev-1"), 1700000000, QStringLiteral("kg_1"), QStringLiteral("tok-SECRET"), 5, QStringLiteral("u-77")));
        QVERIFY(r.ok());
        QVERIFY(log.contains(QStringLiteral("[ApiService] kugouMusicAuthApply request -> path=/kugou/music/auth/apply")));
        QVERIFY(log.contains(QStringLiteral("[ApiService] kugouMusicAuthApply raw response <- ")));
        for (const char* secret : {"tok-SECRET", "tok-BACK", "u-77"})
            QVERIFY2(!log.lines().join(u'\n').contains(QLatin1String(secret)), secret);
    }

    void withoutADeviceNothingIsSent() {
        ApiTestFixture f;
        QVERIFY(f.start(false));
        KugouMusicApi kugou(*f.api);
        const auto r = ApiTestFixture::await(kugou.kugouMusicQuality(QStringLiteral("kg_1")));
        QCOMPARE(r.error.kind, ApiError::Kind::EndpointUnavailable);
        QVERIFY(f.player.requests().isEmpty());
    }

    void optionalText_data() {
        QTest::addColumn<std::optional<QString>>("in");
        QTest::addColumn<std::optional<QString>>("out");
        QTest::newRow("padded") << std::optional<QString>(" a b ") << std::optional<QString>("a b");
        QTest::newRow("blanks") << std::optional<QString>("   ") << std::optional<QString>();
        QTest::newRow("none") << std::optional<QString>() << std::optional<QString>();
    }
    void optionalText() {
        QFETCH(std::optional<QString>, in);
        QFETCH(std::optional<QString>, out);
        QCOMPARE(KugouMusicApi::normalizeOptionalString(in), out);
    }
};

QTEST_GUILESS_MAIN(TstKugouMusicApi)
#include "tst_kugou_music_api.moc"
