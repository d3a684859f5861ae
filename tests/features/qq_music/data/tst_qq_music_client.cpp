#include "api_test_fixture.h"
#include "fake_player_qq_music.h"
#include "features/qq_music/data/qq_music_client.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QtTest>

namespace qq_client_test {
// The client over a loopback player, with its own request counter.
struct ClientStage {
    ApiTestFixture f;
    std::unique_ptr<QqMusicApi> api;
    std::unique_ptr<QqMusicClient> client;
    bool start() {
        if (!f.start()) return false;
        api = std::make_unique<QqMusicApi>(*f.api);
        client = std::make_unique<QqMusicClient>(*api, f.clock);
        return true;
    }
    template <class T>
    T await(QCoro::Task<T> task) { return ApiTestFixture::await(std::move(task)); }
};

QByteArray songsPage(int page, QList<int> mids, bool more, std::optional<int> next) {
    QJsonArray items;
    for (int m : mids) items.append(QJsonObject{{"songMid", QStringLiteral("m%1").arg(m)}, {"playable", true}});
    QJsonObject data{{"page", page}, {"pageSize", 20}, {"totalCount", 30}, {"hasMore", more}, {"items", items}};
    if (next) data.insert("nextPage", *next);
    return QJsonDocument(QJsonObject{{"code", 200}, {"data", data}}).toJson(QJsonDocument::Compact);
}
}  // namespace qq_client_test

// QQ Music's client: one request per operation under "/qq/music/", code 200 alone succeeds, the
// player's own text wins over the fixed ones.
class TestQqMusicClient : public QObject {
    Q_OBJECT
private slots:
    void requestIdsCountFromOne() {
        qq_client_test::ClientStage s;
        QVERIFY(s.start());
        const QString first = s.client->createRequestId("home");
        const QString second = s.client->createRequestId("home");
        const QRegularExpression shape("^qq_quorvex_home_\\d+_(\\d+)$");
        QCOMPARE(shape.match(first).captured(1), QString("1"));
        QCOMPARE(shape.match(second).captured(1), QString("2"));
    }

    // The reply test and the texts of a failure, on the home read (pair style).
    void replies_data() {
        QTest::addColumn<QByteArray>("reply");  // empty: a 502, no reply for the client
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("message");
        QTest::newRow("code 200 as text") << QByteArray(R"({"code":"200","data":{"complete":true}})") << true << "";
        QTest::newRow("code 1 refuses, own text trimmed") << QByteArray(R"({"code":1,"message":"  busy  "})") << false << "busy";
        QTest::newRow("blank message: refused text") << QByteArray(R"({"code":500,"message":"  "})") << false << "QQ音乐首页加载失败";
        QTest::newRow("no reply") << QByteArray() << false << "QQ音乐首页请求失败";
    }
    void replies() {
        QFETCH(QByteArray, reply);
        QFETCH(bool, ok);
        QFETCH(QString, message);
        qq_client_test::ClientStage s;
        QVERIFY(s.start());
        s.f.player.setRoute("GET", "/qq/music/home", reply.isEmpty() ? FakeReply::withStatus(502) : FakeReply::json(reply));
        const Outcome<QqMusicHomeData> home = s.await(s.client->getHome());
        QCOMPARE(home.ok(), ok);
        if (ok) QVERIFY(home->complete);
        else QCOMPARE(home.message(), message);
        QCOMPARE(s.f.player.requestCount("/qq/music/home"), 1);
    }

    void login_data() {
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("status");
        using L = FakePlayerQqMusic::Login;
        using S = QqMusicClient::LoginStatus;
        QTest::newRow("signed in") << int(L::signedIn) << int(S::loggedIn);
        QTest::newRow("signed out") << int(L::signedOut) << int(S::loggedOut);
        QTest::newRow("200 without isLogin") << int(L::withoutIsLogin) << int(S::failed);
        QTest::newRow("installed false wins") << int(L::notInstalled) << int(S::unavailable);
        QTest::newRow("401") << int(L::status401) << int(S::loggedOut);
        QTest::newRow("403") << int(L::status403) << int(S::consentRequired);
        QTest::newRow("404") << int(L::status404) << int(S::unavailable);
        QTest::newRow("no reply") << int(L::noReply) << int(S::failed);
    }
    void login() {
        QFETCH(int, shape);
        QFETCH(int, status);
        qq_client_test::ClientStage s;
        QVERIFY(s.start());
        FakePlayerQqMusic qq;
        qq.login = FakePlayerQqMusic::Login(shape);
        qq.install(s.f.player);
        QCOMPARE(int(s.await(s.client->checkLogin())), status);
        QCOMPARE(s.f.player.requestCount("/qq/music/login"), 1);
        // Forced, it asks the auth status instead.
        s.await(s.client->checkLogin(true));
        QCOMPARE(s.f.player.requestCount("/qq/music/auth/status"), 1);
    }

