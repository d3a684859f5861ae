/*
 * Runs the QQ Music client against a fake player server and checks both what it sends and what it
 * makes of the replies. Tests that need the network start a stage of their own, which wires the
 * fixture, the fake routes, the API and the client together; they may then replace a route, wait
 * for one client call, and compare the result with the request log. Two tests skip the stage and
 * feed JSON straight to the page records. Table-driven tests take their rows from the function of
 * the same name ending in _data, where an empty column often means "nothing sent" or "nothing
 * found".
 */
#include "api_test_fixture.h"
#include "fake_player_qq_music.h"
#include "features/qq_music/data/qq_music_client.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace qq_details_test {
// One per test, so routes and logged requests don't carry over. The member order matters:
// destruction runs in reverse, so the client goes before the API it was built on, and both go
// before the fixture that supplies the API and the clock.
struct DetailStage {
    ApiTestFixture f;
    FakePlayerQqMusic qq;
    std::unique_ptr<QqMusicApi> api;
    std::unique_ptr<QqMusicClient> client;
    // The fixture has to be started before the rest, because the API wrapper is built from *f.api.
    // Until this returns true, client is null, which is why callers wrap it in QVERIFY before
    // using the stage.
    bool start() {
        if (!f.start()) return false;
        qq.install(f.player);
        api = std::make_unique<QqMusicApi>(*f.api);
        client = std::make_unique<QqMusicClient>(*api, f.clock);
        return true;
    }
    // Counts by path prefix, so other traffic the fixture may log is ignored. A result of 0 is how
    // the tests prove that an answer came from the given item alone.
    int qqRequests() const {
        int n = 0;
        for (const RecordedRequest& r : f.player.requests())
            if (r.path.startsWith(u"/qq/music/")) ++n;
        return n;
    }
};
// Wraps the items in a successful reply, code 200 with data.items. Even an empty list gives a
// non-empty body, so it can't be confused with the empty QByteArray that the tables use for "not
// asked".
QByteArray hits(const QList<QJsonObject>& items) {
    QJsonArray a;
    for (const QJsonObject& o : items) a.append(o);
    return QJsonDocument(QJsonObject{{"code", 200}, {"data", QJsonObject{{"items", a}}}}).toJson(QJsonDocument::Compact);
}
// The songMid is fixed at m1 and the title at Rain; the tests that search by title or match by mid
// rely on these two values.
QqMusicItem songNamed(const QString& album, const QString& artist) {
    QqMusicItem s;
    s.resourceType = "song";
    s.songMid = "m1";
    s.title = "Rain";
    s.album = album;
    s.artist = artist;
    return s;
}
}  // namespace qq_details_test

// QQ Music's reads beyond search: hot words, the album or singer of a song, the detail pages and the
// page records they read.
class TestQqMusicDetails : public QObject {
    Q_OBJECT
private slots:
    void hotWordsMixTextsAndMapsOnceEach() {
        qq_details_test::DetailStage s;
        QVERIFY(s.start());
        // The spaces around each word check trimming: " w0 " has to come back as "w0". These 14
        // plus rain and river make 16 different words, more than the 12 expected back.
        for (int n = 0; n < 14; ++n) s.qq.hotWords.append(QJsonObject{{"keyword", QStringLiteral(" w%1 ").arg(n)}});
        const QStringList words = ApiTestFixture::await(s.client->getHotKeywords());
        QCOMPARE(words.size(), 12);
        QCOMPARE(words.mid(0, 4), (QStringList{"rain", "river", "w0", "w1"}));  // the repeated "rain" once
        QCOMPARE(s.f.player.requests("/qq/music/search/hot-keywords").value(0).queryValue("limit"), QString("12"));
        // Replaces the route for the second half of the test. A refused reply ends as an empty
        // list, with no error for the caller to handle.
        s.f.player.setRoute("GET", "/qq/music/search/hot-keywords", FakeReply::json(R"({"code":1,"message":"no"})"));
        QVERIFY(ApiTestFixture::await(s.client->getHotKeywords()).isEmpty());
    }

