#include "netease_open_api_stage.h"
#include "data/services/preferences/streaming_service_settings.h"
#include "fake_player_netease.h"
#include "features/netease_music/data/netease_music_api.h"
#include "features/netease_music/data/netease_music_settings.h"
#include "features/netease_music/data/netease_open_api_client.h"
#include "features/netease_music/data/netease_open_api_library.h"
#include "features/netease_music/data/netease_open_api_search.h"
#include "platform/preferences_plugin.h"
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include "fake_clock.h"
#include "data/services/device_api/api_service.h"
#include <QtTest>

namespace {
const QString kSongsPath = u"/openapi/music/basic/playlist/song/list/get/v3"_qs;
const QString kSearchPath = u"/openapi/music/basic/search/song/get/v3"_qs;
const QString kAnonymousPath = u"/openapi/music/basic/oauth2/login/anonymous"_qs;

QJsonObject objectOf(const QString& text) { return QJsonDocument::fromJson(text.toUtf8()).object(); }

// A player with NetEase routes, the OpenAPI on its own loopback host, and the client over both.
struct NetEaseStage : NetEaseOpenApiStage {
    std::unique_ptr<NetEaseOpenApiLibrary> library;
    std::unique_ptr<NetEaseOpenApiSearch> search;

    bool start(bool configured = true) {
        if (!startOpenApi(configured)) return false;
        openApi.likedSongs = {FakeNetEaseOpenApi::songRecord(u"1"_qs, u"One"_qs, u"A"_qs)};
        openApi.songs = {FakeNetEaseOpenApi::songRecord(u"2"_qs, u"Two"_qs, u"B"_qs)};
        store.setValue(NeteaseMusicSettings::kAppSecret, u"fedcba9876543210fedcba9876543210"_qs);
        library = std::make_unique<NetEaseOpenApiLibrary>(*client, *player);
        search = std::make_unique<NetEaseOpenApiSearch>(*client, *player);
        return true;
    }
    int signCount() const { return fixture.player.requestCount(NetEaseOpenApiClient::kSignPath); }
};

// A body nested `depth` arrays deep.
QByteArray deepJson(int depth) { return QByteArray(depth, '[') + QByteArray(depth, ']'); }

// Many 1 MiB pieces, sent as fast as the host can: past any body cap.
FakeReply endlessBody() {
    FakeReply r = FakeReply::json({});
    for (int i = 0; i < 20; ++i) r.chunks.append({0, QByteArray(1 << 20, ' ')});
    return r;
}

// A few bytes at a time, for ever (as far as the test goes).
FakeReply drippingBody() {
    FakeReply r = FakeReply::json({});
    r.chunks.append({0, QByteArray("{\"code\":200,")});
    for (int i = 0; i < 4000; ++i) r.chunks.append({25, QByteArray(" ")});
    return r;
}

FakeReply redirectTo(const QString& location) {
    FakeReply r = FakeReply::withStatus(307);
    r.headers = {{"Location", location.toUtf8()}};
    return r;
}

FakeReply truncated() {
    FakeReply r = FakeReply::json(R"({"code":200,"data":{"records":[]}})");
    r.action = FakeReply::Action::Truncate;
    r.truncateTo = 10;
    return r;
}
}  // namespace

// The OpenAPI client: the player signs each query (or the app does, where the
// player has no sign route), then the signed GET goes out and its envelope is judged.
class TestNetEaseOpenApiClient : public QObject {
    Q_OBJECT
private slots:
    void playerSignsOneQueryThenTheGetCarriesItExactly() {
        NetEaseStage s;
        QVERIFY(s.start());
        s.signIn();
        const auto page = QCoro::waitFor(s.library->playlistSongsPage(u"p1"_qs, -20));
        QVERIFY2(page.ok(), qPrintable(page.ok() ? QString() : QString::number(int(page.kind()))));
        QCOMPARE(page->size(), 1);

        const QList<QJsonObject> signs = s.netease.signRequests();
        QCOMPARE(signs.size(), 1);
        const QJsonObject sign = signs.first();
        QVERIFY(sign.value(u"requestId").toString().startsWith(u"netease-openapi-"));
        QVERIFY(sign.value(u"requestId").toString().endsWith(u"-0"));
        QCOMPARE(sign.value(u"method").toString(), u"GET"_qs);
        QCOMPARE(sign.value(u"path").toString(), kSongsPath);
        QCOMPARE(sign.value(u"bizContent").toString(),
                 uR"({"playlistId":"p1","limit":100,"offset":0,"qualityFlag":true})"_qs);
        QCOMPARE(sign.value(u"includeAppSecret").toBool(), true);
        QCOMPARE(sign.value(u"accessToken").toString(), u"T"_qs);
        const QJsonObject publicKey = objectOf(sign.value(u"clientPublicKey").toString());
        QCOMPARE(publicKey.value(u"exponent").toString(), u"AQAB"_qs);
        QCOMPARE(publicKey.value(u"modulus").toString().size(), 342);

        const QList<RecordedRequest> gets = s.openApi.requests(kSongsPath);
        QCOMPARE(gets.size(), 1);
        QCOMPARE(FakeNetEaseOpenApi::queryOf(gets.first()), s.netease.sealedQueries.first());
        QCOMPARE(s.openApi.badSignatures(), 0);
    }

