/*
 * Tests the QQ Music client, the layer that turns player replies into typed results and the texts
 * shown to the user. ClientStage stacks the client on the API object and a loopback player, and
 * start must succeed before its pointers are used. Some tests set a single canned route, others
 * install FakePlayerQqMusic, whose state changes with the calls it receives. Results are checked
 * together with request counts, which shows what was refused before sending and that nothing was
 * sent twice. The last test steps the fixture's clock by hand to reach the route deadline.
 */
#include "api_test_fixture.h"
#include "fake_player_qq_music.h"
#include "features/qq_music/data/qq_music_client.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QtTest>
#include <functional>

namespace qq_client_test {
// The client over a loopback player, with its own request counter.
struct ClientStage {
    // Must stay the first member: api refers to the fixture's service and client refers to api and
    // the fixture's clock, and members are destroyed in reverse order of declaration.
    ApiTestFixture f;
    std::unique_ptr<QqMusicApi> api;
    std::unique_ptr<QqMusicClient> client;
    // Builds from the bottom up. The fixture has to start first because its service is
    // dereferenced in the next step; on failure api and client stay null, so callers check the
    // result with QVERIFY.
    bool start() {
        if (!f.start()) return false;
        api = std::make_unique<QqMusicApi>(*f.api);
        client = std::make_unique<QqMusicClient>(*api, f.clock);
        return true;
    }
    // Forwards to the fixture's await. The task is taken by value and moved on, so a stored task
    // has to be passed with std::move.
    template <class T>
    T await(QCoro::Task<T> task) { return ApiTestFixture::await(std::move(task)); }
};

// Builds one search reply. Song n gets the mid "m<n>", so equal numbers on two pages count as the
// same song. Without a next value the nextPage key is left out entirely.
QByteArray songsPage(int page, QList<int> mids, bool more, std::optional<int> next) {
    QJsonArray items;
    for (int m : mids) items.append(QJsonObject{{"songMid", QStringLiteral("m%1").arg(m)}, {"playable", true}});
    // Page size 20 and total 30 are constants, independent of how many songs are passed, so a test
    // can tell a total copied from the reply from a count of the items.
    QJsonObject data{{"page", page}, {"pageSize", 20}, {"totalCount", 30}, {"hasMore", more}, {"items", items}};
    if (next) data.insert("nextPage", *next);
    return QJsonDocument(QJsonObject{{"code", 200}, {"data", data}}).toJson(QJsonDocument::Compact);
}

// The library's paged reads, by a row's index.
struct MineRead {
    const char* path;
    // Every read has the same result type, so one test body can run them all through this
    // signature.
    std::function<QCoro::Task<Outcome<QqMusicSearchPageData>>(QqMusicClient&)> run;
};
// The order matters: mineReadsPages_data names these entries by position, 0 for recent songs up to
// 4 for collected audiobooks.
const QList<MineRead>& mineReads() {
    static const QList<MineRead> reads{
        {"/qq/music/mine/recent/songs", [](QqMusicClient& c) { return c.getRecentSongs(); }},
        {"/qq/music/mine/purchased/songs", [](QqMusicClient& c) { return c.getPurchasedSongs(0); }},
        {"/qq/music/mine/purchased/albums", [](QqMusicClient& c) { return c.getPurchasedAlbums(0); }},
        {"/qq/music/mine/purchased/audiobooks", [](QqMusicClient& c) { return c.getPurchasedAudiobooks(0); }},
        {"/qq/music/mine/collected/audiobooks", [](QqMusicClient& c) { return c.getCollectedAudiobooks(0); }},
    };
    return reads;
}

// Sets only the two identity fields, which is what the favourite and save calls are tested on.
// Blank values give a song without a usable identity.
QqMusicItem qqClientSong(const QString& id, const QString& mid) {
    QqMusicItem song;
    song.songId = id;
    song.songMid = mid;
    return song;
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
        // The pattern covers the whole id: a prefix with the operation's name, a run of digits,
        // then the counter. If the shape did not match, captured(1) would be empty and the
        // comparison with "1" would fail.
        const QRegularExpression shape("^qq_quorvex_home_\\d+_(\\d+)$");
        QCOMPARE(shape.match(first).captured(1), QString("1"));
        // The counter moves on even though the operation name is the same, so two ids made in the
        // same instant still differ.
        QCOMPARE(shape.match(second).captured(1), QString("2"));
    }