    // A song's album: its own ids without a request, else an album hit of the same name (and
    // singer first); no hit of that name is no album, not the first hit.
    void albumOfASong_data() {
        // Qt Test calls this before albumOfASong and runs that once per row. Column names and
        // types must match the QFETCH lines there.
        QTest::addColumn<QString>("albumMid");
        QTest::addColumn<QByteArray>("albumHits");  // empty: not asked
        QTest::addColumn<QString>("found");         // the album item's id; empty: none
        // Stands first in each list of hits, so code that simply took the first hit would return 9
        // and fail.
        const QJsonObject other{{"resourceType", "album"}, {"id", "9"}, {"albumId", "9"}, {"title", "Sunny"}};
        const QJsonObject byOther{{"resourceType", "album"}, {"id", "7"}, {"albumId", "7"}, {"title", "Rain Album"},
                                  {"artist", "Somebody"}};
        // Differs from the song's "Rain Album" in case and outer spaces, so the row passes only if
        // names are compared without regard to both. It also comes after byOther in the list: an
        // equal name with an equal singer must beat an earlier hit with an equal name only, giving
        // 8 and not 7.
        const QJsonObject bySinger{{"resourceType", "album"}, {"id", "8"}, {"albumId", "8"}, {"title", " rain album "},
                                   {"artist", "Singer 1"}};
        QTest::newRow("own mid, no request") << "amid" << QByteArray() << "amid";
        QTest::newRow("same name and singer first") << "" << qq_details_test::hits({other, byOther, bySinger}) << "8";
        QTest::newRow("same name, another singer") << "" << qq_details_test::hits({other, byOther}) << "7";
        QTest::newRow("no hit of that name") << "" << qq_details_test::hits({other}) << "";
    }
    void albumOfASong() {
        QFETCH(QString, albumMid);
        QFETCH(QByteArray, albumHits);
        QFETCH(QString, found);
        qq_details_test::DetailStage s;
        QVERIFY(s.start());
        if (!albumHits.isEmpty()) s.f.player.setRoute("GET", "/qq/music/search/albums", FakeReply::json(albumHits));
        QqMusicItem song = qq_details_test::songNamed("Rain Album", "Singer 1");
        song.albumMid = albumMid;
        const std::optional<QqMusicItem> album = ApiTestFixture::await(s.client->resolveAlbumForSong(song));
        // An absent album is turned into an empty string, so one column covers both found and not
        // found.
        QCOMPARE(album ? album->id : QString(), found);
        if (album) QCOMPARE(album->resourceType, QString("album"));
        // Exactly one request also shows that a song with an album name goes straight to the album
        // search, with no song search before it.
        QCOMPARE(s.qqRequests(), albumHits.isEmpty() ? 0 : 1);
    }

    // A row without an album name looks the same song up by its title first.
    void albumFromTheSameSongFoundByTitle() {
        qq_details_test::DetailStage s;
        QVERIFY(s.start());
        // The first hit carries another songMid, so the right album is reached only by matching
        // m1, not by position.
        s.f.player.setRoute("GET", "/qq/music/search/songs",
                            FakeReply::json(qq_details_test::hits(
                                {QJsonObject{{"songMid", "m0"}, {"albumMid", "wrong"}},
                                 QJsonObject{{"songMid", "m1"}, {"albumMid", "right"}, {"album", "Rain Album"}}})));
        // With both album and artist empty, the title is all that is left to search by, hence the
        // keyword "Rain" checked below.
        const auto album = ApiTestFixture::await(s.client->resolveAlbumForSong(qq_details_test::songNamed("", "")));
        QVERIFY(album);
        QCOMPARE(album->albumMid, QString("right"));
        QCOMPARE(s.f.player.requests("/qq/music/search/songs").value(0).queryValue("keyword"), QString("Rain"));
    }

    // Same scheme as the album table: an empty singerHits means that no request may be sent.
    void singerOfASong_data() {
        QTest::addColumn<QString>("singerId");
        QTest::addColumn<QByteArray>("singerHits");
        QTest::addColumn<QString>("found");
        const QJsonObject stranger{{"resourceType", "artist"}, {"id", "3"}, {"title", "Stranger"}};
        // Upper case against the song's "Singer 1": the names must match without regard to case,
        // giving 4 although the stranger comes first.
        const QJsonObject same{{"resourceType", "artist"}, {"id", "4"}, {"title", "SINGER 1"}};
        QTest::newRow("own id, no request") << "55" << QByteArray() << "55";
        QTest::newRow("hit of the same name") << "" << qq_details_test::hits({stranger, same}) << "4";
        QTest::newRow("only a stranger") << "" << qq_details_test::hits({stranger}) << "";
        // The body is not empty, so one request is expected; a refusal then counts as no singer,
        // just like a search without a match.
        QTest::newRow("refused") << "" << QByteArray(R"({"code":1})") << "";
    }
    void singerOfASong() {
        QFETCH(QString, singerId);
        QFETCH(QByteArray, singerHits);
        QFETCH(QString, found);
        qq_details_test::DetailStage s;
        QVERIFY(s.start());
        if (!singerHits.isEmpty()) s.f.player.setRoute("GET", "/qq/music/search/artists", FakeReply::json(singerHits));
        QqMusicItem song = qq_details_test::songNamed("", "Singer 1");
        song.singerId = singerId;
        const auto singer = ApiTestFixture::await(s.client->resolveArtistForSong(song));
        QCOMPARE(singer ? singer->id : QString(), found);
        QCOMPARE(s.qqRequests(), singerHits.isEmpty() ? 0 : 1);
    }

