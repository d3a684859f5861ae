#include "apple_music_stage.h"
#include "fake_player_apple_music.h"
#include "features/apple_music/data/apple_music_details.h"
#include "features/apple_music/data/apple_music_rankings.h"
#include <QtTest>

namespace {
// The detail requests over a fake catalogue host, with the player's tokens.
struct DetailStage : AppleMusicStage {
    std::unique_ptr<AppleMusicClients> clients;
    std::unique_ptr<AppleMusicDetails> details;

    bool start(bool withUserToken = true) {
        if (!startHosts()) return false;
        clients = makeClients();
        FakeAppleMusic::installRoutes(f.player, "dev-token", withUserToken ? "user-token" : "");
        details = std::make_unique<AppleMusicDetails>(clients->client);
        return QCoro::waitFor(clients->deviceControl.login()).has_value() &&
               !clients->tokens.developerToken().isEmpty();
    }
};

QJsonArray detailSongs(int from, int count, const QString& prefix = "s") {
    QJsonArray out;
    for (int i = from; i < from + count; ++i) out.append(FakeAppleMusic::song(prefix + QString::number(i), "T" + QString::number(i)));
    return out;
}

// Pages of a list of `total` songs, cut by the request's limit and offset.
FakeReply detailPageOf(const RecordedRequest& r, int total) {
    const int offset = r.queryValue("offset").toInt();
    const int limit = r.queryValue("limit").toInt();
    return FakeReply::json(FakeAppleMusic::dataReply(detailSongs(offset, qBound(0, total - offset, limit))));
}

QStringList detailIds(const QList<AppleMusicItem>& items) {
    QStringList out;
    for (const auto& i : items) out.append(i.id);
    return out;
}
}  // namespace

class TestAppleMusicDetails : public QObject {
    Q_OBJECT
private slots:
    void albumTracksFallBackToTheLibrary_data() {
        QTest::addColumn<int>("libraryTotal");
        QTest::addColumn<int>("requests");
        QTest::addColumn<int>("tracks");
        QTest::newRow("150 in two pages") << 150 << 2 << 150;
        QTest::newRow("exactly 100 asks once more") << 100 << 2 << 100;
        QTest::newRow("30 in one page") << 30 << 1 << 30;
    }
    void albumTracksFallBackToTheLibrary() {
        QFETCH(int, libraryTotal);
        QFETCH(int, requests);
        QFETCH(int, tracks);
        DetailStage s;
        QVERIFY(s.start());
        s.platform.setRoute("GET", "/v1/catalog/cn/albums/al.1/tracks", FakeReply::json(FakeAppleMusic::dataReply({})));
        s.platform.setRouteHandler("GET", "/v1/me/library/albums/al.1/tracks",
                                   [libraryTotal](const RecordedRequest& r) { return detailPageOf(r, libraryTotal); });
        const auto r = QCoro::waitFor(s.details->getAlbumTracks(" al.1 "));
        QVERIFY(r.ok());
        QCOMPARE(r->size(), tracks);
        const auto seen = s.platform.requests("/v1/me/library/albums/al.1/tracks");
        QCOMPARE(seen.size(), requests);
        QCOMPARE(seen[0].queryValue("limit"), QString("100"));
        QVERIFY(seen[0].queryValue("offset").isEmpty());
        if (requests > 1) QCOMPARE(seen[1].queryValue("offset"), QString("100"));
        QCOMPARE(s.platform.requests("/v1/catalog/cn/albums/al.1/tracks")[0].queryValue("limit"), QString("200"));
    }

    void albumTracksWithoutAUserTokenStayInTheCatalogue() {
        DetailStage s;
        QVERIFY(s.start(false));
        s.platform.setRoute("GET", "/v1/catalog/cn/albums/al.1/tracks", FakeReply::withStatus(404, "none"));
        const auto r = QCoro::waitFor(s.details->getAlbumTracks("al.1"));
        QVERIFY(r.ok() && r->isEmpty());
        QCOMPARE(s.platform.requestCount("/v1/me/library/albums/al.1/tracks"), 0);
    }

