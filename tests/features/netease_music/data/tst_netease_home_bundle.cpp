#include "features/netease_music/data/netease_home_bundle.h"
#include "features/netease_music/data/netease_home_charts.h"
#include "features/netease_music/data/netease_home_placeholders.h"
#include "netease_catalogue_stage.h"
#include <QtTest>

namespace {
const QString kBasic = u"/openapi/music/basic"_qs;

bool allPlaceholders(const QList<QJsonObject>& cards) {
    return !cards.isEmpty() && std::all_of(cards.begin(), cards.end(), &NetEaseHomePlaceholders::isPlaceholder);
}

// The seven getters, started together; their answers in order.
QList<NetEaseMusicHomeBundle::Cards> bundleAll(NetEaseMusicHomeBundle& b) {
    QCoro::Task<NetEaseMusicHomeBundle::Cards> tasks[7] = {b.getQuickCards(), b.getRecommendPlaylists(),
                                                           b.getHeartSongs(), b.getArtists(),
                                                           b.getToplists(),   b.getAlbumCards(),
                                                           b.getRadarCards()};
    QList<NetEaseMusicHomeBundle::Cards> out;
    for (auto& t : tasks) out << QCoro::waitFor(std::move(t));
    return out;
}
}  // namespace

// The home page read in one pass and served by seven getters; a section that
// fails or is empty shows its placeholders.
class TestNetEaseHomeBundle : public QObject {
    Q_OBJECT
private slots:
    void sevenGettersShareOnePass() {
        NetEaseCatalogueStage s;
        QVERIFY(s.start());
        NetEaseMusicHomeBundle bundle(*s.client, s.fixture.clock);
        const auto sections = bundleAll(bundle);
        for (const auto& section : sections) {
            QVERIFY2(section.ok(), qPrintable(section.ok() ? QString() : QString::number(int(section.kind()))));
            QVERIFY(!section->isEmpty());
            QVERIFY(!std::any_of(section->begin(), section->end(), &NetEaseHomePlaceholders::isPlaceholder));
        }
        for (const QString& path : FakeNetEaseCatalogue::homePaths())
            QCOMPARE(s.openApi.requestCount(path), 1);
        QVERIFY(!bundle.hasHomeSectionFailure());
        QCOMPARE(NetEaseCatalogueStage::field(*sections[0], u"id"_qs), (QStringList{u"daily-1"_qs, u"heart-pl"_qs, u"fm_fm-seed"_qs}));
        // The daily card takes the day's image, the roaming card the first roaming song's cover.
        QCOMPARE(sections[0]->at(0).value(u"coverUrl").toString(), u"https://p1.music.126.net/daily.jpg"_qs);
        QCOMPARE(sections[0]->at(2).value(u"coverUrl").toString(), u"https://p1.music.126.net/fm1.jpg"_qs);
        QCOMPARE(sections[1]->size(), 12);
        QCOMPARE(sections[2]->size(), 12);
        QCOMPARE(sections[2]->first().value(u"id").toString(), u"heart1"_qs);
        // The heart songs start from the like block's playlist and seed song.
        const QJsonObject heart = NetEaseCatalogueStage::queryBiz(
            s.openApi.requests(kBasic + u"/song/play/intelligence/get"_qs).first());
        QCOMPARE(heart.value(u"playlistId").toString(), u"heart-pl"_qs);
        QCOMPARE(heart.value(u"songId").toString(), u"seed-1"_qs);
        QCOMPARE(s.openApi.badSignatures(), 0);

        // A second round of getters is served from the same pass.
        s.openApi.clearLog();
        QVERIFY(QCoro::waitFor(bundle.getRadarCards()).ok());
        QCOMPARE(s.openApi.requests().size(), 0);
        bundle.clearHomeCache();
        QVERIFY(QCoro::waitFor(bundle.getRadarCards()).ok());
        QCOMPARE(s.openApi.requestCount(kBasic + u"/recommend/daily/mix"_qs), 1);
    }

