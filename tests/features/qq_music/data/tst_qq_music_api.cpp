/*
 * Checks the QQ Music API layer against a loopback player, at the level of single HTTP requests
 * and replies. Two static tables hold the calls: one pairs each call with the request it must
 * produce, the other lists calls that must fail with nothing sent. The data functions put only a
 * row index into Qt's test table, and the test bodies look the case up by it. Further tests cover
 * reply statuses and shapes, a changed or absent device, and deadlines measured on the fixture's
 * clock. Each test body starts its own fixture before it builds the API object on it.
 */
#include "api_test_fixture.h"
#include "api_test_probes.h"
#include "features/qq_music/data/qq_music_api.h"
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

namespace {

using QqCall = std::function<QCoro::Task<ApiResult<DeviceServiceReply>>(QqMusicApi&)>;

// One expected request. requests() registers the route from method and path, runs the call, then
// compares what the player received with query and body.
struct QqCase {
    const char* name;
    // Takes the API object as a parameter because the table is built once, while each test row
    // creates its own QqMusicApi.
    QqCall call;
    // Also decides the expected content type: application/json for POST, none for the GET rows.
    QByteArray method;
    // Not unique to a row: the artist, album and recent sources and a submitted list all go to
    // "/qq/music/playlist", while appending goes to "/qq/music/list/add".
    QString path;
    // Parameters as name=value, written unencoded, so the search row expects "keyword=C++ & co"
    // with its plus signs intact. Blank optional values are left out: artists called with " cn ",
    // "", " A " and -5 sends area=cn, index=A and offset=0, and nothing for the two blank
    // arguments.
    QStringList query;
    // Left empty for the GET rows. Ids that read as numbers are expected as JSON numbers and
    // others as text: " 123 " becomes 123, "a1" stays "a1". A song type of -1 is left out, while 0
    // is sent.
    QByteArray body;
};

// One track known by songMid and one by songId, because the submit and append rows expect both to
// pass through unchanged.
QJsonArray qqTracks() { return QJsonDocument::fromJson(R"([{"songMid":"m1"},{"songId":2}])").array(); }
QJsonObject qqSelected() { return QJsonDocument::fromJson(R"({"songMid":"m9"})").object(); }

// One row per request shape: the call, and exactly what reaches the device.
const QList<QqCase>& qqCases() {
    // The limits differ between calls, so a shared clamp would break rows. Playlists floor page -2
    // to 0, but the audiobook category sends page -1 as given. Song search cuts size 80 to 50, and
    // album search raises 0 to 1. Submitting a list floors index -2 to 0, while appending keeps
    // index 9 although only two tracks are passed. Zero differs too: new albums sends area 0, new
    // songs leaves tag 0 out, and the artist source drops singer id "0" in favour of the mid.
    static const QList<QqCase> cases{
        {"login: id trimmed", [](QqMusicApi& a) { return a.qqMusicLogin(" qq_1 "); }, "POST", "/qq/music/login", {},
         R"({"requestId":"qq_1","forceRefresh":false})"},
        {"auth status refreshes", [](QqMusicApi& a) { return a.qqMusicAuthStatus("qq_1"); }, "POST",
         "/qq/music/auth/status", {}, R"({"requestId":"qq_1","forceRefresh":true})"},
        {"home", [](QqMusicApi& a) { return a.qqMusicHome("qq_1"); }, "GET", "/qq/music/home", {"requestId=qq_1"}, {}},
        {"zones: fixed offset and limit", [](QqMusicApi& a) { return a.qqMusicZones(QString(" "), "qq_1"); }, "GET",
         "/qq/music/browse/zones", {"requestId=qq_1", "offset=0", "limit=20"}, {}},
        {"playlists: filter trimmed, page floored", [](QqMusicApi& a) { return a.qqMusicPlaylists(QString(" f1 "), -2, "qq_1"); },
         "GET", "/qq/music/browse/playlists", {"requestId=qq_1", "filterId=f1", "page=0"}, {}},
        {"artists: blanks left out", [](QqMusicApi& a) { return a.qqMusicArtists(" cn ", "", " A ", -5, "qq_1", " "); },
         "GET", "/qq/music/browse/artists", {"requestId=qq_1", "area=cn", "index=A", "offset=0", "limit=20"}, {}},
        {"rank detail", [](QqMusicApi& a) { return a.qqMusicRankDetail(-1, 26, "qq_1"); }, "GET", "/qq/music/detail/rank",
         {"requestId=qq_1", "rankId=26", "page=0", "pageSize=20"}, {}},
        {"new albums: area 0 sent", [](QqMusicApi& a) { return a.qqMusicNewAlbums(0, "qq_1"); }, "GET",
         "/qq/music/browse/new-albums", {"requestId=qq_1", "area=0"}, {}},
        {"new songs: tag 0 left out", [](QqMusicApi& a) { return a.qqMusicNewSongs("qq_1", 0); }, "GET",
         "/qq/music/browse/new-songs", {"requestId=qq_1"}, {}},
        {"audiobook rank", [](QqMusicApi& a) { return a.qqMusicAudiobookRank(7, "qq_1"); }, "GET",
         "/qq/music/browse/audiobooks/rank", {"requestId=qq_1", "rankId=7", "limit=50"}, {}},
        {"audiobook category: page as given", [](QqMusicApi& a) { return a.qqMusicAudiobookCategory(3, -1, "qq_1", 4); },
         "GET", "/qq/music/browse/audiobooks/category", {"requestId=qq_1", "categoryId=3", "subCategoryId=4", "page=-1"}, {}},
        {"daily songs", [](QqMusicApi& a) { return a.qqMusicDailySongs("qq_1"); }, "GET", "/qq/music/recommend/daily/songs",
         {"requestId=qq_1", "limit=30"}, {}},
        {"hot keywords", [](QqMusicApi& a) { return a.qqMusicHotKeywords("qq_1"); }, "GET", "/qq/music/search/hot-keywords",
         {"requestId=qq_1", "limit=12"}, {}},
        {"search songs: page and size clamped, + kept", [](QqMusicApi& a) { return a.qqMusicSearchSongs(" C++ & co ", 80, "qq_1", -3); },
         "GET", "/qq/music/search/songs", {"requestId=qq_1", "keyword=C++ & co", "page=0", "pageSize=50"}, {}},
        {"search albums: size 0 is 1", [](QqMusicApi& a) { return a.qqMusicSearchAlbums("x", 0, "qq_1", 2); }, "GET",
         "/qq/music/search/albums", {"requestId=qq_1", "keyword=x", "page=2", "pageSize=1"}, {}},
        {"search playlists: size 20", [](QqMusicApi& a) { return a.qqMusicSearchPlaylists("x", 4, "qq_1"); }, "GET",
         "/qq/music/search/playlists", {"requestId=qq_1", "keyword=x", "page=4", "pageSize=20"}, {}},
        {"artist detail: id 0 sent", [](QqMusicApi& a) { return a.qqMusicArtistDetail(1, "qq_1", " 0 ", ""); }, "GET",
         "/qq/music/detail/artist", {"requestId=qq_1", "singerId=0", "page=1", "pageSize=20"}, {}},
        {"artist albums: mid only", [](QqMusicApi& a) { return a.qqMusicArtistAlbums(0, "qq_1", "abc", " mid1 "); }, "GET",
         "/qq/music/detail/artist/albums", {"requestId=qq_1", "singerMid=mid1", "page=0", "pageSize=20"}, {}},
        {"album detail: id as text", [](QqMusicApi& a) { return a.qqMusicAlbumDetail(QString(" 123 "), "", 0, "qq_1"); },
         "GET", "/qq/music/detail/album", {"requestId=qq_1", "albumId=123", "page=0", "pageSize=20"}, {}},
        {"playlist detail with cursor", [](QqMusicApi& a) { return a.qqMusicPlaylistDetail(QString(" c2 "), " 88 ", "qq_1"); },
         "GET", "/qq/music/detail/playlist", {"requestId=qq_1", "folderId=88", "cursor=c2", "pageSize=20"}, {}},
        {"liked songs: no cursor, size 50", [](QqMusicApi& a) { return a.qqMusicLikedSongs(QString(""), 100, "qq_1"); },
         "GET", "/qq/music/mine/liked/songs", {"requestId=qq_1", "pageSize=50"}, {}},
        {"purchased songs: size 20", [](QqMusicApi& a) { return a.qqMusicPurchasedSongs(-1, "qq_1"); }, "GET",
         "/qq/music/mine/purchased/songs", {"requestId=qq_1", "page=0", "pageSize=20"}, {}},
        {"followed artists: size clamped", [](QqMusicApi& a) { return a.qqMusicFollowedArtists(2, 0, "qq_1"); }, "GET",
         "/qq/music/mine/followed/artists", {"requestId=qq_1", "page=2", "pageSize=1"}, {}},
        {"quality of the current song", [](QqMusicApi& a) { return a.qqMusicPlaybackQuality(true, " qq_1 "); }, "POST",
         "/qq/music/quality", {}, R"({"requestId":"qq_1","scope":"current_song"})"},
        {"play single: numeric id, no mid, no type", [](QqMusicApi& a) { return a.qqMusicPlaySingle("qq_1", " 123 ", " ", -1); },
         "POST", "/qq/music/single", {}, R"({"requestId":"qq_1","songId":123})"},
        {"play single: text id", [](QqMusicApi& a) { return a.qqMusicPlaySingle("qq_1", "a1", "m1", 0); }, "POST",
         "/qq/music/single", {}, R"({"requestId":"qq_1","songId":"a1","songMid":"m1","songType":0})"},
        {"artist source: id 0 and a mid", [](QqMusicApi& a) { return a.qqMusicPlayArtistSource("qq_1", {}, "0", "sm"); },
         "POST", "/qq/music/playlist", {}, R"({"requestId":"qq_1","sourceType":"artist","singerMid":"sm"})"},
        {"album source with selected song", [](QqMusicApi& a) { return a.qqMusicPlayAlbumSource("55", "", "qq_1", qqSelected()); },
         "POST", "/qq/music/playlist", {}, R"({"requestId":"qq_1","sourceType":"album","albumId":55,"selectedSong":{"songMid":"m9"}})"},
        {"recent source", [](QqMusicApi& a) { return a.qqMusicPlayRecentSource("qq_1", {}); }, "POST", "/qq/music/playlist",
         {}, R"({"requestId":"qq_1","sourceType":"recent"})"},
        {"submit list: index floored", [](QqMusicApi& a) { return a.qqMusicSubmitPlaylist("qq_1", qqTracks(), false, -2); },
         "POST", "/qq/music/playlist", {}, R"({"requestId":"qq_1","currentIndex":0,"tracks":[{"songMid":"m1"},{"songId":2}]})"},
        {"append list: index kept", [](QqMusicApi& a) { return a.qqMusicSubmitPlaylist("qq_1", qqTracks(), true, 9); },
         "POST", "/qq/music/list/add", {}, R"({"requestId":"qq_1","currentIndex":9,"tracks":[{"songMid":"m1"},{"songId":2}]})"},
        {"favourite set", [](QqMusicApi& a) { return a.qqMusicFavoriteSet("qq_1", " qqmusic:song:mid:m1 ", true); }, "POST",
         "/qq/music/favorite/set", {}, R"({"requestId":"qq_1","songIdentity":"qqmusic:song:mid:m1","targetFavorite":true})"},
        {"artist favourite", [](QqMusicApi& a) { return a.qqMusicArtistFavoriteSet(false, "qq_1", " 12 "); }, "POST",
         "/qq/music/artist/favorite/set", {}, R"({"requestId":"qq_1","singerId":12,"isFavorite":false})"},
        {"playlist favourite: empty folder still sent", [](QqMusicApi& a) { return a.qqMusicPlaylistFavoriteSet(" ", true, "qq_1"); },
         "POST", "/qq/music/playlist/favorite/set", {}, R"({"requestId":"qq_1","folderId":"","isFavorite":true})"},
        {"add song to own playlist", [](QqMusicApi& a) { return a.qqMusicAddSongToMinePlaylist("9", "qq_1", "", "m1"); },
         "POST", "/qq/music/mine/playlists/songs/add", {}, R"({"requestId":"qq_1","folderId":9,"songMid":"m1"})"},
        {"create playlist: 30 characters", [](QqMusicApi& a) { return a.qqMusicCreateMinePlaylist(QString(30, u'歌'), "qq_1"); },
         "POST", "/qq/music/mine/playlists/create", {},
         QByteArray(R"({"requestId":"qq_1","folderName":")") + QString(30, u'歌').toUtf8() + "\"}"},
        {"set quality: key normalised", [](QqMusicApi& a) { return a.setQqMusicPlaybackQuality(true, " Hi-Res-Plus ", "qq_1"); },
         "POST", "/qq/music/quality/set", {}, R"({"requestId":"qq_1","qualityKey":"hi_res_plus","scope":"current_song"})"},
    };
    // The list is a function-local static: it is built on first use and lives until the program
    // exits, so the reference a test holds to one case stays valid.
    return cases;
}

// Calls refused before anything is sent.
const QList<QPair<const char*, QqCall>>& qqRefusals() {
    // Several entries sit just across the line from an accepted case above. A playlist name of 30
    // characters is sent and one of 31 is refused; the limit counts characters, since the accepted
    // name takes 90 bytes in UTF-8. An artist source with id "0" needs a mid to go out. Artist
    // detail accepts id "0" but refuses "abc", whereas the artist favourite refuses "0" as well.
    static const QList<QPair<const char*, QqCall>> refusals{
        {"search: blank keyword", [](QqMusicApi& a) { return a.qqMusicSearchSongs("  ", 20, "qq_1"); }},
        {"rank 0", [](QqMusicApi& a) { return a.qqMusicRankDetail(0, 0, "qq_1"); }},
        {"artist detail: no identity", [](QqMusicApi& a) { return a.qqMusicArtistDetail(0, "qq_1", "abc", " "); }},
        {"album detail: no identity", [](QqMusicApi& a) { return a.qqMusicAlbumDetail(std::nullopt, " ", 0, "qq_1"); }},
        {"playlist detail: no folder", [](QqMusicApi& a) { return a.qqMusicPlaylistDetail(std::nullopt, " ", "qq_1"); }},
        {"login: blank id", [](QqMusicApi& a) { return a.qqMusicLogin(" "); }},
        {"artist source: id 0, no mid", [](QqMusicApi& a) { return a.qqMusicPlayArtistSource("qq_1", {}, "0", ""); }},
        {"submit: empty list", [](QqMusicApi& a) { return a.qqMusicSubmitPlaylist("qq_1", {}); }},
        {"create: 31 characters", [](QqMusicApi& a) { return a.qqMusicCreateMinePlaylist(QString(31, u'a'), "qq_1"); }},
        {"create: blanks", [](QqMusicApi& a) { return a.qqMusicCreateMinePlaylist("   ", "qq_1"); }},
        {"artist favourite: id 0", [](QqMusicApi& a) { return a.qqMusicArtistFavoriteSet(true, "qq_1", "0"); }},
        {"artist favourite: not a number", [](QqMusicApi& a) { return a.qqMusicArtistFavoriteSet(true, "qq_1", "x1"); }},
        {"set quality: blank key", [](QqMusicApi& a) { return a.setQqMusicPlaybackQuality(false, " ", "qq_1"); }},
    };
    return refusals;
}

}  // namespace

