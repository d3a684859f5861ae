/*
 * Exercises the library, collection and search calls against a fake player, checking both
 * directions: the query or body the player received, and how its reply is turned into a result or
 * an error. A test binds a fixture, scripts a route, awaits the call and then reads the recorded
 * requests. Where a test moves the clock or switches device, it first waits until the request has
 * reached the player. Several tests also watch apiCompatibilityEvent, to show that these calls
 * handle a missing route without raising a notice.
 */
#include "api_test_fixture.h"
#include "data/models/library/music_home_summary.h"
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

class TestApiServiceCatalogue : public QObject {
    Q_OBJECT
private slots:
    void albumPageFromSwitchedDeviceIsNotReturned() {
        ApiTestFixture f;
        QVERIFY(f.start());
        FakeReply late = FakeReply::json(R"({"code":200,"data":[{"album":"叶惠美"}]})");
        // The delay keeps the reply outstanding long enough for the device to be switched below.
        late.delayMs = 50;
        f.player.setRoute("GET", "/music/albumsagg", late);
        auto pending = f.library->getAlbumList({}, 0, 50, true, {});
        // Without this wait the device could change before the request was sent, and the test
        // would no longer cover a reply that arrives late.
        QVERIFY(f.player.waitForRequest("/music/albumsagg"));
        f.bindDevice({QStringLiteral("Other"), QStringLiteral("127.0.0.250"), 5000, {}});
        const auto r = ApiTestFixture::await(std::move(pending));
        // The reply itself is valid; it is refused because it belongs to a device that is no
        // longer bound.
        QCOMPARE(r.error.kind, ApiError::Kind::StaleEndpoint);
        // The count of running list requests must fall back on this path too, or the list would
        // look busy for good.
        QCOMPARE(f.api->activeMusicListRequestCount(), 0);
        const RecordedRequest sent = f.player.requests("/music/albumsagg").first();
        QCOMPARE(sent.queryValue("pagingVersion"), QStringLiteral("1"));
        // An empty letter is left out of the query altogether, not sent as an empty parameter.
        QVERIFY(!sent.rawTarget.contains("letter"));
        QVERIFY(sent.header("x-vsn-request-id").startsWith("album_"));
    }

    void artistPageTimeoutPassesOnAndUncounts() {
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("GET", "/music/artistsagg", FakeReply::hang());
        auto pending = f.library->getArtistList({}, 0, 50, false, QStringLiteral("Z"));
        QVERIFY(f.player.waitForRequest("/music/artistsagg"));
        QCOMPARE(f.player.requests("/music/artistsagg").first().queryValue("letter"), QStringLiteral("Z"));
        // The player never answers, so the call can end only through the fake clock. The request
        // is already out at this point, so its time limit is running when the clock jumps 15001
        // ms.
        f.clock.advance(15'001);
        const auto r = ApiTestFixture::await(std::move(pending));
        QVERIFY(r.error.isTimeout());
        QVERIFY(!f.api->isMusicListRequestActive());
    }

    void genreListOnFirmwareWithoutIt_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("messageIsFailure");
        // A player without this route is treated as having no genres: the call succeeds with code
        // 200 and no categories.
        QTest::newRow("404 is an empty list") << 404 << 200 << false;
        // The expected 0 is not sent by the player; it comes from the fallback list the test hands
        // to valueOr() when the call failed.
        QTest::newRow("503 fails") << 503 << 0 << true;
    }
    void genreListOnFirmwareWithoutIt() {
        QFETCH(int, status);
        QFETCH(int, code);
        QFETCH(bool, messageIsFailure);
        ApiTestFixture f;
        QVERIFY(f.start());
        QSignalSpy notices(f.api.get(), &ApiService::apiCompatibilityEvent);
        f.player.setRoute("GET", "/music/genrecategory", FakeReply::withStatus(status, "{}"));
        const auto answer = ApiTestFixture::await(f.library->getGenreCategories());
        QCOMPARE(!answer.ok(), messageIsFailure);
        // The prefix must be there exactly when the call failed, so one comparison covers both
        // rows.
        QCOMPARE(answer.error.message.startsWith(QStringLiteral("获取音乐风格列表失败: ")), messageIsFailure);
        const GenreCategoryList r = answer.valueOr(GenreCategoryList{0, {}, {}, {}});
        QCOMPARE(int(r.code.value_or(-1)), code);
        QCOMPARE(r.categories.size(), 0);
        QCOMPARE(notices.size(), 0);
    }

