/*
 * Runs the library, collections and search clients against a scripted fake player and checks the
 * records they hand back. Each test slot starts its own fixture, sets a reply for a path, awaits
 * the client call and then looks at the result and often at the request the player logged. The
 * reply must be in place before the call, and setting a path again replaces its reply for the next
 * call. A slot ending in _data supplies the rows for the slot of the same name, which QtTest runs
 * once per row. No state passes between slots, so they can run alone or in any order.
 */
#include "api_test_fixture.h"
#include "fake_device_routes.h"
#include <QTest>


// The library, favourites and search endpoints answer records, never raw
// replies: a reply the record's reader rejects becomes the failure value.
class TestApiServiceListRecords : public QObject {
    Q_OBJECT

    // A service bound to the fake player that finds no LAN address.
    static std::unique_ptr<ApiService> withoutLanAddress(ApiTestFixture& f) {
        // The resolver returns a null string whatever it is asked, so this service has a device
        // source but no address to send to. It borrows the fixture's network by pointer and must
        // be destroyed before the fixture; callers get that order by declaring it after the
        // fixture.
        auto api = std::make_unique<ApiService>(&f.network, f.clock, [](const QString&) { return QString(); });
        api->setCurrentDeviceSource(&f.device);
        return api;
    }

private slots:
    void albumAndArtistPagesAreRead() {
        ApiTestFixture f;
        QVERIFY(f.start());
        // The artist reply on the next line has an offset but no "data", to set a missing list
        // against a filled one.
        f.player.setRoute("GET", "/music/albumsagg", FakeReply::json(FakeDeviceRoutes::albumPage(3)));
        f.player.setRoute("GET", "/music/artistsagg", FakeReply::json(R"({"code":200,"message":"ok","offset":0})"));
        const auto albums = ApiTestFixture::await(f.library->getAlbumList({}, 0, 3, true));
        QVERIFY(albums.ok());
        QCOMPARE(albums->data.size(), 3);
        QCOMPARE(albums->data[2].trackCount, 11);
        // Three rows answer a call that passed 3, and hasMore is still false: a full page alone is
        // not taken as a sign of more.
        QCOMPARE(albums->hasMore, false);
        // A page without "data" is an empty page, not a failure.
        const auto artists = ApiTestFixture::await(f.library->getArtistList({}, 0, 3, false));
        QVERIFY(artists.ok());
        QVERIFY(artists->data.isEmpty());
        QCOMPARE(artists->offset, 0);
    }

