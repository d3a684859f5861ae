#include "app_localizations.h"
#include "features/netease_music/data/netease_artist_detail.h"
#include "features/netease_music/data/netease_open_api_search.h"
#include "netease_catalogue_stage.h"
#include <QtTest>

namespace {
const QString kSongsById = u"/openapi/music/basic/artists/song/list/get"_qs;
const QString kSongsByName = u"/openapi/music/basic/search/song/by/artist/song/get/v2"_qs;
const QString kSongsByNameOld = u"/openapi/music/basic/search/song/byartist/get/v2"_qs;
const QString kAlbumsByArtist = u"/openapi/music/basic/search/song/by/album/artist/get/v2"_qs;
const QString kAlbumSearch = u"/openapi/music/basic/search/album/get/v2"_qs;

struct ArtistStage : NetEaseCatalogueStage {
    std::unique_ptr<NetEaseOpenApiSearch> search;
    std::unique_ptr<NetEaseArtistDetailData> artists;
    bool begin() {
        if (!start()) return false;
        search = std::make_unique<NetEaseOpenApiSearch>(*client, *player);
        artists = std::make_unique<NetEaseArtistDetailData>(*client, *search);
        return true;
    }
    NetEaseArtistDetail load(const QString& id, const QString& name, const QString& avatar = {}) {
        const auto d = QCoro::waitFor(artists->getArtistDetail(id, name, avatar));
        if (!d) qWarning() << "artist detail failed, kind" << int(d.kind());
        return d ? *d : NetEaseArtistDetail();
    }
};

// The first key of each request's business content, and its value.
QStringList artistFirstKeys(const QList<QJsonObject>& bizs) {
    QStringList out;
    for (const QJsonObject& b : bizs)
        for (const QString key : {u"artistId"_qs, u"id"_qs, u"artistName"_qs, u"artist"_qs, u"keyword"_qs, u"name"_qs})
            if (b.contains(key)) {
                out << key + u'=' + b.value(key).toString();
                break;
            }
    return out;
}
}  // namespace

// An artist's page: songs and albums by id first, then by name variants, the
// first form that answers ends each walk; the token, or a songs route that
// does not answer at all, fails the detail.
class TestNetEaseArtistDetail : public QObject {
    Q_OBJECT
private slots:
    void aKnownArtistTakesItsSongListAndTheFirstAlbumForm() {
        ArtistStage s;
        QVERIFY(s.begin());
        s.openApi.serveData(kSongsById, [](const QJsonObject&) {
            return QJsonObject{{u"records"_qs, FakeNetEaseCatalogue::songs(u"ar"_qs, 2)}};
        });
        s.openApi.serveData(kAlbumsByArtist, [](const QJsonObject&) {
            return QJsonObject{{u"records"_qs, QJsonArray{QJsonObject{{u"id"_qs, u"a1"_qs}, {u"name"_qs, u"First"_qs},
                                                                     {u"picUrl"_qs, u"https://p1.music.126.net/a1.jpg"_qs}},
                                                         QJsonObject{{u"id"_qs, u"a1"_qs}, {u"name"_qs, u"First"_qs}}}}};
        });
        const NetEaseArtistDetail d = s.load(u" 42 "_qs, u"Lin Ran"_qs);
        QCOMPARE(d.id, u"42"_qs);
        QCOMPARE(d.songs.size(), 2);
        QVERIFY(d.albums.ok());
        QCOMPARE(d.albums->size(), 1);
        QCOMPARE(d.albums->first().value(u"subtitle"_qs).toString(), u"Lin Ran"_qs);
        QCOMPARE(d.avatarUrl, u"https://p1.music.126.net/a1.jpg"_qs);
        QCOMPARE(d.description, u"Lin Ran · "_qs + S().songsCountShort(2) + u" · "_qs + S().neteaseAlbumLabel() + u"1"_qs);
        QCOMPARE(s.openApi.requestCount(kSongsById), 1);
        QCOMPARE(s.openApi.requestCount(kSongsByName), 0);
        QCOMPARE(s.openApi.bizContents(kSongsById).first(),
                 (QJsonObject{{u"artistId"_qs, u"42"_qs}, {u"type"_qs, 1}, {u"limit"_qs, 30}, {u"offset"_qs, 0},
                              {u"qualityFlag"_qs, true}}));
        QCOMPARE(s.openApi.bizContents(kAlbumsByArtist),
                 (QList<QJsonObject>{{{u"artistId"_qs, u"42"_qs}, {u"limit"_qs, 30}, {u"offset"_qs, 0}}}));

        // A further page never asks below offset 0.
        QVERIFY(QCoro::waitFor(s.artists->getArtistSongs(u"42"_qs, u"Lin Ran"_qs, -3)).ok());
        QCOMPARE(s.openApi.bizContents(kSongsById).last().value(u"offset"_qs).toInt(), 0);
    }