    void signRouteAnswers_data() {
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("signs");
        QTest::addColumn<bool>("signedLocally");
        QTest::newRow("busy twice, then signed") << QList<int>{503, 503} << true << 3 << false;
        QTest::newRow("failure: nothing sent") << QList<int>{500} << false << 1 << false;
        QTest::newRow("no sign route: the app signs") << QList<int>{404} << true << 1 << true;
    }
    void signRouteAnswers() {
        QFETCH(QList<int>, statuses);
        QFETCH(bool, ok);
        QFETCH(int, signs);
        QFETCH(bool, signedLocally);
        NetEaseStage s;
        QVERIFY(s.start());
        s.signIn();
        s.netease.signStatuses = statuses;
        FakeClock& clock = s.fixture.clock;
        auto task = s.library->playlistSongsPage(u"p1"_qs, 0);
        // A busy player is asked again after 160 ms, then after 320 ms, and not sooner.
        for (int attempt = 1; attempt < signs; ++attempt) {
            const qint64 wait = 160 * attempt;
            QTRY_COMPARE(clock.nextDueMs(), clock.nowMs() + wait);
            clock.advance(wait - 1);
            QCOMPARE(s.signCount(), attempt);
            clock.advance(1);
            QTRY_COMPARE(s.signCount(), attempt + 1);
        }
        QTRY_VERIFY(task.isReady());
        const auto page = QCoro::waitFor(task);
        QCOMPARE(page.ok(), ok);
        QCOMPARE(s.signCount(), signs);
        const QList<QJsonObject> bodies = s.netease.signRequests();
        for (int i = 0; i < bodies.size(); ++i)
            QVERIFY(bodies.at(i).value(u"requestId").toString().endsWith(u'-' + QString::number(i)));
        const QList<RecordedRequest> gets = s.openApi.requests(kSongsPath);
        QCOMPARE(gets.size(), ok ? 1 : 0);
        QCOMPARE(s.openApi.badSignatures(), 0);
        if (ok) {
            const QJsonObject query = FakeNetEaseOpenApi::queryOf(gets.first());
            QCOMPARE(query.value(u"accessToken").toString(), u"T"_qs);
            QCOMPARE(query.contains(u"appSecret"), true);
            if (signedLocally) QCOMPARE(query.value(u"signType").toString(), u"RSA_SHA256"_qs);
            else QCOMPARE(query, s.netease.sealedQueries.last());
        }
    }