// Every test drives real HTTP through ApiTestFixture, whose player records the requests it
// receives. The fixture is declared before the API object in each test, so the API object, built
// on a reference to f.api, is destroyed first.
class TstQqMusicApi : public QObject {
    Q_OBJECT
private slots:
    void requests_data() {
        QTest::addColumn<int>("row");
        // The column holds the index into qqCases(), and the case's name labels the row in the
        // test output.
        for (int i = 0; i < qqCases().size(); ++i) QTest::newRow(qqCases().at(i).name) << i;
    }
    void requests() {
        QFETCH(int, row);
        const QqCase& c = qqCases().at(row);
        ApiTestFixture f;
        QVERIFY(f.start());
        QqMusicApi qq(*f.api);
        // The route has to be in place before the call, because the player answers an unregistered
        // path with 404.
        f.player.setRoute(c.method, c.path, FakeReply::json(R"({"code":200,"message":"success","data":{"list":[1,2]}})"));
        const auto result = ApiTestFixture::await(c.call(qq));
        QVERIFY2(result.ok(), qPrintable(result.error.toString()));
        // A separate check from ok(): ok() says that the call produced a reply, isSuccess() judges
        // the reply itself. The 400 row of statuses() shows a refusal that still counts as ok().
        QVERIFY(result->isSuccess());
        // The two-element list proves that the data object reaches the caller along with the code.
        QCOMPARE(result->data.toObject().value("list").toArray().size(), 2);
        const QByteArray type = c.method == "POST" ? QByteArray("application/json") : QByteArray();
        // An empty string means the recorded request matched; otherwise the text names the
        // difference and becomes the failure message.
        const QString mismatch = requestMismatch(f.player.requests(c.path), c.method, c.query, c.body, type);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    void refusals_data() {
        QTest::addColumn<int>("row");
        for (int i = 0; i < qqRefusals().size(); ++i) QTest::newRow(qqRefusals().at(i).first) << i;
    }
    // Two conditions make a refusal: the awaited result is an error, and the player's request list
    // is empty. The list is read without a path, so a request to any route would fail the row.
    void refusals() {
        QFETCH(int, row);
        ApiTestFixture f;
        QVERIFY(f.start());
        QqMusicApi qq(*f.api);
        QVERIFY(!ApiTestFixture::await(qqRefusals().at(row).second(qq)).ok());
        QVERIFY(f.player.requests().isEmpty());
    }

    void refusalLogLines() {
        ApiTestFixture f;
        QVERIFY(f.start());
        QqMusicApi qq(*f.api);
        // The capture starts after the fixture and just before the two refused calls, whose lines
        // it has to hold.
        LogCapture log;
        // Singer id "x" is not a number and the mid is empty, so no usable identity remains and
        // the call is refused with a log line.
        ApiTestFixture::await(qq.qqMusicArtistAlbums(0, "qq_1", "x", ""));
        ApiTestFixture::await(qq.qqMusicAuthStatus(" "));
        // The expected lines carry the prefix [ApiService], although the calls are made on
        // QqMusicApi. Changing the prefix or the wording there means changing it here.
        QVERIFY(log.contains(QStringLiteral("[ApiService] qqMusicArtistAlbums 缺少有效歌手标识")));
        QVERIFY(log.contains(QStringLiteral("[ApiService] qqMusicAuthStatus requestId 为空")));
    }

    // Only the quality setter answers the device's 4xx refusals; 5xx fails there too.
    void statuses_data() {
        // True calls the quality setter, false the favourite query. The pair at status 400 shows
        // that the same reply counts as an answer for the one and as a failure for the other.
        QTest::addColumn<bool>("setter");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("answered");
        QTest::newRow("setter, 400") << true << 400 << true;
        QTest::newRow("setter, 500") << true << 500 << false;
        QTest::newRow("favourite query, 400") << false << 400 << false;
    }
    void statuses() {
        QFETCH(bool, setter);
        QFETCH(int, status);
        QFETCH(bool, answered);
        ApiTestFixture f;
        QVERIFY(f.start());
        QqMusicApi qq(*f.api);
        const QByteArray body = R"({"code":400,"message":"unknown quality"})";
        // Set as the default reply because the two calls go to different routes and both must get
        // this status and body.
        f.player.setDefaultReply(FakeReply::json(body, status));
        // Only the chosen call is made, since the conditional operator evaluates a single branch.
        const auto r = ApiTestFixture::await(setter ? qq.setQqMusicPlaybackQuality(false, "sq", "qq_1")
                                                    : qq.qqMusicFavoriteQuery("qq_1", "1", ""));
        QCOMPARE(r.ok(), answered);
        // For an answered refusal the player's message must survive, because callers need it to
        // explain why the quality was not changed.
        if (answered) QCOMPARE(r->message, QStringLiteral("unknown quality"));
    }

    void missingRouteRaisesOneCompatibilityEvent() {
        ApiTestFixture f;
        QVERIFY(f.start());
        QqMusicApi qq(*f.api);
        // The spy has to be connected before the call, or an event raised during it would be
        // missed. No route is registered here, which is what produces the 404.
        QSignalSpy events(f.api.get(), &ApiService::apiCompatibilityEvent);
        const auto r = ApiTestFixture::await(qq.qqMusicHome("qq_1"));
        QVERIFY(!r.ok());
        QCOMPARE(r.error.status, 404);
        QCOMPARE(events.size(), 1);
    }

    // A reply that arrives after the app moved to another player is dropped.
    void replyFromAFormerDeviceIsDropped() {
        ApiTestFixture f;
        QVERIFY(f.start());
        // A second running player gives the rebinding a reachable target, so the call ends through
        // the change of device and not through an unreachable host.
        FakePlayer other;
        QVERIFY(other.start());
        QqMusicApi qq(*f.api);
        FakeReply late = FakeReply::json(R"({"code":200})");
        // Holds the reply back for 200 ms, leaving time to rebind while the request is still open.
        late.delayMs = 200;
        f.player.setRoute("GET", QStringLiteral("/qq/music/home"), late);
        auto task = qq.qqMusicHome("qq_1");
        // The old player must have received the request before the device changes; otherwise the
        // call could meet the new device from the start and the stale case would not be tested.
        QVERIFY(f.player.waitForRequest(QStringLiteral("/qq/music/home")));
        f.bindDevice({QStringLiteral("Other"), other.host(), FakePlayer::kHttpPort, QStringLiteral("sn-2")});
        const auto r = ApiTestFixture::await(std::move(task));
        QVERIFY(!r.ok());
        // The late reply is a valid code 200, so the error comes from the change of endpoint and
        // not from the content.
        QCOMPARE(r.error.kind, ApiError::Kind::StaleEndpoint);
    }

    void withoutADeviceNothingIsSent() {
        ApiTestFixture f;
        // Started with false, the fixture has no device bound. One GET and one POST call are
        // tried, and both must end as EndpointUnavailable.
        QVERIFY(f.start(false));
        QqMusicApi qq(*f.api);
        QCOMPARE(ApiTestFixture::await(qq.qqMusicHome("qq_1")).error.kind, ApiError::Kind::EndpointUnavailable);
        QCOMPARE(ApiTestFixture::await(qq.qqMusicLogin("qq_1")).error.kind, ApiError::Kind::EndpointUnavailable);
        QVERIFY(f.player.requests().isEmpty());
    }

    // The body decides, not the content type: an object sent as text/plain is accepted. An array
    // is refused even when its only element is a valid reply object.
    void replyShapes_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<bool>("answered");
        QTest::newRow("object") << QByteArray(R"({"code":200})") << QByteArray("application/json") << true;
        QTest::newRow("object sent as text") << QByteArray(R"({"code":200})") << QByteArray("text/plain") << true;
        QTest::newRow("array") << QByteArray(R"([{"code":200}])") << QByteArray("application/json") << false;
    }
    void replyShapes() {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(bool, answered);
        ApiTestFixture f;
        QVERIFY(f.start());
        QqMusicApi qq(*f.api);
        FakeReply reply = FakeReply::json(body);
        reply.contentType = contentType;
        f.player.setRoute("GET", QStringLiteral("/qq/music/home"), reply);
        const auto r = ApiTestFixture::await(qq.qqMusicHome("qq_1"));
        QCOMPARE(r.ok(), answered);
        // The code can be read only from an answered result, so the array row stops at the ok()
        // check.
        if (answered) QCOMPARE(r->code, 200);
    }

