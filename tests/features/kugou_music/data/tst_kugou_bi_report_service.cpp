/*
 * Sends usage reports through a KugouStage and reads back the JSON body that its fake player
 * received at "/kugou/music/bi". Each slot starts its own stage, finishes a report and only then
 * inspects the last recorded request. Between them the slots cover a page exposure, a search and
 * the removal of a favourite, and also the reports that must not leave at all because their
 * subject is blank.
 */
#include "features/kugou_music/data/kugou_bi_report_service.h"
#include "kugou_stage.h"
#include <QJsonDocument>
#include <QtTest>

// Usage events handed to the player's "/kugou/music/bi".
class TestKugouBiReportService : public QObject {
    Q_OBJECT
    // Whether the player answered a report (none: nothing was sent).
    static QCoro::Task<bool> answered(QCoro::Task<KugouBiReportService::Reply> report) {
        co_return (co_await std::move(report)).has_value();
    }
    // At least one report must have arrived, since last() needs a non-empty list.
    static QJsonObject lastEvent(KugouStage& s) {
        return QJsonDocument::fromJson(s.player.requests("/kugou/music/bi").last().body).object();
    }
private slots:
    void exposureCarriesAnEmptyElementAndAnOwnRequestId() {
        KugouStage s;
        QVERIFY(s.start());
        KugouBiReportService& bi = *s.service->biReports();
        // value_or folds an empty outer optional into an empty reply, so an unfinished report and
        // an unanswered one both fail here.
        QVERIFY(s.finish(bi.reportPageExposure(KugouBiPage::recomTab)).value_or(std::nullopt).has_value());
        const QJsonObject e = lastEvent(s);
        QCOMPARE(e.value("ip").toString(), QStringLiteral("127.0.0.1"));
        QCOMPARE(e.value("pageId").toString(), QStringLiteral("RecomTab"));
        QCOMPARE(e.value("page_name").toString(), QStringLiteral("推荐页"));
        // A missing key would also read as an empty string, hence the separate check that the key
        // is present.
        QVERIFY(e.contains("elemId") && e.value("elemId").toString().isEmpty());
        QCOMPARE(e.value("elem_name").toString(), QString());
        QCOMPARE(e.value("event_id").toString(), QStringLiteral("Page_Exposure"));
        QVERIFY(e.value("requestId").toString().startsWith("kg_bi_"));
        QVERIFY(e.value("requestId").toString().endsWith("_Page_Exposure"));
        // Splitting at "_" skips "kg", "bi" and one generated part; the rest shows that the space
        // and the slash both became underscores.
        QCOMPARE(bi.buildRequestId("Page Click/x").section('_', 3, -1), QStringLiteral("Page_Click_x"));
    }

    void searchListsTheFirstIdsAndKeepsTheSearchsRequestId() {
        KugouStage s;
        QVERIFY(s.start());
        KugouBiSearchResultIds ids;
        for (int i = 1; i <= 12; ++i) ids.songIds << QString::number(i);
        // The blank sits among the first ten of 13 entries, yet "10" is still expected below:
        // blanks are dropped before the list is cut to ten.
        ids.songIds.insert(2, "  ");
        ids.singerIds = {"s1", "s2"};
        // Sent as given, not recounted from the ids.
        ids.num = 14;
        QVERIFY(s.finish(s.service->biReports()->reportSearch(" 晴天 ", "gx_1", ids, "")).value_or(std::nullopt));
        const QJsonObject e = lastEvent(s);
        QCOMPARE(e.value("songList").toString(), QStringLiteral("1|2|3|4|5|6|7|8|9|10"));
        QCOMPARE(e.value("singers").toString(), QStringLiteral("s1|s2"));
        QCOMPARE(e.value("albums").toString(), QString());
        QCOMPARE(e.value("num").toInt(), 14);
        QCOMPARE(e.value("query").toString(), QStringLiteral("晴天"));
        QCOMPARE(e.value("url").toString(), QStringLiteral("-"));
        QCOMPARE(e.value("requestId").toString(), QStringLiteral("gx_1"));
    }

    void favorRemovalAndNothingWithoutASubject() {
        KugouStage s;
        QVERIFY(s.start());
        KugouBiReportService& bi = *s.service->biReports();
        QVERIFY(s.finish(bi.reportFavor("/album/songs", false, "", " a7 ", "album", KugouBiPage::albumDetail, "")).value_or(std::nullopt));
        const QJsonObject e = lastEvent(s);
        QCOMPARE(e.value("action").toInt(), 2);
        // The default of true makes a missing key fail.
        QCOMPARE(e.value("isFavorite").toBool(true), false);
        QCOMPARE(e.value("elemId").toString(), QStringLiteral("UnFav"));
        QCOMPARE(e.value("mediaId").toString(), QStringLiteral("a7"));
        QCOMPARE(e.value("api").toString(), QStringLiteral("/album/songs"));
        QVERIFY(!e.contains("keyword"));
        const int sent = s.player.requests("/kugou/music/bi").size();
        // optional(false) means that the report ran to its end without a reply; an empty optional
        // would mean that it never finished.
        QCOMPARE(s.finish(answered(bi.reportFavor("", true, "", "  ", "song", KugouBiPage::userFavorite, ""))), std::optional(false));
        QCOMPARE(s.finish(answered(bi.reportSearch("  ", "", {}, "/search/song"))), std::optional(false));
        QCOMPARE(s.player.requests("/kugou/music/bi").size(), sent);
    }
};

QTEST_GUILESS_MAIN(TestKugouBiReportService)
#include "tst_kugou_bi_report_service.moc"