    // Which id each detail page is asked by; without one nothing is sent and the page's text shows.
    void detailIds() {
        qq_details_test::DetailStage s;
        QVERIFY(s.start());
        QqMusicItem album;
        album.id = "12";
        // Page -1 is raised to 0 before it is sent, as the query check below shows.
        auto detail = ApiTestFixture::await(s.client->getAlbumDetail(album, -1));
        QVERIFY(detail.ok());
        QCOMPARE(detail->items.size(), 5);
        const RecordedRequest a = s.f.player.requests("/qq/music/detail/album").last();
        QCOMPARE(a.queryValue("albumId"), QString("12"));
        QCOMPARE(a.queryValue("page"), QString("0"));
        // The item still has id 12 here. Once a mid is set, that id must no longer go out as
        // albumId.
        album.albumMid = "amid";  // a mid alone: no albumId from the item's id
        QVERIFY(ApiTestFixture::await(s.client->getAlbumDetail(album, 1)).ok());
        QVERIFY(!s.f.player.requests("/qq/music/detail/album").last().query.hasQueryItem("albumId"));

        QqMusicItem playlist;
        // Both ids are set to show the order of preference: resourceId r7 is sent as folderId, and
        // i7 is not. The cursor " c2 " is sent trimmed.
        playlist.resourceId = "r7";
        playlist.id = "i7";
        QVERIFY(ApiTestFixture::await(s.client->getPlaylistDetail(" c2 ", playlist)).ok());
        const RecordedRequest p = s.f.player.requests("/qq/music/detail/playlist").last();
        QCOMPARE(p.queryValue("folderId"), QString("r7"));
        QCOMPARE(p.queryValue("cursor"), QString("c2"));

        QqMusicArtist singer;
        singer.id = "x";  // not a number, and no mid
        // Empties the log so that the count of 0 further down covers just the three calls without
        // a usable id. That count has to be taken before the singer gets a mid, since the albums
        // call after it does reach the server.
        s.f.player.clearLog();
        const auto none = ApiTestFixture::await(s.client->getArtistDetail(singer, 0));
        QCOMPARE(none.message(), QString("QQ音乐艺人详情请求失败"));
        QCOMPARE(ApiTestFixture::await(s.client->getPlaylistDetail({}, QqMusicItem{})).message(),
                 QString("QQ音乐歌单详情加载失败"));
        QqMusicItem rank;
        rank.id = "abc";
        QCOMPARE(ApiTestFixture::await(s.client->getRankDetail(0, rank)).message(), QString("QQ音乐榜单标识不可用"));
        QCOMPARE(s.qqRequests(), 0);
        // The id is still "x"; the mid alone is enough for the request to go out.
        singer.mid = "smid";
        QCOMPARE(ApiTestFixture::await(s.client->getArtistAlbums(singer, 0))->items.size(), 2);
    }