    void aPlaylistDetailCarriesTheStorefrontItWasFoundIn() {
        DetailStage s;
        QVERIFY(s.start());
        s.platform.setRoute("GET", "/v1/catalog/kr/playlists/pl.k",
                            FakeReply::json(FakeAppleMusic::dataReply({FakeAppleMusic::playlist("pl.k", "K", "kr")})));
        const auto kr = QCoro::waitFor(s.details->getPlaylistDetail("pl.k", "kr"));
        QVERIFY(kr.ok() && kr->has_value());
        QCOMPARE(kr->value().sourceStorefront, QString("kr"));
        s.platform.setRoute("GET", "/v1/catalog/cn/playlists/p.lib", FakeReply::withStatus(404, "none"));
        s.platform.setRoute("GET", "/v1/me/library/playlists/p.lib",
                            FakeReply::json(FakeAppleMusic::dataReply({FakeAppleMusic::playlist("p.lib", "Mine")})));
        const auto lib = QCoro::waitFor(s.details->getPlaylistDetail("p.lib", "cn"));
        QVERIFY(lib.ok() && lib->has_value());
        QVERIFY(lib->value().sourceStorefront.isEmpty());
    }

    void dataIdsStayInsideTheirPathSegment() {
        DetailStage s;
        QVERIFY(s.start());
        QVERIFY(QCoro::waitFor(s.details->getPlaylistTracks("../x?y#z", "e/../vil")).ok());  // a storefront from data
        const auto seen = s.platform.requests();
        QVERIFY(!seen.isEmpty());
        QVERIFY(seen[0].rawTarget.startsWith("/v1/catalog/cn/playlists/..%2Fx%3Fy%23z/tracks"));
    }

    void aSyntheticArtistIsFoundByItsName() {
        DetailStage s;
        QVERIFY(s.start());
        s.platform.setRoute("GET", FakeAppleMusic::kSearchPath,
                            FakeReply::json(FakeAppleMusic::searchReply(
                                {FakeAppleMusic::song("s1", "One"), FakeAppleMusic::song("s2", "Two")},
                                {FakeAppleMusic::album("al.9", "Found")},
                                {FakeAppleMusic::resource("ar.7", "artists", "Alpha")})));
        s.platform.setRouteHandler("GET", "/v1/catalog/cn/artists/ar.7/view/top-songs", [](const RecordedRequest&) {
            return FakeReply::json(FakeAppleMusic::dataReply({FakeAppleMusic::song("s2", "Two"), FakeAppleMusic::song("s3", "Three")}));
        });
        const auto r = QCoro::waitFor(s.details->getArtistDetail("artist_alpha_s1", "Alpha", ""));
        QVERIFY(r.ok());
        QCOMPARE(r->artist.id, QString("ar.7"));
        QVERIFY(r->latestRelease.has_value());
        QCOMPARE(r->latestRelease->id, QString("al.9"));
        QCOMPARE(detailIds(r->topSongs), (QStringList{"s2", "s3", "s1"}));
        QCOMPARE(s.platform.requestCount(FakeAppleMusic::kSearchPath), 1);
        for (const auto& req : s.platform.requests()) QVERIFY2(!req.path.contains("artist_"), qPrintable(req.path));
        const auto playlists = s.platform.requests("/v1/catalog/cn/artists/ar.7/playlists");
        QCOMPARE(playlists.size(), 1);
        QCOMPARE(playlists[0].queryValue("limit"), QString("10"));
    }

    // Known only by its name, an artist whose search fails is a failure to show, not an artist without songs.
    void aSyntheticArtistWhoseSearchFailsFails() {
        DetailStage s;
        QVERIFY(s.start());
        s.platform.setRoute("GET", FakeAppleMusic::kSearchPath, FakeReply::drop());
        const auto r = QCoro::waitFor(s.details->getArtistDetail("artist_alpha_s1", "Alpha", ""));
        QVERIFY(!r.ok());
        QCOMPARE(r.failure().kind, OutcomeKind::Connection);
        QCOMPARE(s.platform.requestCount(FakeAppleMusic::kSearchPath), 1);
        for (const auto& req : s.platform.requests()) QVERIFY2(!req.path.contains("/artists/"), qPrintable(req.path));
    }