    // Each body arrives with a good HTTP status and parses as JSON, so a failure can only come
    // from the record's reader and not from the transport.
    void unreadablePageFails_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("album row without addalbum")
            << "/music/albumsagg"
            << QByteArray(R"({"code":200,"message":"ok","data":[{"id":1,"name":"a","path":"/","trackCount":1,"lastModified":0}]})");
        QTest::newRow("artist row that is not an object") << "/music/artistsagg" << QByteArray(R"({"code":200,"message":"ok","data":[3]})");
        // Text is refused as the code here, while libraryOverview expects "200" to be read as 200.
        // The two readers differ in strictness, so a shared helper would change one of them.
        QTest::newRow("code as text") << "/music/albumsagg" << QByteArray(R"({"code":"200","message":"ok"})");
    }
    void unreadablePageFails() {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("GET", path, FakeReply::json(body));
        // The two calls return different result types, so only the error they have in common is
        // kept. A path containing "album" goes to the album call, any other to the artist call; a
        // row for a third endpoint would need its own branch.
        const ApiError error = path.contains(u"album") ? ApiTestFixture::await(f.library->getAlbumList({}, 0, 10, false)).error
                                                       : ApiTestFixture::await(f.library->getArtistList({}, 0, 10, false)).error;
        QCOMPARE(error.kind, ApiError::Kind::Format);
        // The count of running list requests has to drop back to zero on the failure path too, not
        // just after a page that reads well.
        QCOMPARE(f.api->activeMusicListRequestCount(), 0);
    }

    void genreSongsFailOnABadSong() {
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("GET", "/music/genrecategory/categorymusiclist", FakeReply::json(FakeDeviceRoutes::musicListPage(2)));
        const CollectListResponse songs = *ApiTestFixture::await(f.library->getGenreCategoryMusicList(QStringLiteral("rock")));
        QCOMPARE(songs.data.size(), 2);
        // The caller names only the genre, so 20 is the default page size that goes out with the
        // request.
        QCOMPARE(f.player.requests("/music/genrecategory/categorymusiclist").first().queryValue("pageSize"), QStringLiteral("20"));
        // A song whose name is not text spoils the list.
        f.player.setRoute("GET", "/music/genrecategory/categorymusiclist",
                          FakeReply::json(R"({"code":200,"message":"ok","data":[{"name":5}]})"));
        QVERIFY(!ApiTestFixture::await(f.library->getGenreCategoryMusicList(QStringLiteral("rock"))).ok());
    }

    void libraryOverview() {
        ApiTestFixture f;
        QVERIFY(f.start());
        // The counts show how lenient this reader is: "12" gives 12, 3.7 is cut to 3, and true,
        // being neither number nor text, gives 0. Of the three recent songs only the first is
        // kept, since "b" has text for its duration and 7 is not an object. A text where a list
        // belongs, as in newArtists, gives an empty list.
        f.player.setRoute("GET", "/music/library_overview", FakeReply::json(R"({"code":"200","message":"ok","data":{
            "songCount":"12","albumCount":3.7,"artistCount":true,
            "recentSongs":[{"name":"a","path":"/m/a.flac","bitDepth":24},{"name":"b","duration":"long"},7],
            "recentAlbums":[{"name":"A","trackCount":"9"}],"newArtists":"none"}})"));
        const MusicLibraryOverviewResponse r = *ApiTestFixture::await(f.library->getMusicLibraryOverview());
        QCOMPARE(r.code, 200);
        QCOMPARE(r.data.songCount, 12);
        QCOMPARE(r.data.albumCount, 3);
        QCOMPARE(r.data.artistCount, 0);
        // The row the track reader rejects is left out, not the whole overview.
        QCOMPARE(r.data.recentSongs.size(), 1);
        QCOMPARE(r.data.recentSongs.first().bitDepth, 24);
        QCOMPARE(r.data.recentAlbums.first().trackCount, 9);
        QVERIFY(r.data.newArtists.isEmpty());
        // No limit is passed in, so this pins the default of 20.
        QCOMPARE(f.player.requests("/music/library_overview").first().queryValue("limit"), QStringLiteral("20"));
    }

    // The rows fail at three different stages: before a request is made, at the HTTP status, and
    // at the body, where "[]" is valid JSON but not the object the reader needs.
    void libraryOverviewFailures_data() {
        QTest::addColumn<bool>("lanAddress");
        QTest::addColumn<FakeReply>("reply");
        QTest::newRow("no LAN address") << false << FakeReply::json("{}");
        QTest::newRow("500") << true << FakeReply::withStatus(500, "{}");
        QTest::newRow("list body") << true << FakeReply::json("[]");
    }
    void libraryOverviewFailures() {
        QFETCH(bool, lanAddress);
        QFETCH(FakeReply, reply);
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("GET", "/music/library_overview", reply);
        auto offline = withoutLanAddress(f);
        // The client is built here so that the row can choose the service underneath. Both
        // services use the same fake player and differ in whether they find an address.
        LibraryApi api(lanAddress ? *f.api : *offline);
        const auto r = ApiTestFixture::await(api.getMusicLibraryOverview());
        QVERIFY(!r.ok());
        // All three causes give the caller the same message, so the text alone does not tell them
        // apart.
        QCOMPARE(r.error.message, QStringLiteral("获取音乐库概览失败"));
        // Without an address nothing may be sent, hence 0. In the other rows exactly 1 shows that
        // a 500 or an unreadable body is not followed by a second attempt.
        QCOMPARE(f.player.requestCount("/music/library_overview"), lanAddress ? 1 : 0);
    }

    void playlists() {
        ApiTestFixture f;
        QVERIFY(f.start());
        // songCount is written as 2.0 and the row is still accepted, so a whole number with a
        // decimal point does not spoil the list.
        f.player.setRoute("GET", "/music/all/playlists", FakeReply::json(R"({"code":200,"catalogRevision":7,
            "playlists":[{"playListId":4,"playListName":"夜","songCount":2.0,"coverUrls":["/c/1.jpg"]}]})"));
        const PlaylistResponse r = *ApiTestFixture::await(f.collections->getPlaylistList(true));
        QCOMPARE(r.catalogRevision, 7);
        QCOMPARE(r.playlists.size(), 1);
        QCOMPARE(r.playlists.first().playListName, QStringLiteral("夜"));
        QCOMPARE(r.playlists.first().coverUrls, QStringList{QStringLiteral("/c/1.jpg")});
        QCOMPARE(f.player.requests("/music/all/playlists").first().queryValue("includeCatalogRevision"), QStringLiteral("1"));
        ApiTestFixture::await(f.collections->getPlaylistList());
        // By default the parameter is left out altogether. Searching the raw target catches it
        // even if it were sent with an empty value.
        QVERIFY(!f.player.requests("/music/all/playlists").last().rawTarget.contains("includeCatalogRevision"));
    }

    // One row is one endpoint with one bad reply. The slot below picks the client call from the
    // path, so a new path here also needs a branch there.
    void plainListsFail_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<FakeReply>("reply");
        QTest::newRow("playlists: 500") << "/music/all/playlists" << FakeReply::withStatus(500, "{}");
        // A missing "playlists" is a failure, unlike the missing "data" of the artist page in
        // albumAndArtistPagesAreRead, which reads as an empty page.
        QTest::newRow("playlists: no list") << "/music/all/playlists" << FakeReply::json(R"({"code":200})");
        QTest::newRow("playlists: id as text")
            << "/music/all/playlists" << FakeReply::json(R"({"playlists":[{"playListId":"4","playListName":"a","songCount":1}]})");
        QTest::newRow("favourite albums: no code") << "/music/collect_lbums" << FakeReply::json(R"({"data":[]})");
        QTest::newRow("favourite albums: 404") << "/music/collect_lbums" << FakeReply::withStatus(404);
        QTest::newRow("playlist songs: bad song") << "/music/all/playlists/details"
                                                  << FakeReply::json(R"({"code":200,"message":"","data":[{"path":"/a"}]})");
        QTest::newRow("artist songs: no message") << "/music/artistsagg/artist" << FakeReply::json(R"({"code":200})");
    }
    void plainListsFail() {
        QFETCH(QString, path);
        QFETCH(FakeReply, reply);
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("GET", path, reply);
        if (path == u"/music/all/playlists") {
            QVERIFY(!ApiTestFixture::await(f.collections->getPlaylistList()).ok());
        } else if (path == u"/music/collect_lbums") {
            QVERIFY(!ApiTestFixture::await(f.collections->getCollectAlbums(0, 1)).ok());
        } else if (path == u"/music/all/playlists/details") {
            QVERIFY(!ApiTestFixture::await(f.collections->getPlaylistDetails(QStringLiteral("4"), QStringLiteral("夜"))).ok());
        } else {
            // Every path not named above lands here, which for the present rows is just the
            // artist's song list.
            QVERIFY(!ApiTestFixture::await(f.collections->getArtistMusicList(QStringLiteral("A"), 0)).ok());
        }
        // One logged request proves that the call really reached the scripted path, so the failure
        // is due to the reply and not to a wrong route. It also shows that none of these failures
        // is retried.
        QCOMPARE(f.player.requestCount(path), 1);
    }

    void favouriteAlbumsAreRead() {
        ApiTestFixture f;
        QVERIFY(f.start());
        // The album count comes as the text "11" and the name has spaces around it; neither makes
        // the row unreadable.
        f.player.setRoute("GET", "/music/collect_lbums",
                          FakeReply::json(R"({"code":200,"data":[{"albumName":" 叶惠美 ","songNum":"11"}]})"));
        const CollectAlbumsResponse r = *ApiTestFixture::await(f.collections->getCollectAlbums(0, 1));
        QCOMPARE(r.code, 200);
        QCOMPARE(r.data.size(), 1);
        // displayAlbumName() gives the name without the surrounding spaces.
        QCOMPARE(r.data.first().displayAlbumName(), QStringLiteral("叶惠美"));
    }

    // Every failure reaches the caller.
    void recentlyCollected_data() {
        // The kinds keep the causes apart: Other when no address is found, BadResponse for an HTTP
        // error, Format for a body that arrived but lacks what the record needs. The kind travels
        // as a plain int, which QtTest can compare and print as it is.
        QTest::addColumn<bool>("lanAddress");
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<int>("kind");
        const auto songs = FakeReply::json(FakeDeviceRoutes::musicListPage(2));
        QTest::newRow("read") << true << songs << int(ApiError::Kind::None);
        QTest::newRow("no LAN address") << false << songs << int(ApiError::Kind::Other);
        QTest::newRow("500") << true << FakeReply::withStatus(500) << int(ApiError::Kind::BadResponse);
        QTest::newRow("unreadable") << true << FakeReply::json(R"({"code":200})") << int(ApiError::Kind::Format);
    }
    void recentlyCollected() {
        QFETCH(bool, lanAddress);
        QFETCH(FakeReply, reply);
        QFETCH(int, kind);
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("GET", "/music/recently_collected", reply);
        auto offline = withoutLanAddress(f);
        CollectionsApi api(lanAddress ? *f.api : *offline);
        const auto r = ApiTestFixture::await(api.getRecentlyCollected({}, 0, 20, {}));
        QCOMPARE(int(r.error.kind), kind);
        // In the "read" row both songs of musicListPage(2) must come through. The failing rows
        // have no records to look at and are settled by the kind above.
        if (r.ok()) QCOMPARE(r->data.size(), lanAddress && reply.status == 200 ? 2 : 0);
        if (r.ok() && r->data.isEmpty()) QCOMPARE(*r, CollectListResponse::defaultValue());
    }

    void recentlyCollectedArtistsFailWhenUnreadable() {
        ApiTestFixture f;
        QVERIFY(f.start());
        // An empty singerPhoto is acceptable and the artist is still read. Reading a good reply
        // first shows that the failure further down comes from the body alone, as call and path
        // stay the same.
        f.player.setRoute("GET", "/music/artist/recently_collected",
                          FakeReply::json(R"({"code":200,"message":"ok","data":[{"artist":"A","singerPhoto":"","songNum":3}]})"));
        const auto read = ApiTestFixture::await(f.collections->getRecentlyCollectedArtists({}, 10));
        QVERIFY(read.ok());
        QCOMPARE(read->data.first().songNum, 3);
        f.player.setRoute("GET", "/music/artist/recently_collected", FakeReply::json(R"({"code":200})"));
        QCOMPARE(ApiTestFixture::await(f.collections->getRecentlyCollectedArtists({}, 10)).error.kind, ApiError::Kind::Format);
    }

    void recentlyPlayedPage() {
        ApiTestFixture f;
        QVERIFY(f.start());
        // This endpoint's good reply carries code 1, where the other lists in these tests carry
        // 200. The cursor is padded with spaces on purpose, and the record must hold it trimmed,
        // as "c2".
        f.player.setRoute("GET", "/music/recently_played", FakeReply::json(R"({"code":1,"contractVersion":2,"hasMore":true,
            "nextCursor":" c2 ","data":[{"recordId":9,"lastPlayTime":1700,"name":"a","path":"/m/a.flac"}]})"));
        const auto page = ApiTestFixture::await(f.collections->getRecentlyPlayedPage({}, 20, QStringLiteral("c1")));
        QVERIFY(page.ok());
        QCOMPARE(page->records.size(), 1);
        QCOMPARE(page->records.first().recordId, 9);
        QCOMPARE(page->nextCursor, QStringLiteral("c2"));
        // The cursor given by the caller goes out unchanged; the one in the reply is for the page
        // after it.
        QCOMPARE(f.player.requests("/music/recently_played").first().queryValue("cursor"), QStringLiteral("c1"));
        // A page that promises more without a cursor cannot serve.
        f.player.setRoute("GET", "/music/recently_played",
                          FakeReply::json(R"({"code":1,"contractVersion":2,"hasMore":true,"data":[]})"));
        const auto broken = ApiTestFixture::await(f.collections->getRecentlyPlayedPage());
        // The specific reason is appended to the general failure text after a colon, so the caller
        // sees both.
        QCOMPARE(broken.error.message, QStringLiteral("获取最近播放列表失败: 最近播放分页游标缺失"));
    }

    void searchPagesAreRead() {
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("GET", "/search/music/artists", FakeReply::json(FakeDeviceRoutes::artistPage(2)));
        f.player.setRoute("GET", "/search/music/albums", FakeReply::json(FakeDeviceRoutes::albumPage(1)));
        f.player.setRoute("GET", "/search/music/single", FakeReply::json(FakeDeviceRoutes::musicListPage(3)));
        const auto artists = ApiTestFixture::await(f.search->searchArtistsByKeywordPage(QStringLiteral("a"), {}, 10, 0));
        // A search result is the list itself and not a page record, so the size is read straight
        // from it.
        QCOMPARE(artists->size(), 2);
        QVERIFY(artists->first().isArtistFollowed);
        QCOMPARE(ApiTestFixture::await(f.search->searchAlbumsByKeywordPage(QStringLiteral("a"), {}, 10, 0))->first().name,
                 QStringLiteral("叶惠美 1"));
        const auto songs = ApiTestFixture::await(f.search->searchSinglesBySourcePage(QStringLiteral("a"), {}, 10, 0));
        QCOMPARE(songs->size(), 3);
        QCOMPARE(songs->at(1).artist, QStringLiteral("周杰伦"));
    }

    void unreadableSearchEntries() {
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("GET", "/search/music/albums", FakeReply::json(R"({"code":200,"data":[{"name":"no id"}]})"));
        // The first song is readable and the second has a number for its name. One bad entry fails
        // the whole search, whereas the library overview merely leaves such a row out.
        f.player.setRoute("GET", "/search/music/single", FakeReply::json(R"({"code":200,"data":[{"name":"a"},{"name":1}]})"));
        QCOMPARE(ApiTestFixture::await(f.search->searchAlbumsByKeywordPage(QStringLiteral("a"), {}, 10, 0)).error.kind,
                 ApiError::Kind::Format);
        QCOMPARE(ApiTestFixture::await(f.search->searchSinglesBySourcePage(QStringLiteral("a"), {}, 10, 0)).error.kind,
                 ApiError::Kind::Format);
        // A caller that falls back with valueOr sees an empty list, not the one readable song. The
        // next check shows that the error is still there, so "nothing found" and "unreadable" can
        // be told apart.
        QVERIFY(ApiTestFixture::await(f.search->searchSinglesBySource(QStringLiteral("a"))).valueOr({}).isEmpty());
        QCOMPARE(ApiTestFixture::await(f.search->searchSinglesBySource(QStringLiteral("a"))).error.kind, ApiError::Kind::Format);
    }
};

// A core application supplies the event loop without needing a display. The moc include has to
// follow because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestApiServiceListRecords)
#include "tst_api_service_list_records.moc"
