#include "app_localizations.h"
#include "features/netease_music/data/netease_album_detail.h"
#include "features/netease_music/data/netease_device_control.h"
#include "features/netease_music/data/netease_open_api_search.h"
#include "netease_catalogue_stage.h"
#include <QtTest>

namespace {
const QString kAlbumPath = u"/openapi/music/basic/album/detail/get/v2"_qs;
const QString kAlbumSongsPath = u"/openapi/music/basic/album/song/list/get/v2"_qs;
const QString kAlbumSearchPath = u"/openapi/music/basic/search/album/get/v2"_qs;

struct AlbumStage : NetEaseCatalogueStage {
    std::unique_ptr<NetEaseOpenApiSearch> search;
    std::unique_ptr<NetEaseAlbumDetailData> albums;
    QJsonArray albumSongs;
    bool begin() {
        if (!start()) return false;
        search = std::make_unique<NetEaseOpenApiSearch>(*client, *player);
        albums = std::make_unique<NetEaseAlbumDetailData>(*client, *search);
        openApi.serveData(kAlbumPath, [](const QJsonObject& biz) {
            return QJsonObject{{u"id"_qs, biz.value(u"albumId")}, {u"name"_qs, u"City Nights"_qs},
                               {u"artistName"_qs, u"A"_qs},
                               {u"artists"_qs, QJsonArray{QJsonObject{{u"name"_qs, u"B"_qs}}, QJsonObject{{u"name"_qs, u"A"_qs}}}},
                               {u"picUrl"_qs, u"https://p1.music.126.net/own.jpg"_qs},
                               {u"publishTime"_qs, 1710000000000.0}};
        }, "POST");
        openApi.serveData(kAlbumSongsPath, [this](const QJsonObject& biz) {
            QJsonArray page;
            for (int i = biz.value(u"offset").toInt(); i < albumSongs.size(); ++i) page.append(albumSongs.at(i));
            return QJsonObject{{u"records"_qs, page}};
        }, "POST");
        return true;
    }
    NetEasePlaylistDetail load(const QString& id, const QString& name, const QString& cover = {}, int offset = 0) {
        const auto d = QCoro::waitFor(albums->getAlbumDetail(id, name, u"A"_qs, cover, offset));
        if (!d) qWarning() << "album detail failed, kind" << int(d.kind());
        return d ? *d : NetEasePlaylistDetail();
    }
};

QStringList albumSongNames(const NetEasePlaylistDetail& d) {
    QStringList out;
    for (const auto& s : d.songs) out << s.name;
    return out;
}
}  // namespace

// An album's page: header and songs by signed POSTs, the id searched for when
// a card has none, and stand-in songs on the first page only.
class TestNetEaseAlbumDetail : public QObject {
    Q_OBJECT
private slots:
    void aKnownAlbumIsReadByTwoSignedPosts() {
        AlbumStage s;
        QVERIFY(s.begin());
        s.albumSongs = FakeNetEaseCatalogue::songs(u"al"_qs, 3);
        const NetEasePlaylistDetail d = s.load(u" al-1 "_qs, u"City Nights"_qs, u"https://img.example/given.jpg"_qs, -5);
        QCOMPARE(d.id, u"al-1"_qs);
        QCOMPARE(d.name, u"City Nights"_qs);
        QCOMPARE(d.creator, u"A/B"_qs);
        QCOMPARE(d.coverUrl, u"https://img.example/given.jpg"_qs);
        QCOMPARE(d.dateText, QDateTime::fromMSecsSinceEpoch(1710000000000).toLocalTime().toString(u"yyyy.MM.dd"_qs));
        QCOMPARE(albumSongNames(d), (QStringList{u"Song al1"_qs, u"Song al2"_qs, u"Song al3"_qs}));
        QCOMPARE(d.pageRecordCount, 0);
        QVERIFY(!d.hasMore && !d.total);
        QCOMPARE(s.openApi.bizContents(kAlbumPath),
                 (QList<QJsonObject>{{{u"albumId"_qs, u"al-1"_qs}, {u"descFlag"_qs, false}}}));
        QCOMPARE(s.openApi.bizContents(kAlbumSongsPath),
                 (QList<QJsonObject>{{{u"albumId"_qs, u"al-1"_qs}, {u"qualityFlag"_qs, true}, {u"limit"_qs, 80},
                                      {u"offset"_qs, 0}}}));
        QCOMPARE(s.openApi.requests(kAlbumPath).first().method, QByteArray("POST"));
        QStringList signedMethods;
        for (const QJsonObject& r : s.netease.signRequests())
            if (r.value(u"path").toString() == kAlbumPath) signedMethods << r.value(u"method").toString();
        QCOMPARE(signedMethods, QStringList{u"POST"_qs});
        QCOMPARE(s.openApi.badSignatures(), 0);
        // The style list is asked on every call, also with a known id.
        QCOMPARE(s.openApi.requestCount(u"/openapi/music/basic/recommend/style/songlist/get"_qs), 1);
    }