    void aFailedOrEmptySectionShowsPlaceholders_data() {
        QTest::addColumn<QString>("failPath");
        QTest::addColumn<QString>("emptyWhat");
        QTest::addColumn<int>("section");
        QTest::addColumn<bool>("flagged");
        QTest::newRow("recommend playlists fail") << u"/recommend/playlist/get"_qs << QString() << 1 << true;
        QTest::newRow("charts fail") << u"/toplist/get/v2"_qs << QString() << 4 << true;
        QTest::newRow("albums fail") << u"/recommend/style/songlist/get"_qs << QString() << 5 << true;
        QTest::newRow("radar fails") << u"/playlist/radar/get"_qs << QString() << 6 << true;
        QTest::newRow("daily mix fails: quick cards") << u"/recommend/daily/mix"_qs << QString() << 0 << true;
        QTest::newRow("radar empty: not a failure") << QString() << u"radar"_qs << 6 << false;
        QTest::newRow("zone and fallbacks empty") << QString() << u"artists"_qs << 3 << false;
    }
    void aFailedOrEmptySectionShowsPlaceholders() {
        QFETCH(QString, failPath);
        QFETCH(QString, emptyWhat);
        QFETCH(int, section);
        QFETCH(bool, flagged);
        NetEaseCatalogueStage s;
        QVERIFY(s.start());
        if (!failPath.isEmpty()) s.failOnce(kBasic + failPath);
        if (emptyWhat == u"radar") s.catalogue.radar = {};
        if (emptyWhat == u"artists") {
            s.catalogue.zoneArtists = {};
            s.catalogue.styleSongs = {};
            s.catalogue.radar = {};
            s.catalogue.dailyBlocks = {};
        }
        NetEaseMusicHomeBundle bundle(*s.client, s.fixture.clock);
        const auto sections = bundleAll(bundle);
        for (int i = 0; i < sections.size(); ++i) {
            QVERIFY(sections[i].ok());
            if (i == section) QVERIFY2(allPlaceholders(*sections[i]), qPrintable(QString::number(i)));
            else if (emptyWhat.isEmpty()) QVERIFY2(!allPlaceholders(*sections[i]), qPrintable(QString::number(i)));
        }
        QCOMPARE(bundle.hasHomeSectionFailure(), flagged);
    }

    void noTokenFailsEveryGetterUntilTheCacheIsCleared() {
        NetEaseCatalogueStage s;
        QVERIFY(s.start());
        // Signed out, and the anonymous login refused.
        NetEaseOpenApiClient client(*s.fixture.api, s.settings, s.fixture.clock);
        client.useLoopbackTls(FakeTlsPlatform::clientConfiguration());
        s.failOnce(NetEaseOpenApiClient::kAnonymousLoginPath);
        NetEaseMusicHomeBundle bundle(client, s.fixture.clock);
        for (const auto& section : bundleAll(bundle)) QVERIFY(!section.ok());
        QVERIFY(!QCoro::waitFor(bundle.getArtists()).ok());
        QCOMPARE(s.openApi.requestCount(NetEaseOpenApiClient::kAnonymousLoginPath), 1);
        QCOMPARE(s.openApi.requestCount(kBasic + u"/recommend/daily/mix"_qs), 0);
        bundle.clearHomeCache();
        QVERIFY(QCoro::waitFor(bundle.getArtists()).ok());
        QCOMPARE(s.openApi.requestCount(kBasic + u"/recommend/daily/mix"_qs), 1);
    }

    void quickCardsFromBlocks_data() {
        QTest::addColumn<QJsonArray>("blocks");
        QTest::addColumn<QStringList>("ids");
        const QJsonObject other1{{u"resourceType"_qs, u"artist_fm"_qs}, {u"resourceId"_qs, u"o1"_qs}};
        const QJsonObject other2{{u"resourceType"_qs, u"radar"_qs}, {u"resourceId"_qs, u"o2"_qs}};
        QTest::newRow("no quick kinds: two others and the daily placeholder")
            << QJsonArray{other1, other2} << QStringList{u"o1"_qs, u"o2"_qs, u"quick_daily"_qs};
        QTest::newRow("like block by its playlist, fm by its song, bare by its kind")
            << QJsonArray{QJsonObject{{u"resourceType"_qs, u"fm"_qs}, {u"extData"_qs, QJsonObject{{u"songId"_qs, u"9"_qs}}}},
                          QJsonObject{{u"resourceType"_qs, u"user_like"_qs}, {u"resourceId"_qs, u"r"_qs},
                                      {u"extData"_qs, QJsonObject{{u"playlist"_qs, u"77"_qs}}}},
                          QJsonObject{{u"resourceType"_qs, u"daily_song_rec"_qs}}}
            << QStringList{u"daily_song_rec"_qs, u"77"_qs, u"fm_9"_qs};
        QTest::newRow("no blocks: the three placeholders")
            << QJsonArray{} << QStringList{u"quick_daily"_qs, u"quick_heart"_qs, u"quick_roam"_qs};
    }
    void quickCardsFromBlocks() {
        QFETCH(QJsonArray, blocks);
        QFETCH(QStringList, ids);
        QList<QJsonObject> list;
        for (const QJsonValue& b : blocks) list << b.toObject();
        QCOMPARE(NetEaseCatalogueStage::field(NetEaseMusicHomeBundle::buildQuickCards(list, {}, {}), u"id"_qs), ids);
    }