    // The reply test and the texts of a failure, on the home read (pair style).
    void replies_data() {
        QTest::addColumn<QByteArray>("reply");  // empty: a 502, no reply for the client
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("message");
        // The code may come as text: "200" counts as success just like the number.
        QTest::newRow("code 200 as text") << QByteArray(R"({"code":"200","data":{"complete":true}})") << true << "";
        QTest::newRow("code 1 refuses, own text trimmed") << QByteArray(R"({"code":1,"message":"  busy  "})") << false << "busy";
        // A message of blanks counts as none. The text then depends on how the read failed: a
        // refusal gives the "load failed" wording, no usable reply the "request failed" wording of
        // the next row.
        QTest::newRow("blank message: refused text") << QByteArray(R"({"code":500,"message":"  "})") << false << "QQ音乐首页加载失败";
        QTest::newRow("no reply") << QByteArray() << false << "QQ音乐首页请求失败";
    }
    void replies() {
        QFETCH(QByteArray, reply);
        QFETCH(bool, ok);
        QFETCH(QString, message);
        qq_client_test::ClientStage s;
        QVERIFY(s.start());
        // An empty reply column is turned into a 502 status.
        s.f.player.setRoute("GET", "/qq/music/home", reply.isEmpty() ? FakeReply::withStatus(502) : FakeReply::json(reply));
        const Outcome<QqMusicHomeData> home = s.await(s.client->getHome());
        QCOMPARE(home.ok(), ok);
        if (ok) QVERIFY(home->complete);
        else QCOMPARE(home.message(), message);
        // One request in every row, so a failed home read is not repeated.
        QCOMPARE(s.f.player.requestCount("/qq/music/home"), 1);
    }