    void anUnknownCombinedNameWalksEveryFormThenSearchesAlbums() {
        ArtistStage s;
        QVERIFY(s.begin());
        const NetEaseArtistDetail d = s.load({}, u"A/B"_qs, u"https://img.example/given.jpg"_qs);
        QCOMPARE(s.openApi.bizContents(u"/openapi/music/basic/search/artists/get/v2"_qs).first().value(u"keyword"_qs),
                 u"A/B"_qs);
        const QStringList forms{u"artistName=A/B"_qs, u"artist=A/B"_qs, u"keyword=A/B"_qs, u"name=A/B"_qs,
                                u"artistName=A"_qs,   u"artist=A"_qs,   u"keyword=A"_qs,   u"name=A"_qs};
        QCOMPARE(artistFirstKeys(s.openApi.bizContents(kSongsByName)), forms);
        QCOMPARE(artistFirstKeys(s.openApi.bizContents(kSongsByNameOld)), forms);
        QCOMPARE(s.openApi.requestCount(kSongsById), 0);
        QCOMPARE(artistFirstKeys(s.openApi.bizContents(kAlbumsByArtist)), forms);
        QCOMPARE(s.openApi.requestCount(kAlbumSearch), 1);
        QVERIFY(d.id.isEmpty());
        QVERIFY(d.songs.isEmpty() && d.albums->isEmpty());
        QCOMPARE(d.avatarUrl, u"https://img.example/given.jpg"_qs);
        QCOMPARE(d.description, u"A/B · "_qs + S().songsCountShort(0) + u" · "_qs + S().neteaseAlbumLabel() + u"0"_qs);
    }

