#include "features/netease_music/data/netease_home_songs.h"
#include "netease_catalogue_stage.h"
#include <QtTest>

namespace {
const QString kRoamPath = u"/openapi/music/basic/private/fm/roaming/song/list"_qs;
const QString kRecommendPath = u"/openapi/music/basic/recommend/songlist/get/v2"_qs;
const QString kStarPath = u"/openapi/music/basic/playlist/star/get/v2"_qs;
}  // namespace

// Today's recommendation, private roaming with its history, heart mode and its fallbacks.
class TestNetEaseHomeSongs : public QObject {
    Q_OBJECT
private slots:
    void roamingNamesTheLastBatchAfterItsFirstSong() {
        NetEaseCatalogueStage s;
        QVERIFY(s.start());
        NetEaseHomeSongs songs(*s.client);
        QCOMPARE(NetEaseCatalogueStage::field(*QCoro::waitFor(songs.privateRoamSongs()), u"id"_qs), (QStringList{u"fm1"_qs, u"fm2"_qs, u"fm3"_qs}));
        s.catalogue.roamSongs = FakeNetEaseCatalogue::songs(u"x"_qs, 1);
        QVERIFY(QCoro::waitFor(songs.privateRoamSongs()).ok());
        QVERIFY(QCoro::waitFor(songs.privateRoamSongs()).ok());
        const QList<RecordedRequest> sent = s.openApi.requests(kRoamPath);
        QCOMPARE(sent.size(), 3);
        const QJsonObject first = NetEaseCatalogueStage::queryBiz(sent[0]);
        QVERIFY(!first.contains(u"unplaySongIds"));
        QCOMPARE(first.value(u"type").toString(), u"mode"_qs);
        QCOMPARE(first.value(u"limit").toInt(), 3);
        QCOMPARE(NetEaseCatalogueStage::queryBiz(sent[1]).value(u"unplaySongIds").toString(), uR"(["fm2","fm3"])"_qs);
        // A batch of one song empties the history.
        QVERIFY(!NetEaseCatalogueStage::queryBiz(sent[2]).contains(u"unplaySongIds"));
    }

    void heartModeFallsBack_data() {
        QTest::addColumn<bool>("likeBlock");
        QTest::addColumn<QString>("starId");
        QTest::addColumn<bool>("intelligenceEmpty");
        QTest::addColumn<QString>("firstSong");
        QTest::addColumn<int>("starRequests");
        QTest::newRow("the like block's playlist") << true << u"star-1"_qs << false << u"heart1"_qs << 0;
        QTest::newRow("no block: the liked playlist") << false << u"star-1"_qs << false << u"heart1"_qs << 1;
        QTest::newRow("no playlist at all: the recommendation") << false << QString() << false << u"rec1"_qs << 1;
        QTest::newRow("nothing playable: the recommendation") << true << u"star-1"_qs << true << u"rec1"_qs << 0;
    }
    void heartModeFallsBack() {
        QFETCH(bool, likeBlock);
        QFETCH(QString, starId);
        QFETCH(bool, intelligenceEmpty);
        QFETCH(QString, firstSong);
        QFETCH(int, starRequests);
        NetEaseCatalogueStage s;
        QVERIFY(s.start());
        if (!likeBlock) s.catalogue.dailyBlocks = {};
        s.openApi.starPlaylistId = starId;
        if (intelligenceEmpty) s.catalogue.heartSongs = {QJsonObject{{u"name"_qs, u"no id"_qs}}};
        NetEaseHomeSongs songs(*s.client);
        const auto result = QCoro::waitFor(songs.quickHeartModeSongs());
        QVERIFY2(result.ok(), qPrintable(result.ok() ? QString() : QString::number(int(result.kind()))));
        QCOMPARE(result->first().value(u"id").toString(), firstSong);
        QCOMPARE(result->size(), firstSong.startsWith(u"rec") ? 30 : 14);
        QCOMPARE(s.openApi.requestCount(kStarPath), starRequests);
        if (s.openApi.requestCount(kRecommendPath) > 0)
            QCOMPARE(NetEaseCatalogueStage::queryBiz(s.openApi.requests(kRecommendPath).first()).value(u"limit").toInt(), 30);
    }

    void dailyRecommendationKeepsThirty() {
        NetEaseCatalogueStage s;
        QVERIFY(s.start());
        NetEaseHomeSongs songs(*s.client);
        const auto result = QCoro::waitFor(songs.dailyRecommendSongs());
        QVERIFY(result.ok());
        QCOMPARE(result->size(), 30);  // the fake sends 35
        QCOMPARE(NetEaseHomeSongs::recommendSongsBizContent(30), QByteArray(R"({"limit":30,"qualityFlag":true})"));
    }

    void aFailureReachesTheCaller() {
        NetEaseCatalogueStage s;
        QVERIFY(s.start());
        s.failOnce(kRoamPath);
        NetEaseHomeSongs songs(*s.client);
        const auto result = QCoro::waitFor(songs.privateRoamSongs());
        QVERIFY(!result.ok());
        QCOMPARE(result.kind(), OutcomeKind::ServerError);
    }
};

QTEST_GUILESS_MAIN(TestNetEaseHomeSongs)
#include "tst_netease_home_songs.moc"
