#include "features/netease_music/data/netease_hifi_modules.h"
#include "features/netease_music/data/netease_open_api_search.h"
#include "features/netease_music/data/netease_playlist_square.h"
#include "netease_catalogue_stage.h"
#include <QtTest>

namespace {
QJsonObject catalogueEnvelope(const QJsonValue& data) { return {{u"code"_qs, 200}, {u"data"_qs, data}}; }

QJsonObject catalogueModule(const QString& title, const QString& code, const QJsonArray& resources) {
    return {{u"title"_qs, title}, {u"positionCode"_qs, code}, {u"resources"_qs, resources}};
}

QJsonObject catalogueResource(const QJsonValue& type, const QJsonValue& res) {
    QJsonObject r{{u"res"_qs, res}};
    if (!type.isNull()) r.insert(u"resourceType"_qs, type);
    return r;
}
}  // namespace

// Hot keywords, the playlist square, and the hi-fi and Dolby zones.
class TestNetEaseCatalogueData : public QObject {
    Q_OBJECT
private slots:
    void hotKeywords_data() {
        QTest::addColumn<QJsonValue>("data");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("plain texts, trimmed, repeats once")
            << QJsonValue(QJsonArray{u" a"_qs, u"a"_qs, u"b"_qs}) << QStringList{u"a"_qs, u"b"_qs};
        QJsonArray fifteen;
        QStringList ten;
        for (int i = 0; i < 15; ++i) {
            fifteen.append(QJsonObject{{u"searchWord"_qs, u"w"_qs + QString::number(i)}});
            if (i < 10) ten << u"w"_qs + QString::number(i);
        }
        QTest::newRow("fifteen words give ten") << QJsonValue(fifteen) << ten;
        QTest::newRow("records by alias, empty objects skipped")
            << QJsonValue(QJsonObject{{u"records"_qs, QJsonArray{QJsonObject(), QJsonObject{{u"showWord"_qs, u"x"_qs}}}},
                                      {u"hotWords"_qs, QJsonArray{QJsonObject{{u"keyword"_qs, u"y"_qs}}}}})
            << QStringList{u"x"_qs, u"y"_qs};
    }
    void hotKeywords() {
        QFETCH(QJsonValue, data);
        QFETCH(QStringList, words);
        NetEaseCatalogueStage s;
        QVERIFY(s.start());
        s.catalogue.hotKeywords = data;
        NetEaseOpenApiSearch search(*s.client, *s.player);
        QCOMPARE(QCoro::waitFor(search.hotKeywords()), words);
        const auto sent = s.openApi.requests(u"/openapi/music/basic/search/hot/keyword/get/v2"_qs);
        QCOMPARE(FakeNetEaseOpenApi::queryOf(sent.first()).value(u"bizContent").toString(), u"{\"limit\":10}"_qs);
    }

    void hotKeywordsThatFailGiveNone() {
        NetEaseCatalogueStage s;
        QVERIFY(s.start());
        s.failOnce(u"/openapi/music/basic/search/hot/keyword/get/v2"_qs);
        NetEaseOpenApiSearch search(*s.client, *s.player);
        QVERIFY(QCoro::waitFor(search.hotKeywords()).isEmpty());
    }