    // The albums carry their own fate: a route that never answers is a failure
    // (unless the search finds albums), an answer without albums is "none".
    void theAlbumsFailOnlyWhenNoAlbumRequestWasAnswered_data() {
        QTest::addColumn<int>("routeStatus");
        QTest::addColumn<bool>("searchFinds");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<int>("albums");
        QTest::newRow("route down, search empty") << 503 << false << true << 0;
        QTest::newRow("route down, search finds") << 503 << true << false << 1;
        QTest::newRow("route empty, search empty") << 200 << false << false << 0;
    }
    void theAlbumsFailOnlyWhenNoAlbumRequestWasAnswered() {
        QFETCH(int, routeStatus);
        QFETCH(bool, searchFinds);
        QFETCH(bool, failed);
        QFETCH(int, albums);
        ArtistStage s;
        QVERIFY(s.begin());
        s.openApi.serveData(kSongsById, [](const QJsonObject&) {
            return QJsonObject{{u"records"_qs, FakeNetEaseCatalogue::songs(u"ar"_qs, 2)}};
        });
        if (routeStatus == 200)
            s.openApi.serveData(kAlbumsByArtist, [](const QJsonObject&) { return QJsonObject{{u"records"_qs, QJsonArray()}}; });
        else
            s.openApi.setRouteHandler("GET", kAlbumsByArtist, [routeStatus](const RecordedRequest&) {
                return FakeReply::withStatus(routeStatus);
            });
        const QJsonArray found = searchFinds ? QJsonArray{QJsonObject{{u"id"_qs, u"s1"_qs}, {u"name"_qs, u"Found"_qs}}}
                                             : QJsonArray();
        s.openApi.serveData(kAlbumSearch, [found](const QJsonObject&) { return QJsonObject{{u"records"_qs, found}}; });

        const auto d = QCoro::waitFor(s.artists->getArtistDetail(u"42"_qs, u"Lin Ran"_qs, {}));
        QVERIFY(d.ok());
        QCOMPARE(d->songs.size(), 2);
        QCOMPARE(!d->albums.ok(), failed);
        if (!failed) QCOMPARE(d->albums->size(), albums);
        QVERIFY(s.openApi.requestCount(kAlbumsByArtist) >= 1);
        QCOMPARE(s.openApi.requestCount(kAlbumSearch), 1);

        // Asked again once the route answers: the albums alone, no songs.
        s.openApi.serveData(kAlbumsByArtist, [](const QJsonObject&) {
            return QJsonObject{{u"records"_qs, QJsonArray{QJsonObject{{u"id"_qs, u"a1"_qs}, {u"name"_qs, u"First"_qs}}}}};
        });
        const int songRequests = s.openApi.requestCount(kSongsById);
        const auto again = QCoro::waitFor(s.artists->getArtistAlbums(u"42"_qs, u"Lin Ran"_qs));
        QVERIFY(again.ok());
        QCOMPARE(again->size(), 1);
        QCOMPARE(again->first().value(u"id"_qs).toString(), u"a1"_qs);
        QCOMPARE(s.openApi.requestCount(kSongsById), songRequests);
    }

    void anEmptyNameAsksWithTheArtistLabel() {
        ArtistStage s;
        QVERIFY(s.begin());
        const NetEaseArtistDetail d = s.load({}, u"  "_qs);
        QCOMPARE(d.name, S().neteaseArtistLabel());
        QCOMPARE(s.openApi.bizContents(kSongsByName).first().value(u"artistName"_qs).toString(), S().neteaseArtistLabel());
    }

    void withoutATokenTheDetailFailsAndSendsNothing() {
        ArtistStage s;
        QVERIFY(s.begin());
        // The login token expired and the anonymous login is refused.
        s.openApi.overrideBody = R"({"code":401,"message":"ACCESS TOKEN EXPIRED"})";
        QVERIFY(!QCoro::waitFor(s.client->get(u"/openapi/music/basic/recommend/daily/mix"_qs, OrderedJson())).ok());
        const auto d = QCoro::waitFor(s.artists->getArtistDetail(u"42"_qs, u"Lin"_qs, {}));
        QVERIFY(!d);
        QCOMPARE(s.openApi.requestCount(kSongsById), 0);
        QCOMPARE(s.openApi.requestCount(kSongsByName), 0);
    }

    // The songs route is down and every name form is refused: the detail fails (the page offers
    // Retry), never an artist without songs; a form merely refused is no failure of its own.
    void aSongsRouteThatDoesNotAnswerFailsTheDetail() {
        ArtistStage s;
        QVERIFY(s.begin());
        s.openApi.setRoute("GET", kSongsById, FakeReply::withStatus(503, "busy"));
        const auto down = QCoro::waitFor(s.artists->getArtistDetail(u"42"_qs, u"Lin"_qs, {}));
        QVERIFY(!down);
        QCOMPARE(down.kind(), OutcomeKind::ServerError);
        QVERIFY(s.openApi.requestCount(kSongsByName) > 0);
        // Answered again: an artist the platform lists no songs for is an empty artist.
        s.openApi.serveData(kSongsById, [](const QJsonObject&) { return QJsonObject{{u"records"_qs, QJsonArray()}}; });
        const auto empty = QCoro::waitFor(s.artists->getArtistDetail(u"42"_qs, u"Lin"_qs, {}));
        QVERIFY(empty.ok());
        QVERIFY(empty->songs.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestNetEaseArtistDetail)
#include "tst_netease_artist_detail.moc"