    void unusableRankIdSendsNothing() {
        qq_client_test::ClientStage s;
        QVERIFY(s.start());
        QqMusicItem rank;
        rank.id = "abc";
        const auto r = s.await(s.client->getRankDetail(0, rank));
        QCOMPARE(r.message(), QString("QQ音乐榜单标识不可用"));
        QVERIFY(s.f.player.requests().isEmpty());
    }

    // Song pages of 12, 12 and 12 with 4 repeats fill 20 distinct songs from two requests.
    void songSearchGathersPages() {
        qq_client_test::ClientStage s;
        QVERIFY(s.start());
        int asked = 0;
        s.f.player.setRouteHandler("GET", "/qq/music/search/songs", [&](const RecordedRequest& r) {
            ++asked;
            const int page = r.queryValue("page").toInt();
            QList<int> mids;
            for (int n = 0; n < 12; ++n) mids << page * 8 + n;  // the first 4 of page 1 repeat page 0
            return FakeReply::json(qq_client_test::songsPage(page, mids, true, page + 1));
        });
        const auto r = s.await(s.client->searchSongs("blue"));
        QVERIFY(r.ok());
        QCOMPARE(asked, 2);
        QCOMPARE(r->items.size(), 20);
        QCOMPARE(r->nextPage, std::optional<int>(2));
        QCOMPARE(r->totalCount, qint64(30));
    }

    void songSearchStopsWhenNextPageDoesNotMove() {
        qq_client_test::ClientStage s;
        QVERIFY(s.start());
        s.f.player.setRoute("GET", "/qq/music/search/songs", FakeReply::json(qq_client_test::songsPage(0, {1, 2}, true, 0)));
        QCOMPARE(s.await(s.client->searchSongs("blue"))->items.size(), 2);
        QCOMPARE(s.f.player.requestCount("/qq/music/search/songs"), 1);
    }

    void combinedSearchFailsOnlyWhenAllFail() {
        qq_client_test::ClientStage s;
        QVERIFY(s.start());
        s.f.player.setDefaultReply(FakeReply::json(R"({"code":500})"));
        QCOMPARE(s.await(s.client->search("blue")).message(), QString("QQ音乐搜索失败，请稍后重试"));
        QCOMPARE(s.f.player.requests().size(), 5);
        s.f.player.setRoute("GET", "/qq/music/search/albums", FakeReply::json(R"({"code":200,"data":{"items":[]}})"));
        QVERIFY(s.await(s.client->search("blue")).ok());
        QVERIFY(s.await(s.client->search("   ")).ok());
        QCOMPARE(s.f.player.requests().size(), 10);
    }

    // The library's changes: what the player must confirm, and what is refused before sending.
    void libraryChanges() {
        qq_client_test::ClientStage s;
        QVERIFY(s.start());
        s.f.player.setRoute("POST", "/qq/music/mine/playlists/create", FakeReply::json(R"({"code":200,"data":{"folderId":" "}})"));
        QCOMPARE(s.await(s.client->createMinePlaylist(QString(30, u'a'))).message(), QString("新建歌单失败"));
        QCOMPARE(s.f.player.requestCount("/qq/music/mine/playlists/create"), 1);
        QCOMPARE(s.await(s.client->createMinePlaylist(QString(31, u'a'))).message(), QString("新建歌单失败"));
        QCOMPARE(s.f.player.requestCount("/qq/music/mine/playlists/create"), 1);

        s.f.player.setRoute("POST", "/qq/music/mine/playlists/delete", FakeReply::json(R"({"code":200,"data":{"deleted":false}})"));
        QCOMPARE(s.await(s.client->deleteMinePlaylist("7")).message(), QString("删除歌单失败"));
        s.f.player.setRoute("POST", "/qq/music/mine/playlists/delete", FakeReply::json(R"({"code":200,"data":{}})"));
        QVERIFY(s.await(s.client->deleteMinePlaylist("7")).ok());

        QCOMPARE(s.await(s.client->setArtistFavorite(true, "x1")).message(), QString("关注歌手失败"));
        QCOMPARE(s.f.player.requestCount("/qq/music/artist/favorite/set"), 0);

        QqMusicItem song;
        song.songMid = "m1";
        s.f.player.setRoute("POST", "/qq/music/favorite/set", FakeReply::json(R"({"code":200,"data":{"favorite":true}})"));
        QCOMPARE(s.await(s.client->setSongFavorite(true, song)).message(), QString("设备未返回最终收藏状态"));
        QqMusicItem noIdentity;
        noIdentity.songId = "0";
        QCOMPARE(s.await(s.client->setSongFavorite(true, noIdentity)).message(), QString("歌曲标识无效"));
        QCOMPARE(s.f.player.requestCount("/qq/music/favorite/set"), 1);
    }