    // Enums travel through the table as ints and are cast back in login(). The rows fix the
    // mapping: HTTP 401 means signed out, 403 means consent is needed, and 404 means the service
    // is unavailable. A 200 reply without the sign-in flag is a failure and must not be read as
    // signed out.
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
        // The unforced check uses the login route, and it does so exactly once, whatever the
        // reply.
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
        // The rank id is text in the item, but the request needs a number. "abc" cannot be
        // converted, so the client answers with its own message and sends nothing.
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
        // A handler instead of a canned reply, because each answer depends on the page asked for
        // and the calls have to be counted.
        s.f.player.setRouteHandler("GET", "/qq/music/search/songs", [&](const RecordedRequest& r) {
            ++asked;
            const int page = r.queryValue("page").toInt();
            QList<int> mids;
            // Page 0 gives songs 0 to 11 and page 1 gives 8 to 19. The second page adds 8 new
            // ones, and 12 + 8 = 20.
            for (int n = 0; n < 12; ++n) mids << page * 8 + n;  // the first 4 of page 1 repeat page 0
            return FakeReply::json(qq_client_test::songsPage(page, mids, true, page + 1));
        });
        const auto r = s.await(s.client->searchSongs("blue"));
        QVERIFY(r.ok());
        // The pages keep saying that more follows, so it is the filled quota of 20 that stops the
        // gathering after two requests.
        QCOMPARE(asked, 2);
        QCOMPARE(r->items.size(), 20);
        // The next search continues after the last page read: page 1 announced 2 as its successor.
        QCOMPARE(r->nextPage, std::optional<int>(2));
        // Taken from the reply, not counted from the 20 gathered items.
        QCOMPARE(r->totalCount, qint64(30));
    }

    void songSearchStopsWhenNextPageDoesNotMove() {
        qq_client_test::ClientStage s;
        QVERIFY(s.start());
        // Page 0 claims that more follows but names itself as the next page. Following it would
        // request the same page again and again, so the client must stop and keep the two songs it
        // has.
        s.f.player.setRoute("GET", "/qq/music/search/songs", FakeReply::json(qq_client_test::songsPage(0, {1, 2}, true, 0)));
        QCOMPARE(s.await(s.client->searchSongs("blue"))->items.size(), 2);
        QCOMPARE(s.f.player.requestCount("/qq/music/search/songs"), 1);
    }

    void combinedSearchFailsOnlyWhenAllFail() {
        qq_client_test::ClientStage s;
        QVERIFY(s.start());
        s.f.player.setDefaultReply(FakeReply::json(R"({"code":500})"));
        // The common search failure text is used here, since all parts were refused with no
        // message of their own.
        QCOMPARE(s.await(s.client->search("blue")).message(), QString("QQ音乐搜索失败，请稍后重试"));
        // A combined search sends five requests.
        QCOMPARE(s.f.player.requests().size(), 5);
        // A route set for one path takes precedence over the default reply, so only the album part
        // succeeds. Its empty list is enough: success means that a part was answered, not that it
        // found something.
        s.f.player.setRoute("GET", "/qq/music/search/albums", FakeReply::json(R"({"code":200,"data":{"items":[]}})"));
        QVERIFY(s.await(s.client->search("blue")).ok());
        // A blank keyword succeeds without sending, which the total below confirms: 5 + 5 + 0 =
        // 10.
        QVERIFY(s.await(s.client->search("   ")).ok());
        QCOMPARE(s.f.player.requests().size(), 10);
    }

    // The library's changes: what the player must confirm, and what is refused before sending.
    void libraryChanges() {
        qq_client_test::ClientStage s;
        QVERIFY(s.start());
        // Code 200 alone is not enough for a new playlist. The folder id is blank, so the client
        // has no playlist to report and treats the creation as failed.
        s.f.player.setRoute("POST", "/qq/music/mine/playlists/create", FakeReply::json(R"({"code":200,"data":{"folderId":" "}})"));
        QCOMPARE(s.await(s.client->createMinePlaylist(QString(30, u'a'))).message(), QString("新建歌单失败"));
        QCOMPARE(s.f.player.requestCount("/qq/music/mine/playlists/create"), 1);
        // At 31 characters the name is over the limit and is refused before sending. The text is
        // the same as above, so only the unchanged request count tells the two cases apart.
        QCOMPARE(s.await(s.client->createMinePlaylist(QString(31, u'a'))).message(), QString("新建歌单失败"));
        QCOMPARE(s.f.player.requestCount("/qq/music/mine/playlists/create"), 1);

        // Deletion is judged the other way round from creation: only an explicit false counts as a
        // failure, and a reply without the key, as in the second route, passes.
        s.f.player.setRoute("POST", "/qq/music/mine/playlists/delete", FakeReply::json(R"({"code":200,"data":{"deleted":false}})"));
        QCOMPARE(s.await(s.client->deleteMinePlaylist("7")).message(), QString("删除歌单失败"));
        s.f.player.setRoute("POST", "/qq/music/mine/playlists/delete", FakeReply::json(R"({"code":200,"data":{}})"));
        QVERIFY(s.await(s.client->deleteMinePlaylist("7")).ok());

        // "x1" is not a numeric singer id, so the request count stays at 0.
        QCOMPARE(s.await(s.client->setArtistFavorite(true, "x1")).message(), QString("关注歌手失败"));
        QCOMPARE(s.f.player.requestCount("/qq/music/artist/favorite/set"), 0);

        QqMusicItem song;
        song.songMid = "m1";
        // The reply carries the flag only under "favorite". For setting a song that is not
        // accepted as the final state, although the favourite query does read this key.
        s.f.player.setRoute("POST", "/qq/music/favorite/set", FakeReply::json(R"({"code":200,"data":{"favorite":true}})"));
        QCOMPARE(s.await(s.client->setSongFavorite(true, song)).message(), QString("设备未返回最终收藏状态"));
        QqMusicItem noIdentity;
        // Id "0" with no mid does not identify a song. The count below stays at 1, from the call
        // before it.
        noIdentity.songId = "0";
        QCOMPARE(s.await(s.client->setSongFavorite(true, noIdentity)).message(), QString("歌曲标识无效"));
        QCOMPARE(s.f.player.requestCount("/qq/music/favorite/set"), 1);
    }

    void likedPageSizeIsClamped() {
        qq_client_test::ClientStage s;
        QVERIFY(s.start());
        FakePlayerQqMusic qq;
        qq.install(s.f.player);
        // Asks for 80 songs; the recorded request shows that the size was cut to 50 before
        // sending.
        QVERIFY(s.await(s.client->getLikedSongs(QString(), 80)).ok());
        QCOMPARE(s.f.player.requests("/qq/music/mine/liked/songs").first().queryValue("pageSize"), QString("50"));
    }

    // Each read's items from the fake, and its fixed text when the player refuses without one.
    void mineReadsPages_data() {
        // Index into mineReads(). The counts come from the contents of the installed fake, so a
        // change to its library changes them too.
        QTest::addColumn<int>("read");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("failure");
        QTest::newRow("recent songs") << 0 << 2 << "QQ音乐最近播放加载失败";
        QTest::newRow("purchased songs") << 1 << 3 << "QQ音乐已购内容加载失败";
        QTest::newRow("purchased albums") << 2 << 1 << "QQ音乐已购内容加载失败";
        QTest::newRow("purchased audiobooks") << 3 << 1 << "QQ音乐已购内容加载失败";
        QTest::newRow("collected audiobooks") << 4 << 3 << "QQ音乐收藏听书加载失败";
    }
    void mineReadsPages() {
        QFETCH(int, read);
        QFETCH(int, count);
        QFETCH(QString, failure);
        qq_client_test::ClientStage s;
        QVERIFY(s.start());
        FakePlayerQqMusic qq;
        qq.install(s.f.player);
        const auto& op = qq_client_test::mineReads().at(read);
        const auto page = s.await(op.run(*s.client));
        QVERIFY(page.ok());
        QCOMPARE(page->items.size(), count);
        // Each read must carry an id made by createRequestId, recognised here by its prefix.
        QVERIFY(s.f.player.requests(op.path).first().queryValue("requestId").startsWith("qq_quorvex_"));
        // Replaces the fake's route for this path, so the same read can now be refused, first with
        // a blank message and then with real words.
        s.f.player.setRoute("GET", op.path, FakeReply::json(R"({"code":1,"message":" "})"));
        QCOMPARE(s.await(op.run(*s.client)).message(), failure);
        s.f.player.setRoute("GET", op.path, FakeReply::json(R"({"code":1,"message":" 未登录 "})"));
        // Text from the player is trimmed and wins over the client's own wording.
        QCOMPARE(s.await(op.run(*s.client)).message(), QString("未登录"));
    }

    // The liked query never fails: none whenever the player does not say.
    void songFavoriteQuery_data() {
        QTest::addColumn<QByteArray>("reply");  // empty: no reply
        QTest::addColumn<int>("liked");         // -1: none
        // With both keys present isFavorite decides: true against false gives 1.
        QTest::newRow("isFavorite") << QByteArray(R"({"code":200,"data":{"isFavorite":true,"favorite":false}})") << 1;
        // A flag sent as text is understood, and "0" means false.
        QTest::newRow("favorite alone") << QByteArray(R"({"code":200,"data":{"favorite":"0"}})") << 0;
        QTest::newRow("neither key") << QByteArray(R"({"code":200,"data":{}})") << -1;
        // The flag in a refused reply is ignored, so true with code 1 still gives no answer.
        QTest::newRow("refused") << QByteArray(R"({"code":1,"data":{"isFavorite":true}})") << -1;
        QTest::newRow("no reply") << QByteArray() << -1;
    }
    void songFavoriteQuery() {
        QFETCH(QByteArray, reply);
        QFETCH(int, liked);
        qq_client_test::ClientStage s;
        QVERIFY(s.start());
        s.f.player.setRoute("POST", "/qq/music/favorite/query",
                            reply.isEmpty() ? FakeReply::withStatus(502) : FakeReply::json(reply));
        // The result is an optional with three meanings: liked, not liked, and unknown. An unknown
        // state must not be shown as not liked.
        const std::optional<bool> got = s.await(s.client->getSongFavorite(qq_client_test::qqClientSong("12", "m1")));
        QCOMPARE(got ? int(*got) : -1, liked);
        const QJsonObject body = QJsonDocument::fromJson(s.f.player.requests("/qq/music/favorite/query").first().body).object();
        // Checks the type as well as the value: toInteger gives 0 for a JSON string, so an id sent
        // as "12" would fail here.
        QCOMPARE(body.value("songId").toInteger(), 12);
        QCOMPARE(body.value("songMid").toString(), QString("m1"));
        // A song without id and mid gives no answer and sends nothing, so the count remains 1.
        QVERIFY(!s.await(s.client->getSongFavorite(qq_client_test::qqClientSong(" ", ""))).has_value());
        QCOMPARE(s.f.player.requestCount("/qq/music/favorite/query"), 1);
    }

    // Album and playlist collects: the flag the player answers, the asked one when it says nothing,
    // a failure text for albums and none for playlists.
    void collectChanges_data() {
        QTest::addColumn<bool>("album");
        QTest::addColumn<QByteArray>("reply");  // empty: no reply
        // Each call asks for true. A 0 therefore shows that the player's answer was used, and a 1
        // that the client fell back to what was asked.
        QTest::addColumn<int>("collected");     // -1: failed or none
        QTest::addColumn<QString>("failure");
        QTest::newRow("album: isFavorite") << true << QByteArray(R"({"code":200,"data":{"isFavorite":false}})") << 0 << "";
        QTest::newRow("album: favorite") << true << QByteArray(R"({"code":"200","data":{"favorite":false}})") << 0 << "";
        QTest::newRow("album: neither, as asked") << true << QByteArray(R"({"code":200,"data":{}})") << 1 << "";
        QTest::newRow("album: own text") << true << QByteArray(R"({"code":1,"message":" 已下架 "})") << -1 << "已下架";
        QTest::newRow("album: no reply") << true << QByteArray() << -1 << "收藏专辑失败";
        QTest::newRow("playlist: isFavorite") << false << QByteArray(R"({"code":200,"data":{"isFavorite":false}})") << 0 << "";
        // Playlists ignore the "favorite" key, so its false has no effect and the asked value true
        // is reported. The album row with the same key gives 0.
        QTest::newRow("playlist: favorite is not read") << false << QByteArray(R"({"code":200,"data":{"favorite":false}})") << 1 << "";
        QTest::newRow("playlist: refused") << false << QByteArray(R"({"code":1,"message":"busy"})") << -1 << "";
        QTest::newRow("playlist: no reply") << false << QByteArray() << -1 << "";
    }
    void collectChanges() {
        QFETCH(bool, album);
        QFETCH(QByteArray, reply);
        QFETCH(int, collected);
        QFETCH(QString, failure);
        qq_client_test::ClientStage s;
        QVERIFY(s.start());
        const QString path = album ? "/qq/music/album/favorite/set" : "/qq/music/playlist/favorite/set";
        s.f.player.setRoute("POST", path, reply.isEmpty() ? FakeReply::withStatus(502) : FakeReply::json(reply));
        if (album) {
            // Albums return an Outcome, which carries a text on failure. Playlists return a plain
            // optional, so there is no message to compare in the other branch.
            const Outcome<bool> got = s.await(s.client->setAlbumFavorite("801", true));
            QCOMPARE(got.ok() ? int(*got) : -1, collected);
            if (!got.ok()) QCOMPARE(got.message(), failure);
        } else {
            const std::optional<bool> got = s.await(s.client->setPlaylistFavorite(" 7101 ", true));
            QCOMPARE(got ? int(*got) : -1, collected);
        }
        // Holds for the failing rows too: a failed collect is not sent again.
        QCOMPARE(s.f.player.requestCount(path), 1);
    }

    // Against the fake's own state: a like, a collect and a saved song show in the next reads.
    void libraryChangesReachThePlayer() {
        qq_client_test::ClientStage s;
        QVERIFY(s.start());
        FakePlayerQqMusic qq;
        qq.install(s.f.player);
        const QqMusicItem song = qq_client_test::qqClientSong("1009", "qqmid9");
        // The query before the change proves that the song starts out as not liked, so the later
        // true comes from the call in between.
        QCOMPARE(s.await(s.client->getSongFavorite(song)), std::optional<bool>(false));
        QCOMPARE(s.await(s.client->setSongFavorite(true, song)).value(), true);
        QCOMPARE(s.await(s.client->getSongFavorite(song)), std::optional<bool>(true));

        QCOMPARE(s.await(s.client->setAlbumFavorite("900", true)).value(), true);
        const auto albums = s.await(s.client->getCollectedAlbums(0));
        // The newly collected album is expected at the end of the fake's list.
        QCOMPARE(albums->items.last().albumId, QString("900"));
        // Removing returns the new state, false, and the next read shows one playlist left.
        QCOMPARE(s.await(s.client->setPlaylistFavorite("7100", false)), std::optional<bool>(false));
        QCOMPARE(s.await(s.client->getCollectedPlaylists(0))->items.size(), 1);

        QVERIFY(s.await(s.client->addSongToMinePlaylist("7001", song)).ok());
        // The song has both an id and a mid, and the fake records it by its id.
        QCOMPARE(qq.ownPlaylistSongs.value("7001"), QStringList{"id:1009"});
        // A playlist the player does not know is refused by the player itself, and its words reach
        // the caller.
        QCOMPARE(s.await(s.client->addSongToMinePlaylist("7999", song)).message(), QString("歌单不存在"));
    }

    // Saving a song to an own playlist: the player must not deny it, and nothing goes without a folder or a song.
    void addSongToOwnPlaylist_data() {
        QTest::addColumn<QString>("folderId");
        QTest::addColumn<QString>("songId");
        QTest::addColumn<QByteArray>("reply");
        // Expected number of requests: 0 marks the rows refused by the client, 1 those the player
        // answered. The failure text is the same in both groups.
        QTest::addColumn<int>("sent");
        QTest::addColumn<QString>("failure");  // empty: done
        const QByteArray ok = R"({"code":200,"data":{}})";
        // A reply without the "added" key counts as saved; only an explicit false, as in the next
        // row, denies it.
        QTest::newRow("no added key: done") << "7000" << "12" << ok << 1 << "";
        QTest::newRow("added false") << "7000" << "12" << QByteArray(R"({"code":200,"data":{"added":false}})") << 1
                                     << "保存到QQ音乐歌单失败";
        QTest::newRow("refused, blank text") << "7000" << "12" << QByteArray(R"({"code":1,"message":""})") << 1
                                             << "保存到QQ音乐歌单失败";
        QTest::newRow("blank folder") << " " << "12" << ok << 0 << "保存到QQ音乐歌单失败";
        // An empty song id is used together with the empty mid passed in the test body, so the
        // song has no identity at all.
        QTest::newRow("song without ids") << "7000" << "" << ok << 0 << "保存到QQ音乐歌单失败";
    }
    void addSongToOwnPlaylist() {
        QFETCH(QString, folderId);
        QFETCH(QString, songId);
        QFETCH(QByteArray, reply);
        QFETCH(int, sent);
        QFETCH(QString, failure);
        qq_client_test::ClientStage s;
        QVERIFY(s.start());
        s.f.player.setRoute("POST", "/qq/music/mine/playlists/songs/add", FakeReply::json(reply));
        const Outcome<> got = s.await(s.client->addSongToMinePlaylist(folderId, qq_client_test::qqClientSong(songId, "")));
        QCOMPARE(got.ok(), failure.isEmpty());
        if (!got.ok()) QCOMPARE(got.message(), failure);
        QCOMPARE(s.f.player.requestCount("/qq/music/mine/playlists/songs/add"), sent);
    }

    void qualityRead_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("current");  // empty: the read fails with the list text
        QTest::addColumn<QStringList>("options");
        // Keys are put in lower case and hyphens become underscores, so "MASTER-TAPE" turns into
        // "master_tape". The empty object, the bare number 5 and the blank key name no quality and
        // are dropped, leaving two of five entries.
        QTest::newRow("qualityKey in capitals, options normalised")
            << QByteArray(R"({"qualityKey":"SQ","options":[{"qualityKey":"sq"},{"qualityKey":"MASTER-TAPE"},{},5,{"qualityKey":" "}]})")
            << "sq" << QStringList{"sq", "master_tape"};
        // The current quality may also come as currentQualityKey. Here it is "hq" while only "sq"
        // is offered, and a list that does not contain the current quality is rejected as a whole.
        QTest::newRow("current outside the options")
            << QByteArray(R"({"currentQualityKey":"hq","options":[{"qualityKey":"sq"}]})") << "" << QStringList{};
    }
    void qualityRead() {
        QFETCH(QByteArray, data);
        QFETCH(QString, current);
        QFETCH(QStringList, options);
        qq_client_test::ClientStage s;
        QVERIFY(s.start());
        // The row supplies only the data object; the code 200 envelope is put around it here.
        s.f.player.setRoute("POST", "/qq/music/quality", FakeReply::json(R"({"code":200,"data":)" + data + "}"));
        const auto r = s.await(s.client->getPlaybackQuality(true));
        // The argument true asks about the current song, which the request expresses as a scope.
        QCOMPARE(QJsonDocument::fromJson(s.f.player.requests("/qq/music/quality").first().body).object().value("scope").toString(),
                 QString("current_song"));
        if (current.isEmpty()) {
            QVERIFY(!r.ok());
            QCOMPARE(r.error().message, QString("设备未返回有效的QQ音乐音质列表"));
            // A failed result has no qualities to compare, so the test ends here for the failing
            // row.
            return;
        }
        QVERIFY(r.ok());
        QCOMPARE(r->currentQualityKey, current);
        QCOMPARE(r->options, options);
    }

    // All rows are failures. They fix which kind of failure the caller sees and which text goes
    // with it.
    void qualitySwitch_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("message");
        using F = QqMusicPlaybackQualityFailure;
        // The player reports success but names "hq" as current after "sq" was requested. The
        // client compares the two and does not report the switch as done.
        QTest::newRow("success naming another quality")
            << "sq" << 200 << QByteArray(R"({"code":200,"data":{"currentQualityKey":"hq","options":[{"qualityKey":"hq"},{"qualityKey":"sq"}]}})")
            << int(F::failed) << "设备未确认音质切换结果";
        // The SDK error code may be text or a number. Here "208" leads to the failure that calls
        // for a higher membership, and with no message from the player the client's own text is
        // used.
        QTest::newRow("sdk 208 as text") << "sq" << 200 << QByteArray(R"({"code":1,"data":{"sdkErrorCode":"208"}})")
                                        << int(F::requiresSuperVip) << "QQ音乐音质切换失败";
        // Two hints disagree, and the named failureReason decides over the numeric SDK code.
        QTest::newRow("failureReason wins over the sdk code")
            << "sq" << 200 << QByteArray(R"({"code":1,"message":"no","data":{"failureReason":"current_song_unsupported","sdkErrorCode":200}})")
            << int(F::unsupportedForCurrentSong) << "no";
        // This row and the next get the same 400 reply. For "dolby" the rejected key means that
        // the device lacks the quality; for "sq" it is an ordinary failure.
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
        // Status 0 is not sent as such: it selects a 502, the case without a usable reply.
        s.f.player.setRoute("POST", "/qq/music/quality/set", status ? FakeReply::json(reply, status) : FakeReply::withStatus(502));
        const auto r = s.await(s.client->setPlaybackQuality(key));
        QVERIFY(!r.ok());
        QCOMPARE(int(r.error().failure), failure);
        QCOMPARE(r.error().message, message);
    }

    // Each way a player can fail a read ends as its own kind, and no later than the route's one
    // deadline on the app's clock (silent, or a body that never ends).
    void failureKinds_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        // Greatest time allowed on the fixture's clock. With 0 the clock is never moved, so these
        // failures have to arrive without any deadline passing.
        QTest::addColumn<qint64>("limitMs");
        const QString noReply = QStringLiteral("QQ音乐歌单详情加载失败");
        // The body says "busy", but with an HTTP error status the client shows its own text.
        QTest::newRow("503") << "503" << int(OutcomeKind::ServerError) << noReply << qint64(0);
        QTest::newRow("cut connection") << "drop" << int(OutcomeKind::Connection) << noReply << qint64(0);
        QTest::newRow("silent") << "silent" << int(OutcomeKind::Timeout) << noReply << QqMusicApi::kRouteDeadlineMs;
        QTest::newRow("endless body") << "endless" << int(OutcomeKind::Timeout) << noReply << QqMusicApi::kRouteDeadlineMs;
        // Code 401 inside an ordinary reply and HTTP status 401 give the same kind. They differ in
        // the text: only the first keeps the player's words.
        QTest::newRow("not signed in") << "code401" << int(OutcomeKind::NotSignedIn) << "请先登录" << qint64(0);
        QTest::newRow("401 status") << "status401" << int(OutcomeKind::NotSignedIn) << noReply << qint64(0);
        QTest::newRow("unreadable") << "garbage" << int(OutcomeKind::BadReply) << noReply << qint64(0);
        QTest::newRow("refusal keeps the player's words") << "refused" << int(OutcomeKind::Refused) << "歌单不存在" << qint64(0);
    }
    void failureKinds() {
        QFETCH(QString, fault);
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(qint64, limitMs);
        qq_client_test::ClientStage s;
        QVERIFY(s.start());
        const QString path = QStringLiteral("/qq/music/detail/playlist");
        FakeReply reply;
        if (fault == "503") reply = FakeReply::withStatus(503, R"({"code":503,"message":"busy"})");
        else if (fault == "drop") reply = FakeReply::drop();
        else if (fault == "silent") reply = FakeReply::hang();
        else if (fault == "code401") reply = FakeReply::json(R"({"code":401,"message":" 请先登录 "})");
        else if (fault == "status401") reply = FakeReply::withStatus(401, R"({"code":401})");
        else if (fault == "garbage") reply = FakeReply::json("<html>oops</html>");
        else if (fault == "refused") reply = FakeReply::json(R"({"code":1,"message":"  歌单不存在 "})");
        else if (fault == "endless") {
            // Starts from an empty body and streams pieces that open the same object again and
            // again, so the reply never becomes complete JSON.
            reply = FakeReply::json({});
            // Each clock step may use up at least one piece, so there must be more pieces than
            // steps before the deadline.
            for (int i = 0; i < 4000; ++i) reply.chunks.append({3, QByteArray(R"({"code":200,)")});
        }
        s.f.player.setRoute("GET", path, reply);
        QqMusicItem playlist;
        playlist.folderId = QStringLiteral("9001");
        auto task = s.client->getPlaylistDetail({}, playlist);
        // The request has to reach the player before the clock moves, so that the time counted
        // below passes while the call is waiting for its reply.
        QVERIFY(s.f.player.waitForRequest(path));
        // Step the clock a second at a time; a streaming body keeps arriving between steps.
        qint64 waited = 0;
        // Skipped when limitMs is 0. The condition allows one pass at waited == limitMs, in which
        // a task ending right at the deadline can still finish; if it does not, waited goes past
        // the limit and the check after the loop fails.
        while (limitMs > 0 && !task.isReady() && waited <= limitMs) {
            if (fault == "endless") {
                // Waits for new data before each step. This shows that the deadline covers the
                // whole reply: data that keeps arriving must not extend it.
                const int sent = s.f.player.chunksSent();
                QTRY_VERIFY(task.isReady() || s.f.player.chunksSent() > sent);
            }
            // Lets the effects of the last clock step take place before the task is checked, so
            // that no extra second is counted.
            QCoreApplication::processEvents();
            if (task.isReady()) break;
            s.f.clock.advance(1'000);
            waited += 1'000;
        }
        // Allows for real time on the network, which the rows without a clock limit depend on.
        QTRY_VERIFY(task.isReady());
        // For the rows with limit 0 this reads 0 <= 0; for the two timeouts it proves that the
        // task ended by the deadline.
        QVERIFY2(waited <= limitMs, qPrintable(QString::number(waited)));
        const Outcome<QqMusicContentDetailData> detail = s.await(std::move(task));
        QVERIFY(!detail.ok());
        QCOMPARE(int(detail.kind()), kind);
        QCOMPARE(detail.message(), message);
        // Nothing is resent by the client; a dropped connection may be resent once by the device transport.
        if (fault != "drop") QCOMPARE(s.f.player.requestCount(path), 1);
    }
};

QTEST_GUILESS_MAIN(TestQqMusicClient)
#include "tst_qq_music_client.moc"
