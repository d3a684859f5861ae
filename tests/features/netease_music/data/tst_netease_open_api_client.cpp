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
        QVERIFY2(page.ok(), qPrintable(page.ok() ? QString() : page.error()));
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

    void noPlayerSignsLocally() {
        NetEaseStage s;
        QVERIFY(s.start());
        s.fixture.clearDevice();
        const auto page = QCoro::waitFor(s.search->search(NetEaseSearchService::Kind::Songs, u"two"_qs, 5, 0));
        QVERIFY2(page.ok(), qPrintable(page.ok() ? QString() : page.error()));
        QCOMPARE(page->first().value(u"title").toString(), u"Two"_qs);
        QCOMPARE(s.signCount(), 0);
        QCOMPARE(s.openApi.requestCount(kAnonymousPath), 1);
        QCOMPARE(s.openApi.badSignatures(), 0);
    }

    void packageThatDoesNotFitFails_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("error");
        QTest::newRow("another path") << "path" << QJsonValue(u"/openapi/other"_qs)
                                      << "FormatException: NetEase sign package does not match request";
        QTest::newRow("another method") << "method" << QJsonValue(u"POST"_qs)
                                        << "FormatException: NetEase sign package does not match request";
        QTest::newRow("expired") << "expiresAt" << QJsonValue(1000.0) << "FormatException: NetEase sign package expired";
        QTest::newRow("no query") << "query" << QJsonValue(QJsonObject()) << "FormatException: NetEase sign package missing query";
    }
    void packageThatDoesNotFitFails() {
        QFETCH(QString, field);
        QFETCH(QJsonValue, value);
        QFETCH(QString, error);
        NetEaseStage s;
        QVERIFY(s.start());
        s.signIn();
        s.netease.editPackage = [&](QJsonObject& content) { content.insert(field, value); };
        const auto page = QCoro::waitFor(s.library->playlistSongsPage(u"p1"_qs, 0));
        QVERIFY(!page.ok());
        QCOMPARE(page.error(), error);
        QCOMPARE(s.openApi.requests().size(), 0);
    }

    void noHostSendsNothing() {
        NetEaseStage s;
        QVERIFY(s.start(false));
        QVERIFY(!s.client->canUseOpenApi());
        const auto page = QCoro::waitFor(s.search->search(NetEaseSearchService::Kind::Songs, u"two"_qs, 5, 0));
        QVERIFY(!page.ok());
        QVERIFY(page.error().contains(NeteaseMusicSettings::kOpenApiHost));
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
        QCOMPARE(page.error(), u"Exception: ACCESS TOKEN EXPIRED"_qs);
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
        QCOMPARE(liked.error().message, NetEaseOpenApiClient::kDeviceLoginRequired);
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
        QCOMPARE(liked.error().message, NetEaseOpenApiClient::kDeviceLoginRequired);
        QVERIFY(!s.client->hasDeviceLoginToken());
    }
};

QTEST_GUILESS_MAIN(TestNetEaseOpenApiClient)
#include "tst_netease_open_api_client.moc"