    void likedPageSizeIsClamped() {
        qq_client_test::ClientStage s;
        QVERIFY(s.start());
        FakePlayerQqMusic qq;
        qq.install(s.f.player);
        QVERIFY(s.await(s.client->getLikedSongs(QString(), 80)).ok());
        QCOMPARE(s.f.player.requests("/qq/music/mine/liked/songs").first().queryValue("pageSize"), QString("50"));
    }

    void qualityRead_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("current");  // empty: the read fails with the list text
        QTest::addColumn<QStringList>("options");
        QTest::newRow("qualityKey in capitals, options normalised")
            << QByteArray(R"({"qualityKey":"SQ","options":[{"qualityKey":"sq"},{"qualityKey":"MASTER-TAPE"},{},5,{"qualityKey":" "}]})")
            << "sq" << QStringList{"sq", "master_tape"};
        QTest::newRow("current outside the options")
            << QByteArray(R"({"currentQualityKey":"hq","options":[{"qualityKey":"sq"}]})") << "" << QStringList{};
    }
    void qualityRead() {
        QFETCH(QByteArray, data);
        QFETCH(QString, current);
        QFETCH(QStringList, options);
        qq_client_test::ClientStage s;
        QVERIFY(s.start());
        s.f.player.setRoute("POST", "/qq/music/quality", FakeReply::json(R"({"code":200,"data":)" + data + "}"));
        const auto r = s.await(s.client->getPlaybackQuality(true));
        QCOMPARE(QJsonDocument::fromJson(s.f.player.requests("/qq/music/quality").first().body).object().value("scope").toString(),
                 QString("current_song"));
        if (current.isEmpty()) {
            QVERIFY(!r.ok());
            QCOMPARE(r.error().message, QString("设备未返回有效的QQ音乐音质列表"));
            return;
        }
        QVERIFY(r.ok());
        QCOMPARE(r->currentQualityKey, current);
        QCOMPARE(r->options, options);
    }

    void qualitySwitch_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("message");
        using F = QqMusicPlaybackQualityFailure;
        QTest::newRow("success naming another quality")
            << "sq" << 200 << QByteArray(R"({"code":200,"data":{"currentQualityKey":"hq","options":[{"qualityKey":"hq"},{"qualityKey":"sq"}]}})")
            << int(F::failed) << "设备未确认音质切换结果";
        QTest::newRow("sdk 208 as text") << "sq" << 200 << QByteArray(R"({"code":1,"data":{"sdkErrorCode":"208"}})")
                                        << int(F::requiresSuperVip) << "QQ音乐音质切换失败";
        QTest::newRow("failureReason wins over the sdk code")
            << "sq" << 200 << QByteArray(R"({"code":1,"message":"no","data":{"failureReason":"current_song_unsupported","sdkErrorCode":200}})")
            << int(F::unsupportedForCurrentSong) << "no";
        QTest::newRow("dolby unknown to the player") << "dolby" << 400
                                                     << QByteArray(R"({"code":400,"message":"invalid qualityKey"})")
                                                     << int(F::deviceUnsupported) << "invalid qualityKey";
        QTest::newRow("the same refusal for sq") << "sq" << 400 << QByteArray(R"({"code":400,"message":"invalid qualityKey"})")
                                                 << int(F::failed) << "invalid qualityKey";
        QTest::newRow("no reply") << "sq" << 0 << QByteArray() << int(F::failed) << "QQ音乐音质切换失败";
    }
    void qualitySwitch() {
        QFETCH(QString, key);
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(int, failure);
        QFETCH(QString, message);
        qq_client_test::ClientStage s;
        QVERIFY(s.start());
        s.f.player.setRoute("POST", "/qq/music/quality/set", status ? FakeReply::json(reply, status) : FakeReply::withStatus(502));
        const auto r = s.await(s.client->setPlaybackQuality(key));
        QVERIFY(!r.ok());
        QCOMPARE(int(r.error().failure), failure);
        QCOMPARE(r.error().message, message);
    }
};

QTEST_GUILESS_MAIN(TestQqMusicClient)
#include "tst_qq_music_client.moc"