    void contentDetailReads_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("folderId");
        QTest::addColumn<QString>("albumId");
        QTest::addColumn<int>("pageSize");
        // The number 7 in the JSON must be read as the text "7". With neither pageSize nor limit
        // given, the page size is 0.
        QTest::newRow("playlist's resource id") << QByteArray(R"({"resourceType":"playlist","resourceId":7})") << "7" << "" << 0;
        // The type is compared with case, so the resource id goes to neither folderId nor albumId.
        QTest::newRow("Playlist is another type") << QByteArray(R"({"resourceType":"Playlist","resourceId":7})") << "" << "" << 0;
        // A pageSize of 0 counts as not given, so limit supplies the 30.
        QTest::newRow("album's resource id, limit") << QByteArray(R"({"resourceType":"album","resourceId":"5","pageSize":0,"limit":30})")
                                                   << "" << "5" << 30;
    }
    void contentDetailReads() {
        QFETCH(QByteArray, data);
        QFETCH(QString, folderId);
        QFETCH(QString, albumId);
        QFETCH(int, pageSize);
        const auto d = QqMusicContentDetailData::fromJson(QJsonDocument::fromJson(data).object());
        QCOMPARE(d.folderId, folderId);
        QCOMPARE(d.albumId, albumId);
        QCOMPARE(d.pageSize, pageSize);
    }

    void pageRecordContent() {
        const auto obj = [](const char* json) { return QJsonDocument::fromJson(json).object(); };
        // Neither a titled section without items nor a usable filter makes the page count as
        // having content.
        QVERIFY(!QqMusicZoneData::fromJson(obj(R"({"sections":[{"title":"x","items":[]}],"filters":[{"id":""},{"id":"a"}]})"))
                     .hasContent());
        // Filters with an empty id are dropped while reading, so two become one.
        QCOMPARE(QqMusicZoneData::fromJson(obj(R"({"filters":[{"id":""},{"id":"a"}]})")).filters.size(), 1);
        QVERIFY(!QqMusicAudiobookData::fromJson(obj(R"({"categories":[{"name":"Novels"}]})")).hasContent());
        // A member level above 0 is enough by itself for a profile to have content; level 0 is
        // not.
        QVERIFY(QqMusicProfileData::fromJson(obj(R"({"memberLevel":3})")).hasContent());
        QVERIFY(!QqMusicProfileData::fromJson(obj(R"({"memberLevel":0})")).hasContent());
        // The two differ only in the last field, the index, so the index is part of the selection.
        // copyWith takes the other three and leaves the index at A.
        const QqMusicArtistFilters a{"1", "", "", "A"}, b{"1", "", "", "B"};
        QVERIFY(!a.sameSelection(b));
        QCOMPARE(a.copyWith(QString("2"), QString("m"), QString("pop")).index, QString("A"));
        // An item needs both an id and a name: the second lacks the id and the third the name, so
        // one of three stays.
        QCOMPARE(QqMusicArtistData::fromJson(obj(R"({"items":[{"id":"1","name":"x"},{"id":"","name":"y"},{"id":"2"}]})")).items.size(),
                 1);
    }
    // New songs by tag and new albums by area: what is sent for each argument, and what is read back.
    void newContent_data() {
        QTest::addColumn<bool>("songs");
        // A marker outside the tested values is needed because 0 and -1 are real arguments here.
        QTest::addColumn<int>("argument");  // -99: none given
        QTest::addColumn<QString>("sent");  // the tag or area in the query; empty: left out
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("firstId");
        QTest::newRow("songs, no tag") << true << -99 << "" << "1" << "qqmid3";
        // Zero is treated differently by the two calls: tag 0 is left out of the query, while area
        // 0 is sent and only the negative area is dropped.
        QTest::newRow("songs, tag 0 left out") << true << 0 << "" << "1" << "qqmid3";
        QTest::newRow("songs, tag 2") << true << 2 << "2" << "2" << "qqmid6";
        QTest::newRow("albums, no area") << false << -99 << "" << "0" << "800";
        QTest::newRow("albums, area 0 sent") << false << 0 << "0" << "0" << "800";
        QTest::newRow("albums, area -1 left out") << false << -1 << "" << "0" << "800";
        QTest::newRow("albums, area 1") << false << 1 << "1" << "1" << "801";
    }
    void newContent() {
        QFETCH(bool, songs);
        QFETCH(int, argument);
        QFETCH(QString, sent);
        QFETCH(QString, selected);
        QFETCH(QString, firstId);
        qq_details_test::DetailStage s;
        QVERIFY(s.start());
        const std::optional<int> arg = argument == -99 ? std::nullopt : std::optional<int>(argument);
        // Both calls must give the same awaitable type, or this conditional would not compile.
        const Outcome<QqMusicNewContentData> d =
            ApiTestFixture::await(songs ? s.client->getNewSongs(arg) : s.client->getNewAlbums(arg));
        QVERIFY(d.ok());
        const QString path = songs ? "/qq/music/browse/new-songs" : "/qq/music/browse/new-albums";
        const RecordedRequest sentRequest = s.f.player.requests(path).first();
        QCOMPARE(sentRequest.queryValue(songs ? "tag" : "area"), sent);
        QVERIFY(sentRequest.queryValue("requestId").startsWith(songs ? "qq_quorvex_new_songs_" : "qq_quorvex_new_albums_"));
        QCOMPARE(d->filters.size(), songs ? 3 : 2);  // the untagged filter is left out
        QCOMPARE(d->selectedFilterId, selected);
        // Songs are identified by songMid and albums by albumId, so firstId holds a different kind
        // of id depending on the row.
        QCOMPARE(songs ? d->items.first().songMid : d->items.first().albumId, firstId);
    }

    void ranksInGroups() {
        qq_details_test::DetailStage s;
        QVERIFY(s.start());
        const Outcome<QqMusicRankData> ranks = ApiTestFixture::await(s.client->getRanks());
        QVERIFY(ranks.ok() && ranks->hasContent());
        QCOMPARE(ranks->groups.size(), 2);
        QCOMPARE(ranks->groups.at(1).title, QString("Region"));
        QCOMPARE(ranks->groups.at(0).items.at(1).id, QString("26"));
        // A group with a title but no items does not count as content.
        QVERIFY(!QqMusicRankData::fromJson(QJsonDocument::fromJson(R"({"groups":[{"title":"x"}]})").object()).hasContent());
    }

    // An audiobook rank is one whole page, whatever the reply says of paging.
    void audiobookRankIsOnePage() {
        qq_details_test::DetailStage s;
        QVERIFY(s.start());
        const Outcome<QqMusicSearchPageData> rank = ApiTestFixture::await(s.client->getAudiobookRank(9));
        QVERIFY(rank.ok());
        QCOMPARE(rank->items.size(), 3);
        // The page size equals the limit sent, 50, not the 3 items received. The total of 120 is
        // kept as reported, yet it must not lead to hasMore or a next page.
        QCOMPARE(rank->pageSize, 50);
        QCOMPARE(rank->totalCount, qint64(120));
        QVERIFY(!rank->hasMore);
        QVERIFY(!rank->nextPage);
        const RecordedRequest sent = s.f.player.requests("/qq/music/browse/audiobooks/rank").first();
        QCOMPARE(sent.queryValue("rankId"), QString("9"));
        QCOMPARE(sent.queryValue("limit"), QString("50"));

        // A limit in the reply replaces the 50, even when written as text: "30" becomes 30.
        // Without a total the count stays 0; it is not filled in from the one item.
        s.f.player.setRoute("GET", "/qq/music/browse/audiobooks/rank",
                            FakeReply::json(R"({"code":200,"data":{"limit":"30","items":[{"id":"1","title":"x"}]}})"));
        const auto limited = ApiTestFixture::await(s.client->getAudiobookRank(9));
        QCOMPARE(limited->pageSize, 30);
        QCOMPARE(limited->totalCount, qint64(0));
        s.f.player.setRoute("GET", "/qq/music/browse/audiobooks/rank", FakeReply::json(R"({"code":1})"));
        QCOMPARE(ApiTestFixture::await(s.client->getAudiobookRank(9)).message(), QString("QQ音乐听书榜单加载失败"));
    }

    // Failure texts of the browse reads: the pair for ranks, one text for new songs and albums.
    void browseFailures_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("reply");  // empty: no reply
        QTest::addColumn<QString>("message");
        // An empty reply column becomes status 502 in the test below, which gives the "request
        // failed" text; a reply that arrives with code 1 gives the "load failed" text.
        QTest::newRow("ranks, no reply") << "/qq/music/browse/ranks" << QByteArray() << "QQ音乐排行榜请求失败";
        QTest::newRow("ranks, refused") << "/qq/music/browse/ranks" << QByteArray(R"({"code":1})") << "QQ音乐排行榜加载失败";
        QTest::newRow("new songs, no reply") << "/qq/music/browse/new-songs" << QByteArray() << "QQ音乐最新单曲加载失败";
        // A message from the server wins over the built-in text and is shown trimmed.
        QTest::newRow("new albums, own text") << "/qq/music/browse/new-albums"
                                              << QByteArray(R"({"code":500,"message":" 地区不可用 "})") << "地区不可用";
    }
    void browseFailures() {
        QFETCH(QString, path);
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        qq_details_test::DetailStage s;
        QVERIFY(s.start());
        s.f.player.setRoute("GET", path, reply.isEmpty() ? FakeReply::withStatus(502) : FakeReply::json(reply));
        // The call is picked by the end of the path, and anything not matched falls through to new
        // albums, so a row for another path needs its own branch. message() is taken inside each
        // branch because getRanks has a different result type from the other two.
        const QString got = path.endsWith(u"ranks")       ? ApiTestFixture::await(s.client->getRanks()).message()
                            : path.endsWith(u"new-songs") ? ApiTestFixture::await(s.client->getNewSongs()).message()
                                                          : ApiTestFixture::await(s.client->getNewAlbums()).message();
        QCOMPARE(got, message);
    }
};

// Runs the tests with an event loop but no GUI. The .moc include below is needed because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestQqMusicDetails)
#include "tst_qq_music_details.moc"