    // Each fault of the OpenAPI host ends in its own failure kind within the 20 s
    // deadline on the app's clock, after the one attempt the client makes; a
    // redirect is never followed, so the signed query reaches no other host.
    void faultsEndInTheirKind_data() {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<OutcomeKind>("kind");
        QTest::addColumn<bool>("waitsForTheDeadline");
        QTest::newRow("503") << FakeReply::withStatus(503, "busy") << OutcomeKind::ServerError << false;
        QTest::newRow("envelope says the platform failed")
            << FakeReply::json(R"({"code":500,"message":"内部错误"})") << OutcomeKind::ServerError << false;
        QTest::newRow("cut before an answer") << FakeReply::drop() << OutcomeKind::Connection << false;
        QTest::newRow("cut inside the body") << truncated() << OutcomeKind::BadReply << false;
        QTest::newRow("silent") << FakeReply::hang() << OutcomeKind::Timeout << true;
        QTest::newRow("endless body") << endlessBody() << OutcomeKind::TooLarge << false;
        QTest::newRow("dripping body") << drippingBody() << OutcomeKind::Timeout << true;
        QTest::newRow("10,000 deep") << FakeReply::json(deepJson(10'000)) << OutcomeKind::BadReply << false;
        QTest::newRow("not JSON") << FakeReply::json("<html>") << OutcomeKind::BadReply << false;
        QTest::newRow("307 to another host") << redirectTo({}) << OutcomeKind::BadReply << false;
        QTest::newRow("307 to http") << redirectTo(u"http://127.0.0.1:9/openapi"_qs) << OutcomeKind::BadReply << false;
        QTest::newRow("expired token")
            << FakeReply::json(R"({"code":401,"message":"accessToken过期，请重新授权登录"})") << OutcomeKind::LoginExpired
            << false;
    }
    void faultsEndInTheirKind() {
        QFETCH(FakeReply, reply);
        QFETCH(OutcomeKind, kind);
        QFETCH(bool, waitsForTheDeadline);
        NetEaseStage s;
        QVERIFY(s.start());
        s.signIn();
        FakeTlsPlatform elsewhere;
        QVERIFY(elsewhere.start());
        if (reply.status == 307 && reply.headers.first().second.isEmpty())
            reply.headers = {{"Location", (elsewhere.baseUrl().toString() + kSongsPath).toUtf8()}};
        // Every answer on the route is the fault: a transport that sends again meets it again.
        s.openApi.setRoute("GET", kSongsPath, reply);
        FakeClock& clock = s.fixture.clock;
        const qint64 started = clock.nowMs();
        auto task = s.library->playlistSongsPage(u"p1"_qs, 0);
        QVERIFY(s.openApi.waitForRequest(kSongsPath));
        if (waitsForTheDeadline) {
            // Bytes still arriving do not move the deadline.
            clock.advance(NetEaseOpenApiClient::kTimeoutMs - 1);
            QCoreApplication::processEvents();
            QVERIFY(!task.isReady());
            clock.advance(1);
        }
        QTRY_VERIFY_WITH_TIMEOUT(task.isReady(), 15'000);
        const auto page = QCoro::waitFor(task);
        QVERIFY(!page.ok());
        QCOMPARE(page.kind(), kind);
        QCOMPARE(page.message(), QString());
        QVERIFY(clock.nowMs() - started <= NetEaseOpenApiClient::kTimeoutMs);
        // One attempt: the client retries nothing. (A connection closed before any
        // answer is sent again by Qt's HTTP layer itself, to the same host.)
        if (kind != OutcomeKind::Connection) QCOMPARE(s.openApi.requestCount(kSongsPath), 1);
        QCOMPARE(elsewhere.requests().size(), 0);
        QCOMPARE(s.client->authExpired(), kind == OutcomeKind::LoginExpired);
        if (kind == OutcomeKind::LoginExpired) QVERIFY(!s.client->hasDeviceLoginToken());
    }

    // A lapsed login is refreshed on the player once (forceRefresh) and the request
    // tried again with the fresh token; the same revoked token, or none, ends in the
    // sign-in view without a second try.
    void aLapsedLoginIsRefreshedOnceOnThePlayer_data() {
        QTest::addColumn<QString>("refreshed");  // the token the player's refreshed login carries
        QTest::addColumn<bool>("ok");
        QTest::newRow("a fresh token: tried again") << u"T2"_qs << true;
        QTest::newRow("the same token: the sign-in view") << u"T"_qs << false;
        QTest::newRow("no token: the sign-in view") << QString() << false;
    }
    void aLapsedLoginIsRefreshedOnceOnThePlayer() {
        QFETCH(QString, refreshed);
        QFETCH(bool, ok);
        NetEaseStage s;
        QVERIFY(s.start());
        s.client->useLoginRefresh(*s.player);
        s.signIn(u"T"_qs);
        s.netease.accessToken = refreshed;
        s.openApi.queueReply("GET", kSongsPath, FakeReply::json(R"({"code":401,"message":"accessToken过期"})"));
        QSignalSpy expired(s.client.get(), &NetEaseOpenApiClient::authExpiredChanged);
        const auto page = QCoro::waitFor(s.library->playlistSongsPage(u"p1"_qs, 0));
        QCOMPARE(page.ok(), ok);
        const QList<RecordedRequest> logins = s.fixture.player.requests(u"/netease/music/login"_qs);
        QCOMPARE(logins.size(), 1);
        QCOMPARE(logins.first().queryValue(u"forceRefresh"_qs), u"true"_qs);
        const QList<RecordedRequest> gets = s.openApi.requests(kSongsPath);
        QCOMPARE(gets.size(), ok ? 2 : 1);
        if (ok) QCOMPARE(FakeNetEaseOpenApi::queryOf(gets.last()).value(u"accessToken").toString(), u"T2"_qs);
        QCOMPARE(s.client->authExpired(), !ok);
        QCOMPARE(expired.size(), ok ? 0 : 1);
        if (!ok) QCOMPARE(page.kind(), OutcomeKind::LoginExpired);
    }

    // A player without the sign route is asked once per player: later requests are
    // signed by the app straight away, and no "firmware too old" notice is raised.
    void aMissingSignRouteIsRememberedForThePlayer() {
        NetEaseStage s;
        QVERIFY(s.start());
        s.signIn();
        s.fixture.player.setRoute("POST", NetEaseOpenApiClient::kSignPath, FakeReply::withStatus(404, "unknown request path"));
        QSignalSpy notices(s.fixture.api.get(), &ApiService::apiCompatibilityEvent);
        for (int i = 0; i < 3; ++i) QVERIFY(QCoro::waitFor(s.library->playlistSongsPage(u"p1"_qs, 0)).ok());
        QCOMPARE(s.signCount(), 1);
        QCOMPARE(s.openApi.requestCount(kSongsPath), 3);
        QCOMPARE(s.openApi.badSignatures(), 0);
        QCOMPARE(notices.size(), 0);
        // Another player is asked afresh.
        s.fixture.bindDevice({u"Other"_qs, s.fixture.player.host(), s.fixture.player.httpPort(), u"sn-2"_qs});
        s.signIn();
        QVERIFY(QCoro::waitFor(s.library->playlistSongsPage(u"p1"_qs, 0)).ok());
        QCOMPARE(s.signCount(), 2);
    }

    void noPlayerSignsLocally() {
        NetEaseStage s;
        QVERIFY(s.start());
        s.fixture.clearDevice();
        const auto page = QCoro::waitFor(s.search->search(NetEaseSearchService::Kind::Songs, u"two"_qs, 5, 0));
        QVERIFY2(page.ok(), qPrintable(page.ok() ? QString() : QString::number(int(page.kind()))));
        QCOMPARE(page->first().value(u"title").toString(), u"Two"_qs);
        QCOMPARE(s.signCount(), 0);
        QCOMPARE(s.openApi.requestCount(kAnonymousPath), 1);
        QCOMPARE(s.openApi.badSignatures(), 0);
    }

    // The OpenAPI host ends keep-alive connections that went quiet: the next search still reaches it, once.
    void aSearchAfterTheHostClosedItsKeptConnectionReachesItOnce() {
        NetEaseStage s;
        QVERIFY(s.start());
        s.fixture.clearDevice();
        QVERIFY(QCoro::waitFor(s.search->search(NetEaseSearchService::Kind::Songs, u"two"_qs, 5, 0)).ok());
        s.openApi.closeIdleConnections();
        s.openApi.clearLog();
        const auto page = QCoro::waitFor(s.search->search(NetEaseSearchService::Kind::Songs, u"two"_qs, 5, 0));
        QVERIFY2(page.ok(), qPrintable(page.ok() ? QString() : QString::number(int(page.kind()))));
        QCOMPARE(page->first().value(u"title").toString(), u"Two"_qs);
        QCOMPARE(s.openApi.requestCount(kSearchPath), 1);
    }

    void packageThatDoesNotFitFails_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("another path") << "path" << QJsonValue(u"/openapi/other"_qs);
        QTest::newRow("another method") << "method" << QJsonValue(u"POST"_qs);
        QTest::newRow("expired") << "expiresAt" << QJsonValue(1000.0);
        QTest::newRow("no query") << "query" << QJsonValue(QJsonObject());
    }
    void packageThatDoesNotFitFails() {
        QFETCH(QString, field);
        QFETCH(QJsonValue, value);
        NetEaseStage s;
        QVERIFY(s.start());
        s.signIn();
        s.netease.editPackage = [&](QJsonObject& content) { content.insert(field, value); };
        const auto page = QCoro::waitFor(s.library->playlistSongsPage(u"p1"_qs, 0));
        QVERIFY(!page.ok());
        QCOMPARE(page.kind(), OutcomeKind::BadReply);
        QCOMPARE(s.openApi.requests().size(), 0);
    }

    void noHostSendsNothing() {
        NetEaseStage s;
        QVERIFY(s.start(false));
        QVERIFY(!s.client->canUseOpenApi());
        const auto page = QCoro::waitFor(s.search->search(NetEaseSearchService::Kind::Songs, u"two"_qs, 5, 0));
        QVERIFY(!page.ok());
        QCOMPARE(page.kind(), OutcomeKind::NotConfigured);
        QCOMPARE(s.fixture.player.requests().size(), 0);
        QCOMPARE(s.openApi.requests().size(), 0);
    }

    void expiredTokenReplyClearsTheLogin() {
        NetEaseStage s;
        QVERIFY(s.start());
        s.signIn();
        QSignalSpy expired(s.client.get(), &NetEaseOpenApiClient::authExpiredChanged);
        s.openApi.overrideBody = QByteArray(R"({"code":401,"message":"ACCESS TOKEN EXPIRED"})");
        const auto page = QCoro::waitFor(s.library->playlistSongsPage(u"p1"_qs, 0));
        QVERIFY(!page.ok());
        QCOMPARE(page.kind(), OutcomeKind::LoginExpired);
        QCOMPARE(page.message(), QString());
        QVERIFY(!s.client->hasDeviceLoginToken());
        QVERIFY(s.client->authExpired());
        QCOMPARE(expired.size(), 1);
    }

    void loginExpiry_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<qint64>("expiresAt");
        QTest::newRow("seconds") << R"({"access_token":"T","data":{"issued_at":1700000000,"expires_in":7200}})"
                                 << qint64(1700007200000);
        QTest::newRow("milliseconds") << R"({"data":{"accessToken":"T","issuedAt":"1700000000000","expiresIn":7200}})"
                                      << qint64(1700007200000);
        QTest::newRow("no lifetime: never") << R"({"access_token":"T","issued_at":1700000000})" << qint64(0);
        // The fake clock stands at 2026-01-01 12:00 local time.
        QTest::newRow("no issue time: from now") << R"({"access_token":"T","expires_in":60})"
                                                 << QDateTime(QDate(2026, 1, 1), QTime(12, 1)).toMSecsSinceEpoch();
    }
    void loginExpiry() {
        QFETCH(QString, reply);
        QFETCH(qint64, expiresAt);
        NetEaseStage s;
        QVERIFY(s.start());
        QVERIFY(s.client->updateDeviceLoginAccessTokenFromResponse(objectOf(reply)));
        QCOMPARE(s.client->deviceLoginExpiresAtMs(), expiresAt);
        QVERIFY(!s.client->updateDeviceLoginAccessTokenFromResponse(objectOf(uR"({"access_token":"  "})"_qs)));
        QVERIFY(s.client->hasDeviceLoginToken());
    }

    void concurrentSearchesShareOneAnonymousLogin() {
        NetEaseStage s;
        QVERIFY(s.start());
        auto first = s.search->search(NetEaseSearchService::Kind::Songs, u"two"_qs, 5, 0);
        auto second = s.search->search(NetEaseSearchService::Kind::Songs, u"two"_qs, 5, 5);
        QTRY_VERIFY(first.isReady() && second.isReady());
        QVERIFY(QCoro::waitFor(first).ok());
        QVERIFY(QCoro::waitFor(second).ok());
        QCOMPARE(s.openApi.requestCount(kAnonymousPath), 1);
        for (const RecordedRequest& r : s.openApi.requests(kSearchPath))
            QCOMPARE(FakeNetEaseOpenApi::queryOf(r).value(u"accessToken").toString(), u"anon-1"_qs);
    }

    void personalListWithoutLoginSendsNothing() {
        NetEaseStage s;
        QVERIFY(s.start());
        const auto liked = QCoro::waitFor(s.library->getMineLikedSongs(20, 0));
        QVERIFY(!liked.ok());
        QVERIFY(!liked.error().transport);
        QVERIFY(s.client->authExpired());
        QCOMPARE(s.signCount(), 0);
        QCOMPARE(s.openApi.requests().size(), 0);
    }

    void anotherPlayerDropsTheLogin() {
        NetEaseStage s;
        QVERIFY(s.start());
        s.signIn();
        QVERIFY(QCoro::waitFor(s.library->getMineLikedSongs(20, 0)).ok());
        s.fixture.bindDevice({u"Other"_qs, s.fixture.player.host(), s.fixture.player.httpPort(), u"sn-2"_qs});
        const auto liked = QCoro::waitFor(s.library->getMineLikedSongs(20, 0));
        QVERIFY(!liked.ok());
        QVERIFY(!s.client->hasDeviceLoginToken());
    }
};

QTEST_GUILESS_MAIN(TestNetEaseOpenApiClient)
#include "tst_netease_open_api_client.moc"