    // The number in "which" selects a branch of the conditional chain in timeOuts(), so rows and
    // branches must be changed together. The times need the qint64 type because a streamed value
    // has to match the type of its column.
    void timeOuts_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("path");
        QTest::addColumn<qint64>("receiveMs");
        QTest::newRow("quality read: 35 s") << 0 << "/qq/music/quality" << qint64(35'000);
        QTest::newRow("favourite set: 35 s") << 1 << "/qq/music/favorite/set" << qint64(35'000);
        QTest::newRow("quality set: 35 s") << 2 << "/qq/music/quality/set" << qint64(35'000);
        QTest::newRow("home: the one route deadline") << 3 << "/qq/music/home" << QqMusicApi::kRouteDeadlineMs;
        QTest::newRow("login: the one route deadline") << 4 << "/qq/music/login" << QqMusicApi::kRouteDeadlineMs;
    }
    void timeOuts() {
        QFETCH(int, which);
        QFETCH(QString, path);
        QFETCH(qint64, receiveMs);
        ApiTestFixture f;
        QVERIFY(f.start());
        QqMusicApi qq(*f.api);
        // The player accepts the request and never answers, so only the call's own deadline can
        // end it.
        f.player.setDefaultReply(FakeReply::hang());
        // The task is kept without awaiting it, so the clock can be moved while the request is
        // open. The last branch takes every value other than 0 to 3.
        auto task = which == 0   ? qq.qqMusicPlaybackQuality(false, "qq_1")
                    : which == 1 ? qq.qqMusicFavoriteSet("qq_1", "qqmusic:song:id:1", true)
                    : which == 2 ? qq.setQqMusicPlaybackQuality(false, "sq", "qq_1")
                    : which == 3 ? qq.qqMusicHome("qq_1")
                                 : qq.qqMusicLogin("qq_1");
        // Time passes on the fixture's clock, so a 35 s deadline is tested without waiting 35 s.
        // The task is still needed afterwards and is moved only in the next line.
        QVERIFY(endsAfterFakeTime(f.player, path, f.clock, task, receiveMs));
        QVERIFY(ApiTestFixture::await(std::move(task)).error.isTimeout());
    }
};

// These tests need an event loop for the network but no window, so the main function without a GUI
// is enough.
QTEST_GUILESS_MAIN(TstQqMusicApi)
#include "tst_qq_music_api.moc"