    void chartsPutMainChartsFirstAndPreviewAtMostEight() {
        NetEaseCatalogueStage s;
        QVERIFY(s.start());
        QJsonArray charts;
        for (int i = 1; i <= 12; ++i)
            charts.append(QJsonObject{{u"id"_qs, u"c"_qs + QString::number(i)},
                                      {u"name"_qs, u"Chart "_qs + QString::number(i)},
                                      {u"category"_qs, u" Official! "_qs}});
        charts.append(QJsonObject{{u"id"_qs, u"orig"_qs}, {u"name"_qs, u"The original chart"_qs}});
        charts.append(QJsonObject{{u"id"_qs, u"soar"_qs}, {u"name"_qs, u"A soaring chart"_qs}});
        charts.append(QJsonObject{{u"id"_qs, u"caps"_qs}, {u"name"_qs, u"Soaring in capitals"_qs}});
        // One chart carries its tracks already: it is not fetched again.
        QJsonObject carried{{u"id"_qs, u"c1"_qs}, {u"name"_qs, u"Chart 1"_qs}, {u"category"_qs, u"OFFICIAL"_qs},
                            {u"tracks"_qs, QJsonArray{QJsonObject{{u"first"_qs, u"T"_qs}, {u"second"_qs, u"A"_qs}}}}};
        charts.replace(0, carried);
        s.catalogue.toplists = charts;
        const auto result = QCoro::waitFor(NetEaseHomeCharts::fetchToplists(*s.client));
        QVERIFY(result.ok());
        const QStringList ids = NetEaseCatalogueStage::field(*result, u"id"_qs);
        QCOMPARE(ids.mid(0, 3), (QStringList{u"soar"_qs, u"orig"_qs, u"c1"_qs}));
        QCOMPARE(ids.last(), u"caps"_qs);
        QStringList fetched;
        for (const RecordedRequest& r : s.openApi.requests(kBasic + u"/playlist/song/list/get/v3"_qs))
            fetched << NetEaseCatalogueStage::queryBiz(r).value(u"playlistId").toString();
        std::sort(fetched.begin(), fetched.end());
        QCOMPARE(fetched, (QStringList{u"c2"_qs, u"c3"_qs, u"c4"_qs, u"c5"_qs, u"c6"_qs, u"c7"_qs, u"orig"_qs,
                                       u"soar"_qs}));
        QCOMPARE(result->at(2).value(u"previewSongs").toArray().size(), 1);
    }

    void artistsFallBackToStyleNamesThenRadarNames() {
        NetEaseCatalogueStage s;
        QVERIFY(s.start());
        s.catalogue.zoneArtists = {};
        QJsonObject style = FakeNetEaseOpenApi::songRecord(u"s1"_qs, u"One"_qs, u"Mo"_qs);
        style.remove(u"artists"_qs);
        style.insert(u"artistName"_qs, u"Mo/Lin"_qs);
        s.catalogue.styleSongs = {style};
        s.catalogue.dailyBlocks = {};
        s.catalogue.radar = {QJsonObject{{u"id"_qs, u"r1"_qs}, {u"name"_qs, u"lin / Yu and more"_qs}},
                             QJsonObject{{u"id"_qs, u"r2"_qs}, {u"name"_qs, u"Private Radar"_qs}}};
        const QList<QJsonObject> cards = QCoro::waitFor(NetEaseHomeCharts::fetchArtists(*s.client, {}));
        QStringList titles;
        for (const QJsonObject& c : cards) titles << c.value(u"title").toString();
        QCOMPARE(titles, (QStringList{u"Mo"_qs, u"Lin"_qs, u"Yu"_qs}));
        QCOMPARE(cards.first().value(u"id").toString(), u"artist_style_text_s1_0_0"_qs);
    }

    void tabPicking_data() {
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<QString>("picked");
        QTest::newRow("all anywhere") << QStringList{u"cn"_qs, u"all"_qs} << u"all"_qs;
        QTest::newRow("first tab") << QStringList{u"cn"_qs, u"jp"_qs} << u"cn"_qs;
        QTest::newRow("none") << QStringList{} << u"all"_qs;
        QTest::newRow("first blank") << QStringList{u" "_qs, u"jp"_qs} << u"all"_qs;
    }
    void tabPicking() {
        QFETCH(QStringList, tabs);
        QFETCH(QString, picked);
        QList<QJsonObject> list;
        for (const QString& t : tabs) list << QJsonObject{{u"tab"_qs, t}};
        QCOMPARE(NetEaseHomeCharts::pickTab(list), picked);
    }
};

QTEST_GUILESS_MAIN(TestNetEaseHomeBundle)
#include "tst_netease_home_bundle.moc"