    void anArtistWithoutIdOrNameAsksNothing() {
        DetailStage s;
        QVERIFY(s.start());
        const auto r = QCoro::waitFor(s.details->getArtistDetail(" ", "", ""));
        QVERIFY(r.ok());
        QCOMPARE(r->artist.title, QString("未知艺人"));
        QCOMPARE(r->artist.id, QString("artist_未知艺人"));
        QVERIFY(!r->latestRelease.has_value());
        QCOMPARE(s.platform.requests().size(), 0);
    }

    void aSongsAlbumFromIncludedOrTheMinimalItem() {
        DetailStage s;
        QVERIFY(s.start());
        const QJsonObject included{{"data", QJsonArray{FakeAppleMusic::song("s1", "One")}},
                                   {"included", QJsonArray{FakeAppleMusic::album("al.1", "Inc")}}};
        s.platform.setRoute("GET", "/v1/catalog/jp/songs/s1", FakeReply::json(QJsonDocument(included).toJson()));
        const auto inc = QCoro::waitFor(s.details->getSongAlbum("s1", " JP "));
        QVERIFY(inc.ok() && inc->has_value());
        QCOMPARE(inc->value().id, QString("al.1"));
        QCOMPARE(inc->value().sourceStorefront, QString("jp"));
        const auto req = s.platform.requests("/v1/catalog/jp/songs/s1")[0];
        QCOMPARE(req.queryValue("limit[albums]"), QString("1"));

        QJsonObject song = FakeAppleMusic::song("s2", "Two");
        song.insert("relationships", QJsonObject{{"albums", QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "al.2"}}}}}}});
        s.platform.setRoute("GET", "/v1/catalog/cn/songs/s2", FakeReply::json(FakeAppleMusic::dataReply({song})));
        s.platform.setRoute("GET", "/v1/catalog/cn/albums/al.2", FakeReply::withStatus(500, "x"));
        const auto minimal = QCoro::waitFor(s.details->getSongAlbum("s2", ""));
        QVERIFY(minimal.ok() && minimal->has_value());
        QCOMPARE(minimal->value().title, QString("Album of Two"));
        QCOMPARE(minimal->value().typeLabel, QString("专辑"));
    }

    // --- regional Top 100 ---

    void equivalentsAreAskedInBatchesOf300() {
        DetailStage s;
        QVERIFY(s.start());
        QStringList ids;
        for (int i = 0; i < 650; ++i) ids.append("s" + QString::number(i));
        s.platform.setRoute("GET", "/v1/catalog/cn/songs", FakeReply::json(FakeAppleMusic::dataReply({})));
        const auto lookup = QCoro::waitFor(s.details->fetchEquivalentTrackLookup("pl.x", ids, "us", "cn"));
        QVERIFY(!lookup.complete);
        QList<int> sizes;
        for (const auto& r : s.platform.requests("/v1/catalog/cn/songs"))
            sizes.append(r.queryValue("filter[equivalents]").split(',').size());
        QCOMPARE(sizes, (QList<int>{300, 300, 50}));
    }

    void equivalentLookupCompleteness_data() {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<int>("mapped");
        const QJsonArray data{FakeAppleMusic::song("c1", "x")};
        auto meta = [](const QJsonObject& eq) { return QJsonObject{{"filters", QJsonObject{{"equivalents", eq}}}}; };
        QTest::newRow("mapped through equivalents")
            << QJsonObject{{"data", data}, {"meta", meta({{"a", QJsonArray{QJsonObject{{"id", "c1"}}}}, {"b", QJsonArray{}}})}}
            << true << 1;
        QTest::newRow("next link") << QJsonObject{{"data", data}, {"next", "/more"},
                                                  {"meta", meta({{"a", QJsonArray{QJsonObject{{"id", "c1"}}}}, {"b", QJsonArray{}}})}}
                                   << false << 1;
        QTest::newRow("names no returned song")
            << QJsonObject{{"data", data}, {"meta", meta({{"a", QJsonArray{QJsonObject{{"id", "zz"}}}}, {"b", QJsonArray{}}})}}
            << false << 0;
    }
    void equivalentLookupCompleteness() {
        QFETCH(QJsonObject, reply);
        QFETCH(bool, complete);
        QFETCH(int, mapped);
        const auto r = AppleMusicDetails::parseEquivalentTrackMetadata(reply, {"a", "b"});
        QCOMPARE(r.complete, complete);
        QCOMPARE(r.tracksById.size(), mapped);
    }

    void theMainlandChartReadInUsMapsToCnEquivalents() {
        DetailStage s;
        QVERIFY(s.start());
        const QString id = AppleMusicTop100PlaylistCatalog::all()[1].playlistId;  // storefront "cn"
        s.platform.setRoute("GET", "/v1/catalog/us/playlists/" + id + "/tracks",
                            FakeReply::json(FakeAppleMusic::dataReply(detailSongs(0, 2, "u"))));
        QJsonObject cnSong = FakeAppleMusic::song("c0", "本地标题");
        const QJsonObject reply{{"data", QJsonArray{cnSong}},
                                {"meta", QJsonObject{{"filters", QJsonObject{{"equivalents",
                                                                              QJsonObject{{"u0", QJsonArray{QJsonObject{{"id", "c0"}}}},
                                                                                          {"u1", QJsonArray{}}}}}}}}};
        s.platform.setRoute("GET", "/v1/catalog/cn/songs", FakeReply::json(QJsonDocument(reply).toJson()));
        const auto r = QCoro::waitFor(s.details->getPlaylistTracks(id, "us"));
        QVERIFY(r.ok());
        QCOMPARE(r->size(), 2);
        QCOMPARE(s.platform.requestCount("/v1/catalog/cn/songs"), 1);  // one lookup serves both
        QCOMPARE(r->at(0).title, QString("本地标题"));
        QCOMPARE(r->at(0).playableSongId, QString("c0"));
        QCOMPARE(r->at(0).id, QString("u0"));
        QVERIFY(!r->at(1).isPlayable);
        QVERIFY(r->at(1).playableSongId.isEmpty());
    }

    void aKoreanChartReadInCnTakesOnlyTheTexts() {
        DetailStage s;
        QVERIFY(s.start());
        const QString id = AppleMusicTop100PlaylistCatalog::all()[3].playlistId;
        QCOMPARE(AppleMusicTop100PlaylistCatalog::metadataStorefrontFor("  " + id.toUpper() + " "), QString("kr"));
        s.platform.setRoute("GET", "/v1/catalog/cn/playlists/" + id + "/tracks",
                            FakeReply::json(FakeAppleMusic::dataReply(detailSongs(0, 1))));
        QJsonObject krSong = FakeAppleMusic::resource("s0", "songs", "한국어", {{"albumName", " "}});
        s.platform.setRoute("GET", "/v1/catalog/kr/songs", FakeReply::json(FakeAppleMusic::dataReply({krSong})));
        const auto r = QCoro::waitFor(s.details->getPlaylistTracks(id, "cn"));
        QVERIFY(r.ok());
        QCOMPARE(r->at(0).title, QString("한국어"));
        QCOMPARE(r->at(0).albumName, QString("Album of T0"));
        QVERIFY(r->at(0).isPlayable);
        QCOMPARE(s.platform.requestCount("/v1/catalog/cn/songs"), 0);
        QCOMPARE(s.platform.requestCount("/v1/catalog/kr/songs"), 1);
    }

    void otherPlaylistsPassUnchanged() {
        DetailStage s;
        QVERIFY(s.start());
        s.platform.setRoute("GET", "/v1/catalog/cn/playlists/pl.other/tracks",
                            FakeReply::json(FakeAppleMusic::dataReply(detailSongs(0, 3))));
        const auto r = QCoro::waitFor(s.details->getPlaylistTracks("pl.other", "cn"));
        QVERIFY(r.ok());
        QCOMPARE(r->size(), 3);
        QCOMPARE(s.platform.requests().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestAppleMusicDetails)
#include "tst_apple_music_details.moc"