    void aPageWithoutSongsTakesStandInsOnTheFirstPageOnly_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QStringList>("songs");
        QTest::addColumn<bool>("placeholders");
        QTest::newRow("the style list holds it") << u"album song style2"_qs << 0 << QStringList{u"Song style2"_qs} << false;
        QTest::newRow("built-in rows") << u"Unknown Record"_qs << 0
                                       << QStringList{u"Summer Rain"_qs, u"Harbour Lights"_qs, u"Paper Boats"_qs,
                                                      u"Slow Tide"_qs}
                                       << true;
        QTest::newRow("a later page") << u"Unknown Record"_qs << 80 << QStringList() << false;
        QTest::newRow("a later page of the style list") << u"album song style2"_qs << 80 << QStringList() << false;
    }
    void aPageWithoutSongsTakesStandInsOnTheFirstPageOnly() {
        QFETCH(QString, name);
        QFETCH(int, offset);
        QFETCH(QStringList, songs);
        QFETCH(bool, placeholders);
        AlbumStage s;
        QVERIFY(s.begin());
        const NetEasePlaylistDetail d = s.load(u"al-9"_qs, name, {}, offset);
        QCOMPARE(d.id, u"al-9"_qs);
        QCOMPARE(albumSongNames(d), songs);
        for (const auto& row : d.songs) QCOMPARE(row.isPlaceholder, placeholders);
    }

    void aTapOnAPlaceholderSendsNothingAndARealSongPlays() {
        AlbumStage s;
        QVERIFY(s.begin());
        NetEaseDeviceControl control(*s.player, s.fixture.clock);
        const NetEasePlaylistDetail stand = s.load(u"al-9"_qs, u"Unknown Record"_qs);
        QVERIFY(!QCoro::waitFor(NetEaseAlbumDetailData::playSong(control, stand, 0)).ok());
        QCOMPARE(s.fixture.player.requestCount(u"/netease/music/single"_qs), 0);

        s.albumSongs = FakeNetEaseCatalogue::songs(u"al"_qs, 2);
        const NetEasePlaylistDetail real = s.load(u"al-1"_qs, u"City Nights"_qs);
        QVERIFY(QCoro::waitFor(NetEaseAlbumDetailData::playSong(control, real, 1)).ok());
        QCOMPARE(s.netease.plays().size(), 1);
        QCOMPARE(s.netease.plays().first().value(u"card"_qs).toObject().value(u"id"_qs).toString(), u"al2"_qs);
    }

    void aMissingIdIsSearchedByName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("album");
        QTest::newRow("marks and case differ") << u"city · NIGHTS!"_qs << u"x2"_qs;
        QTest::newRow("no title matches: the first card") << u"Elsewhere"_qs << u"x1"_qs;
    }
    void aMissingIdIsSearchedByName() {
        QFETCH(QString, name);
        QFETCH(QString, album);
        AlbumStage s;
        QVERIFY(s.begin());
        s.openApi.serveData(kAlbumSearchPath, [](const QJsonObject&) {
            return QJsonObject{{u"records"_qs, QJsonArray{QJsonObject{{u"id"_qs, u"x1"_qs}, {u"name"_qs, u"Other"_qs}},
                                                         QJsonObject{{u"id"_qs, u"x2"_qs}, {u"name"_qs, u"City Nights"_qs}}}}};
        });
        s.load({}, name);
        QCOMPARE(s.openApi.bizContents(kAlbumSearchPath).first().value(u"keyword"_qs).toString(), name);
        QCOMPARE(s.openApi.bizContents(kAlbumPath).first().value(u"albumId"_qs).toString(), album);
    }

    void noIdAndNoNameAsksNothingAndAnswersTheBuiltInDetail() {
        AlbumStage s;
        QVERIFY(s.begin());
        const NetEasePlaylistDetail d = s.load({}, u"  "_qs);
        QCOMPARE(d.id, NetEaseAlbumDetailData::kFallbackId);
        QCOMPARE(d.name, S().neteaseAlbumLabel());
        QCOMPARE(d.songs.size(), 4);
        QVERIFY(s.openApi.requests().isEmpty());
    }

    void aFailingAlbumRequestIsTheError() {
        AlbumStage s;
        QVERIFY(s.begin());
        s.openApi.queueReply("POST", kAlbumPath, FakeReply::json(R"({"code":500,"message":"album down"})"));
        const auto d = QCoro::waitFor(s.albums->getAlbumDetail(u"al-1"_qs, u"City Nights"_qs, {}, {}, 0));
        QVERIFY(!d);
        // An envelope that says the platform failed is a server error; its text stays in the log.
        QCOMPARE(d.kind(), OutcomeKind::ServerError);
        QCOMPARE(d.message(), QString());
        QCOMPARE(s.openApi.requestCount(kAlbumSongsPath), 0);
    }
};

QTEST_GUILESS_MAIN(TestNetEaseAlbumDetail)
#include "tst_netease_album_detail.moc"