    void squareCategoriesPromoteTheMainKinds_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("ordered");
        QTest::newRow("the service's order") << QStringList{u"华语"_qs, u"推荐"_qs, u"流行"_qs, u"官方"_qs, u"民谣"_qs}
                                             << QStringList{u"推荐"_qs, u"官方"_qs, u"华语"_qs, u"民谣"_qs, u"流行"_qs};
        QTest::newRow("a longer name promoted, the later one keeps its place")
            << QStringList{u"爵士"_qs, u"推荐歌单"_qs, u"推荐"_qs, u"古典"_qs}
            << QStringList{u"推荐歌单"_qs, u"爵士"_qs, u"推荐"_qs, u"古典"_qs};
        QTest::newRow("repeats and blanks") << QStringList{u"a"_qs, u""_qs, u"a"_qs, u"b"_qs}
                                            << QStringList{u"a"_qs, u"b"_qs};
    }
    void squareCategoriesPromoteTheMainKinds() {
        QFETCH(QStringList, names);
        QFETCH(QStringList, ordered);
        QCOMPARE(NetEasePlaylistSquare::orderCategoriesForDisplay(names), ordered);
    }

    void squareReadsTagsAndPagesOfATag() {
        NetEaseCatalogueStage s;
        QVERIFY(s.start());
        QJsonArray tags = s.catalogue.tags;
        tags.append(QJsonObject{{u"name"_qs, u"无编号"_qs}});  // no id: not offered
        for (int i = 0; i < 8; ++i) tags.append(QJsonObject{{u"id"_qs, i}, {u"name"_qs, u"t"_qs + QString::number(i)}});
        s.catalogue.tags = tags;
        NetEasePlaylistSquare square(*s.client);
        const auto names = QCoro::waitFor(square.categories());
        QVERIFY(names.ok());
        QCOMPARE(*names, (QStringList{u"推荐"_qs, u"官方"_qs, u"华语"_qs, u"民谣"_qs, u"流行"_qs, u"t0"_qs, u"t1"_qs,
                                      u"t2"_qs}));

        // 20 under "records" and 5 more under the service's "recoreds", one of them a repeat.
        QJsonArray extra;
        for (int i = 20; i < 25; ++i)
            extra.append(QJsonObject{{u"id"_qs, u"tp"_qs + QString::number(i == 20 ? 1 : i)}, {u"name"_qs, u"X"_qs}});
        s.openApi.serveData(u"/openapi/music/basic/playlist/oftag/get/v2"_qs, [&](const QJsonObject& biz) {
            QJsonArray first;
            for (int i = 1; i <= 20; ++i)
                first.append(QJsonObject{{u"id"_qs, u"tp"_qs + QString::number(i)}, {u"name"_qs, u"P"_qs},
                                         {u"describe"_qs, biz.value(u"tag")}});
            return QJsonObject{{u"records"_qs, first}, {u"recoreds"_qs, extra}};
        });
        const auto page = QCoro::waitFor(square.playlistsByTag(40, u"华语"_qs));
        QVERIFY(page.ok());
        QCOMPARE(page->size(), 20);
        QCOMPARE(page->first().value(u"subtitle").toString(), u"华语"_qs);
        const auto sent = s.openApi.requests(u"/openapi/music/basic/playlist/oftag/get/v2"_qs);
        QCOMPARE(FakeNetEaseOpenApi::queryOf(sent.first()).value(u"bizContent").toString(),
                 uR"({"tag":"华语","limit":20,"offset":40})"_qs);
    }

    void recommendGridListsEachPlaylistOnce() {
        NetEaseCatalogueStage s;
        QVERIFY(s.start());
        const QJsonObject p{{u"id"_qs, u"g1"_qs}, {u"name"_qs, u"Grid"_qs}, {u"trackCount"_qs, 12}};
        s.openApi.setRoute("GET", u"/openapi/music/basic/recommend/playlist/get"_qs,
                           FakeReply::json(QJsonDocument(QJsonObject{{u"code"_qs, 200},
                                                                     {u"data"_qs, QJsonObject{{u"records"_qs, QJsonArray{p}}}},
                                                                     {u"records"_qs, QJsonArray{p}}})
                                               .toJson(QJsonDocument::Compact)));
        NetEasePlaylistSquare square(*s.client);
        const auto cards = QCoro::waitFor(square.recommendPlaylistGridCards());
        QVERIFY(cards.ok());
        QCOMPARE(cards->size(), 1);
        QCOMPARE(cards->first().value(u"artist").toString(), u"12首"_qs);
    }

    void hifiModulesOverTheFake() {
        NetEaseCatalogueStage s;
        QVERIFY(s.start());
        NetEaseHifiModules zones(*s.client);
        const auto hifi = QCoro::waitFor(zones.hifiModules());
        QVERIFY(hifi.ok());
        QCOMPARE(hifi->size(), 1);
        QCOMPARE(hifi->first().positionCode.value_or(QString()), u"HIRES"_qs);
        QCOMPARE(hifi->first().cards.first().value(u"extSongId").toString(), u"hs1"_qs);
        const auto sent = s.openApi.requests(u"/openapi/music/basic/yida/hifi/get"_qs);
        QCOMPARE(FakeNetEaseOpenApi::queryOf(sent.first()).value(u"bizContent").toString(),
                 uR"({"code":"CarHifiZoneContainer"})"_qs);
        const auto dolby = QCoro::waitFor(zones.dolbyModules());
        QVERIFY(dolby.ok());
        QCOMPARE(dolby->first().title, u"DOLBY_TOP"_qs);
        QCOMPARE(dolby->first().groups.first().title, u"song"_qs);
        QCOMPARE(dolby->first().cards.first().value(u"category").toString(), u"dolby"_qs);
    }

    void hifiItems() {
        const QJsonArray items{QJsonObject{{u"title"_qs, u"One"_qs}, {u"resourceId"_qs, u"r1"_qs}},
                               QJsonObject(),
                               QJsonObject{{u"title"_qs, u"Three"_qs},
                                           {u"artists"_qs, QJsonArray{QJsonObject{{u"name"_qs, u" A "_qs}},
                                                                      QJsonObject{{u"name"_qs, u"A"_qs}},
                                                                      QJsonObject{{u"name"_qs, u"B"_qs}}}}},
                               QJsonObject{{u"id"_qs, u"no title"_qs}}};
        const QJsonObject reply = catalogueEnvelope(QJsonObject{
            {u"moduleBaseInfos"_qs,
             QJsonArray{catalogueModule(u"X"_qs, u" "_qs,
                                        QJsonArray{catalogueResource(u"song"_qs, items),
                                                   catalogueResource(QJsonValue(), QJsonObject{{u"id"_qs, u"o"_qs},
                                                                                               {u"name"_qs, u"Solo"_qs}}),
                                                   catalogueResource(u"album"_qs, u"text"_qs)}),
                        catalogueModule(u"Y"_qs, u"Y1"_qs,
                                        QJsonArray{catalogueResource(u"song"_qs, QJsonArray{QJsonObject{{u"id"_qs, 1}}})}),
                        catalogueModule(u" "_qs, u"Z"_qs,
                                        QJsonArray{catalogueResource(u"song"_qs, QJsonArray{QJsonObject{
                                                                                      {u"id"_qs, 1}, {u"title"_qs, u"t"_qs}}})})}}});
        const QList<NetEaseOpenApiHifiModule> modules = NetEaseHifiModules::mapHifiModulesResponse(reply);
        QCOMPARE(modules.size(), 1);  // Y has no titled item, the third no title
        const NetEaseOpenApiHifiModule& m = modules.first();
        QVERIFY(!m.positionCode);
        QCOMPARE(m.groups.size(), 2);
        QCOMPARE(m.cards.size(), 3);
        QCOMPARE(m.cards[0].value(u"extSongId").toString(), u"r1"_qs);
        QCOMPARE(m.cards[1].value(u"id").toString(), u"X_song_2"_qs);
        QVERIFY(!m.cards[1].contains(u"extSongId"));
        QCOMPARE(m.cards[1].value(u"artist").toString(), u"A/B"_qs);
        QCOMPARE(m.cards[2].value(u"resourceType").toString(), u"hifi"_qs);
        QVERIFY(!m.cards[2].contains(u"category"));
        QCOMPARE(m.groups[1].title, QString());
    }

    void dolbyGroupsByTypeAndReadsVip() {
        const QJsonObject reply = catalogueEnvelope(QJsonObject{
            {u"moduleBaseInfos"_qs,
             QJsonArray{catalogueModule(
                            u""_qs, u"DOLBY"_qs,
                            QJsonArray{catalogueResource(u"Song"_qs, QJsonObject{{u"id"_qs, u"s1"_qs}, {u"name"_qs, u"A"_qs},
                                                                                 {u"vipFlag"_qs, u"0"_qs},
                                                                                 {u"vipPlayFlag"_qs, u" TRUE "_qs}}),
                                       catalogueResource(QJsonValue(), QJsonObject{{u"albumId"_qs, u"al"_qs},
                                                                                   {u"albumName"_qs, u"Al"_qs}}),
                                       catalogueResource(u"song"_qs, QJsonObject{{u"id"_qs, u"s2"_qs}, {u"title"_qs, u"B"_qs}})}),
                        catalogueModule(u""_qs, u""_qs, QJsonArray{})}}});
        const QList<NetEaseOpenApiHifiModule> modules = NetEaseHifiModules::mapDolbyModulesResponse(reply);
        QCOMPARE(modules.size(), 1);
        const NetEaseOpenApiHifiModule& m = modules.first();
        QCOMPARE(m.title, u"DOLBY"_qs);
        QCOMPARE(m.groups.size(), 2);
        QCOMPARE(m.groups[0].title, u"song"_qs);
        QCOMPARE(m.groups[0].cards.size(), 2);
        QCOMPARE(m.groups[1].title, u"dolby"_qs);
        QVERIFY(m.cards[0].value(u"vipPlayFlag").toBool());
        QCOMPARE(m.cards[0].value(u"extSongId").toString(), u"s1"_qs);
        QCOMPARE(m.cards[2].value(u"id").toString(), u"al"_qs);
    }
};

QTEST_GUILESS_MAIN(TestNetEaseCatalogueData)
#include "tst_netease_catalogue_data.moc"