    void formatCategoriesAcceptOnlyNumber200() {
        ApiTestFixture f;
        QVERIFY(f.start());
        // The data list is well formed, so the code 1 alone makes the reply invalid here. Other
        // calls in this class do accept code 1.
        f.player.setRoute("GET", "/music/formatcategory", FakeReply::json(R"({"code":1,"data":[]})"));
        QCOMPARE(ApiTestFixture::await(f.library->getAudioFormatCategories()).error.message,
                 QStringLiteral("设备返回了无效的音频类型统计"));
        // Of three entries one survives: FLAC, whose count is the text "3". DSD has a count of 0
        // and the bare number 3 is not an object, so both are left out.
        f.player.setRoute("GET", "/music/formatcategory",
                          FakeReply::json(R"({"code":200,"data":[{"name":"FLAC","format":"flac","songCount":"3"},
                                                                 {"name":"DSD","format":"dsf","songCount":0},3]})"));
        const auto categories = ApiTestFixture::await(f.library->getAudioFormatCategories());
        QCOMPARE(*categories, (QList<DeviceAudioFormatCategory>{{QStringLiteral("FLAC"), QStringLiteral("flac")}}));
    }

    void homeSummary_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("kind");
        QTest::newRow("501") << 501 << QByteArray("{}") << int(ApiError::Kind::Unsupported);
        // Unlike 501, a 405 is not read as a missing feature and stays a BadResponse.
        QTest::newRow("405 passes on") << 405 << QByteArray("{}") << int(ApiError::Kind::BadResponse);
        // Some refusals show just in the text: this 500 counts as unsupported because of its
        // message, even with the leading space.
        QTest::newRow("500 unknown route") << 500 << QByteArray(R"({"message":" Unknown request path: /music/home_summary"})")
                                           << int(ApiError::Kind::Unsupported);
        // A 200 status does not settle it either; the error code in the body is recognised in
        // lower case.
        QTest::newRow("200 lower-case error code") << 200 << QByteArray(R"({"errorCode":"home_summary_unsupported"})")
                                                   << int(ApiError::Kind::Unsupported);
        QTest::newRow("200 summary") << 200 << QByteArray(R"({"code":200,"data":{"favoriteAlbums":[{"album":"A"}]}})")
                                     << int(ApiError::Kind::None);
        // Here data is a list where an object is needed, which gives a Format error, the same as
        // if data were absent.
        QTest::newRow("200 without data") << 200 << QByteArray(R"({"code":200,"data":[]})") << int(ApiError::Kind::Format);
    }
    void homeSummary() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, kind);
        ApiTestFixture f;
        QVERIFY(f.start());
        QSignalSpy notices(f.api.get(), &ApiService::apiCompatibilityEvent);
        f.player.setRoute("GET", "/music/home_summary", FakeReply::json(body, status));
        const auto r = ApiTestFixture::await(f.library->getMusicHomeSummary({}, 50));
        QCOMPARE(int(r.error.kind), kind);
        if (r.ok()) QCOMPARE(r->favoriteAlbums.value(0).album, QStringLiteral("A"));
        if (kind == int(ApiError::Kind::Format)) QCOMPARE(r.error.message, QStringLiteral("首页音乐摘要缺少 data"));
        QCOMPARE(notices.size(), 0);
        // The call asked for 50 and the player was sent 20, so the limit is capped before sending.
        QCOMPARE(f.player.requests("/music/home_summary").first().queryValue("limit"), QStringLiteral("20"));
    }

    void favouriteQueries() {
        ApiTestFixture f;
        QVERIFY(f.start());
        // One default reply serves the three routes below, since this test is mainly about the
        // queries sent.
        f.player.setDefaultReply(FakeReply::json(R"({"code":200,"message":"ok","data":[{"name":"a","path":"/m/a.flac"}]})"));
        const CollectListResponse songs = *ApiTestFixture::await(f.collections->getCollectList(QStringLiteral("singleSong"), 0, 0));
        QCOMPARE(songs.code, 200);
        QCOMPARE(songs.data.size(), 1);
        QCOMPARE(songs.data.first().path, QStringLiteral("/m/a.flac"));
        // The plus sign has to be percent-encoded, because a bare one in a query can be read as a
        // space. The check on albumname below shows it arrives intact.
        ApiTestFixture::await(f.collections->getAlbumMusicList(QStringLiteral("A+B"), 1, 50));
        ApiTestFixture::await(f.collections->getArtistMusicList(QStringLiteral("周杰伦"), 3));
        // A page size of 0 means the parameter is omitted, not sent as 0.
        QVERIFY(!f.player.requests("/music/collect_list").first().rawTarget.contains("pageSize"));
        const RecordedRequest album = f.player.requests("/music/artistsagg/album").first();
        QCOMPARE(album.queryValue("albumname"), QStringLiteral("A+B"));
        // The album route spells this parameter pagesize and the artist route pageSize; the
        // spellings are not interchangeable here.
        QCOMPARE(album.queryValue("pagesize"), QStringLiteral("50"));
        // No size was passed for the artist, so 200 is the default.
        QCOMPARE(f.player.requests("/music/artistsagg/artist").first().queryValue("pageSize"), QStringLiteral("200"));
    }

    void recentlyPlayedLimitsAndCursor() {
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("GET", "/music/recently_played", FakeReply::json(R"({"code":1,"data":[]})"));
        // 101 is over the limit and is refused locally; the request count of 1 at the end belongs
        // to the second call.
        const auto tooMany = ApiTestFixture::await(f.collections->getRecentlyPlayedPage({}, 101));
        QVERIFY(tooMany.error.message.startsWith(QStringLiteral("获取最近播放列表失败: ")));
        // A cursor of blanks counts as no cursor and is not sent. The reply's code 1 is accepted
        // as success for this route.
        QVERIFY(ApiTestFixture::await(f.collections->getRecentlyPlayedPage({}, 20, QStringLiteral("  "))).ok());
        const RecordedRequest sent = f.player.requests("/music/recently_played").first();
        QVERIFY(!sent.rawTarget.contains("cursor"));
        QCOMPARE(f.player.requestCount("/music/recently_played"), 1);
    }

    void recentPlayedRemoval_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("removed");
        QTest::addColumn<QString>("message");
        // The members shared by the two successful replies, without braces, so that each row can
        // add its own fields and close the object.
        const QByteArray contract = R"("code":200,"complete":true,"resourceType":"recent_played","resourceVersion":1)";
        // The surrounding blanks are trimmed from the player's message: " ok " becomes "ok".
        QTest::newRow("deleted") << 200 << "{" + contract + R"(,"deleted":true,"message":" ok "})" << true << "ok";
        // A record that was already gone counts as removed, since the wanted state is reached;
        // with no message sent, the text stays empty.
        QTest::newRow("already absent") << 200 << "{" + contract + R"(,"alreadyAbsent":true})" << true << "";
        // Error answers are read like any other reply, without a compatibility notice.
        QTest::newRow("404 read as data") << 404 << QByteArray(R"({"code":404,"message":"gone"})") << false << "gone";
        QTest::newRow("not an object") << 200 << QByteArray("[1]") << false << "设备未返回最近播放移除结果";
        // Status 0 is no HTTP status but the table's mark for a dropped connection, turned into
        // FakeReply::drop() in the test.
        QTest::newRow("dropped") << 0 << QByteArray() << false << "最近播放移除请求失败";
    }

    void recentPlayedRemoval() {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(bool, removed);
        QFETCH(QString, message);
        ApiTestFixture f;
        QVERIFY(f.start());
        QSignalSpy notices(f.api.get(), &ApiService::apiCompatibilityEvent);
        f.player.setRoute("POST", "/scan/v2/command", status == 0 ? FakeReply::drop() : FakeReply::withStatus(status, reply));
        const RecentPlayedRemoveResult r = ApiTestFixture::await(
            f.collections->removeRecentlyPlayedRecord(QStringLiteral("/m/a.flac"), 41, 0, -1));
        QCOMPARE(r.removed, removed);
        QCOMPARE(r.message, message);
        QCOMPARE(notices.size(), 0);
        const QJsonObject sent = QJsonDocument::fromJson(f.player.requests("/scan/v2/command").first().body).object();
        // Compared as raw bytes because this pins the order of the members, which a parsed
        // QJsonObject does not keep. The text stops at clientId, whose value differs between runs.
        QVERIFY(f.player.requests("/scan/v2/command").first().body.startsWith(
            R"({"operation":"DELETE","resourceType":"recent_played","resourceVersion":1,"recordId":41,"musicPath":"/m/a.flac","trackId":0,"startOffset":0,"clientId":)"));
        // The default of -1 tells a trackId that was sent as 0 from one that is missing.
        QCOMPARE(sent.value("trackId").toInt(-1), 0);
        // This installation's scan-sync client id and a fresh command id, both "<micros>-<random>".
        const QRegularExpression idForm(QStringLiteral("^\\d+-\\d+$"));
        QVERIFY(idForm.match(sent.value("clientId").toString()).hasMatch());
        QVERIFY(idForm.match(sent.value("clientCommandId").toString()).hasMatch());
    }

    void recentPlayedRemoveCapability_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("supported");
        QTest::newRow("confirmed") << QByteArray(R"({"code":200,"complete":true,"resourceType":"recent_played","resourceVersion":1,"identityCheckVersion":1,"capabilities":{"removeByRecordId":true}})") << true;
        // Differs from the confirmed row just in identityCheckVersion, 0 instead of 1: the
        // advertised capability is not enough on its own.
        QTest::newRow("older identity check") << QByteArray(R"({"code":200,"complete":true,"resourceType":"recent_played","resourceVersion":1,"identityCheckVersion":0,"capabilities":{"removeByRecordId":true}})") << false;
        // The refusal arrives with HTTP status 200 and the 404 in the body, so it has to be read
        // from there.
        QTest::newRow("unknown request path") << QByteArray(R"({"code":404,"message":"unknown request path"})") << false;
    }

    void recentPlayedRemoveCapability() {
        QFETCH(QByteArray, reply);
        QFETCH(bool, supported);
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("POST", "/scan/v2/command", FakeReply::json(reply));
        QCOMPARE(ApiTestFixture::await(f.collections->probeRecentPlayedRemoveCapability()).removeByRecordId, supported);
        QCOMPARE(f.player.requests("/scan/v2/command").first().body,
                 QByteArray(R"({"operation":"HELLO","resourceType":"recent_played","resourceVersion":1})"));

        f.clearDevice();
        QVERIFY(!ApiTestFixture::await(f.collections->probeRecentPlayedRemoveCapability()).removeByRecordId);
        // Still 1 after the second probe: without a device the answer is a plain no, and nothing
        // is sent.
        QCOMPARE(f.player.requestCount("/scan/v2/command"), 1);
    }

    // ---- search pages ---------------------------------------------------------

    void searchPageParsing_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("items");
        QTest::addColumn<bool>("hasMore");
        QTest::addColumn<qint64>("nextOffset");
        // The code must be a number: with the text "200" the page comes back empty although data
        // holds one object.
        QTest::newRow("text code") << QByteArray(R"({"code":"200","data":[{}]})") << 10 << 0 << false << qint64(0);
        // With pagination present but no hasMore, a page filled to its limit (2 of 2) is taken to
        // mean that more follows; the next row, 1 of 2, is taken as the last.
        QTest::newRow("full page, no hasMore") << QByteArray(R"({"code":200,"data":[{},{}],"pagination":{}})") << 2 << 2 << true << qint64(0);
        QTest::newRow("short page") << QByteArray(R"({"code":200,"data":[{}],"pagination":{}})") << 2 << 1 << false << qint64(0);
        // Without a pagination object even a full page is the last one. The code 1 is accepted
        // here.
        QTest::newRow("no pagination") << QByteArray(R"({"code":1,"data":[{},{}]})") << 2 << 2 << false << qint64(0);
        // Loose types are tolerated: "TRUE" reads as true and "40" as 40, while the entry 5 is
        // dropped because it is not an object.
        QTest::newRow("TRUE and text offset") << QByteArray(R"({"code":200,"data":[{},5],"pagination":{"hasMore":"TRUE","nextOffset":"40"}})")
                                              << 10 << 1 << true << qint64(40);
        // An explicit 0 wins over the full-page rule: 1 item at limit 1 would otherwise suggest
        // more.
        QTest::newRow("hasMore 0") << QByteArray(R"({"code":200,"data":[{}],"pagination":{"hasMore":0}})") << 1 << 1 << false << qint64(0);
    }
    void searchPageParsing() {
        QFETCH(QByteArray, body);
        QFETCH(int, limit);
        QFETCH(int, items);
        QFETCH(bool, hasMore);
        QFETCH(qint64, nextOffset);
        const auto page = SearchApi::parseSearchPage(QJsonDocument::fromJson(body).object(), limit);
        QCOMPARE(page.items.size(), items);
        QCOMPARE(page.hasMore, hasMore);
        QCOMPARE(page.nextOffset, nextOffset);
    }

    void searchLimitsAndPaging() {
        // 0 selects the default of 100, and larger requests are cut to 300.
        QCOMPARE(SearchApi::normalizeSearchLimit(0), 100);
        QCOMPARE(SearchApi::normalizeSearchLimit(1000), 300);
        ApiTestFixture f;
        QVERIFY(f.start());
        // A device that repeats the same next offset: the fetch stops.
        f.player.setRoute("GET", "/search/music/single",
                          FakeReply::json(R"({"code":200,"data":[{"name":"a"}],"pagination":{"hasMore":true,"nextOffset":5,"total":100}})"));
        // The first page points to offset 5, the second is fetched there and names 5 again, so
        // paging ends with 2 items although the total claims 100. Without that stop the loop would
        // keep asking for the same page.
        const QList<MusicModel> all = *ApiTestFixture::await(f.search->searchSinglesBySource(QStringLiteral("C++ & 周")));
        QCOMPARE(all.size(), 2);
        const auto sent = f.player.requests("/search/music/single");
        QCOMPARE(sent.size(), 2);
        // Plus, ampersand, blanks and non-ASCII text must all survive the encoding; a bare
        // ampersand would cut the keyword short.
        QCOMPARE(sent[0].queryValue("keyword"), QStringLiteral("C++ & 周"));
        QCOMPARE(sent[1].queryValue("offset"), QStringLiteral("5"));
        QCOMPARE(sent[0].queryValue("limit"), QStringLiteral("300"));

        CancelToken cancelled;
        // Cancelled before the call, so the search must end as Cancelled without a request, as the
        // count of 0 confirms.
        cancelled.cancel();
        QCOMPARE(ApiTestFixture::await(f.search->searchArtistsByKeywordPage(QStringLiteral("a"), cancelled, 0, 0)).error.kind,
                 ApiError::Kind::Cancelled);
        QCOMPARE(f.player.requestCount("/search/music/artists"), 0);
    }
};

QTEST_GUILESS_MAIN(TestApiServiceCatalogue)
#include "tst_api_service_catalogue.moc"
