/*
 * Drives the real sheet controller, quality object and API client against a fake player whose HTTP
 * routes each test fills with canned replies. The stage connects them and performs the first load;
 * after that a test selects a row and watches the controller's signals, its current quality and
 * the requests that reached the player. Replies arrive through the event loop, so a result that
 * depends on one must be waited for, while effects of the call itself can be checked at once.
 */
#include "api_test_fixture.h"
#include "app_localizations.h"
#include "features/netease_music/data/netease_music_api.h"
#include "features/netease_music/data/netease_music_quality.h"
#include "features/netease_music/presentation/netease_quality_sheet_controller.h"
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

// The NetEase quality sheet over a loopback player: which rows it offers,
// its texts by language, and a switch that counts only when the player
// confirms exactly the chosen quality.
namespace {
const QString kRead = u"/netease/music/quality"_qs;
const QString kSet = u"/netease/music/quality/set"_qs;

// The members stand in order of dependence: the sheet points to quality, quality uses player, and
// player uses the fixture's api. Destruction runs the other way round, so no member outlives what
// it refers to; keep this order when adding one.
struct QualitySheetStage {
    ApiTestFixture f;
    std::unique_ptr<NeteaseMusicApi> player;
    NeteaseMusicQuality quality;
    NetEaseQualitySheetController sheet;
    // Returns false when the fixture does not start or the load is still running after ten
    // seconds. It does not say whether the load succeeded; a test asks loadFailed() for that.
    bool start(const QByteArray& readReply) {
        if (!f.start()) return false;
        player = std::make_unique<NeteaseMusicApi>(*f.api);
        quality.usePlayer(*player);
        sheet.setDevice(&quality);
        // Routes must be set before load() sends its request. Now playing answers 404, so the
        // tests get no song from the player and rest on the quality reply.
        f.player.setRoute("GET", u"/music/now_playing/v2"_qs, FakeReply::json(R"({"code":404})", 404));
        f.player.setRoute("POST", kRead, FakeReply::json(readReply));
        sheet.load();
        // The wait runs the event loop, which lets the reply in. It ends as soon as loading() is
        // false, so it relies on load() raising that flag before it returns.
        return QTest::qWaitFor([&] { return !sheet.loading(); }, 10'000);
    }
    static QStringList wires(const StreamingRowModel* rows) {
        QStringList out;
        for (const StreamingRow& r : rows->rows()) out << r.id;
        return out;
    }
};
}  // namespace

class TestNetEaseQualitySheetController : public QObject {
    Q_OBJECT
private slots:
    void offeredRowsFollowTheSupportedSet_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("spatial");
        QTest::addColumn<QStringList>("quality");
        QTest::addColumn<QString>("marked");  // the row of the playing quality; empty: none
        // An empty list means that the player did not say, not that it supports nothing. The rows
        // then offered are sky and the five below, with neither dolby nor lossless among them.
        QTest::newRow("none listed: all but Dolby")
            << QByteArray(R"({"code":200,"data":{"qualityKey":"exhigh","supportedQualities":[]}})") << QStringList{"sky"}
            << QStringList{"jymaster", "jyeffect", "hires", "exhigh", "standard"} << "exhigh";
        // Once the player lists qualities, only those appear, in the sheet's order and not the
        // reply's: standard, dolby, exhigh becomes dolby, exhigh, standard. Only sky belongs to
        // the spatial section; dolby is a quality row.
        QTest::newRow("no sky: an empty spatial section")
            << QByteArray(R"({"code":200,"data":{"qualityKey":"exhigh","supportedQualities":["standard","dolby","exhigh"]}})")
            << QStringList{} << QStringList{"dolby", "exhigh", "standard"} << "exhigh";
        // A player that plays lossless finds it offered and marked, between Hi-Res and HQ.
        QTest::newRow("lossless playing")
            << QByteArray(R"({"code":200,"data":{"qualityKey":"lossless","supportedQualities":["standard","lossless","exhigh","hires"]}})")
            << QStringList{} << QStringList{"hires", "lossless", "exhigh", "standard"} << "lossless";
        // A reply with a list but no current quality still loads; no row is marked.
        QTest::newRow("only lossless")
            << QByteArray(R"({"code":200,"data":{"supportedQualities":["lossless"]}})") << QStringList{}
            << QStringList{"lossless"} << "";
    }
    void offeredRowsFollowTheSupportedSet() {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, spatial);
        QFETCH(QStringList, quality);
        QFETCH(QString, marked);
        QualitySheetStage s;
        QVERIFY(s.start(reply));
        QVERIFY(!s.sheet.loadFailed());
        QCOMPARE(QualitySheetStage::wires(s.sheet.spatialOptions()), spatial);
        QCOMPARE(QualitySheetStage::wires(s.sheet.qualityOptions()), quality);
        // The ids of marked rows are joined, so two marks would read like "exhighstandard" and
        // fail the comparison just as a missing one does.
        QString selected;
        for (const StreamingRow& r : s.sheet.spatialOptions()->rows() + s.sheet.qualityOptions()->rows())
            if (r.record.toMap().value(u"selected"_qs).toBool()) selected += r.id;
        QCOMPARE(selected, marked);
    }

    // Every row's icon is its own: Hi-Res is not drawn with lossless's SQ mark.
    void eachQualityHasItsIcon_data() {
        QTest::addColumn<int>("preference");
        QTest::addColumn<QString>("icon");
        using P = NetEasePlaybackQualityPreference;
        QTest::newRow("hires") << int(P::hires) << "quality_hires.svg";
        QTest::newRow("lossless") << int(P::lossless) << "quality_lossless.svg";
        QTest::newRow("exhigh") << int(P::exhigh) << "quality_exhigh.svg";
        QTest::newRow("dolby") << int(P::dolby) << "quality_dolby_atmos.svg";
        QTest::newRow("standard") << int(P::standard) << "quality_standard.svg";
    }
    void eachQualityHasItsIcon() {
        QFETCH(int, preference);
        QFETCH(QString, icon);
        QCOMPARE(NetEaseQualitySheetController::iconAsset(NetEasePlaybackQualityPreference(preference)).section(u'/', -1), icon);
    }

    // A reply can have code 200 and still fail the load when its data holds neither a current
    // quality nor a list. Either of the two is enough, as the second reply here and the table
    // above show.
    void aReplyWithoutQualitiesFailsTheLoad() {
        QualitySheetStage s;
        QVERIFY(s.start(R"({"code":200,"data":{}})"));
        QVERIFY(s.sheet.loadFailed());
        QCOMPARE(s.sheet.retryText(), u"Load failed · Retry"_qs);
        s.f.player.setRoute("POST", kRead, FakeReply::json(R"({"code":200,"data":{"qualityKey":"standard"}})"));
        // The controller can load again after a failure, and success must clear the failed state.
        s.sheet.load();
        QTRY_VERIFY(!s.sheet.loading());
        QVERIFY(!s.sheet.loadFailed());
        QCOMPARE(s.sheet.current(), u"standard"_qs);
        // One request for the first load and one for the retry: the controller does not repeat a
        // failed load by itself.
        QCOMPARE(s.f.player.requestCount(kRead), 2);
    }

    // Only Simplified Chinese uses the texts built into the controller. Taiwan and Hong Kong share
    // the language code zh but take theirs from the localisations, as English does.
    void textsByLanguage_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("builtInChinese");
        QTest::newRow("zh") << "zh" << true;
        QTest::newRow("zh_CN") << "zh_CN" << true;
        QTest::newRow("zh-Hans-CN") << "zh-Hans-CN" << true;
        QTest::newRow("zh_TW") << "zh_TW" << false;
        QTest::newRow("zh_HK") << "zh_HK" << false;
        QTest::newRow("en") << "en" << false;
    }
    void textsByLanguage() {
        QFETCH(QString, locale);
        QFETCH(bool, builtInChinese);
        QCOMPARE(NetEaseQualitySheetController::isSimplifiedChinese(locale), builtInChinese);
        NetEaseQualitySheetController sheet;
        sheet.setLocaleName(locale);
        // Splits the locale as the lookup wants it: "zh_TW" becomes zh with TW, while "zh-Hans-CN"
        // has no underscore and is looked up as plain zh.
        const S s = locale.startsWith(u"zh_") ? lookupS(u"zh"_qs, locale.mid(3)) : lookupS(locale.left(2));
        using P = NetEasePlaybackQualityPreference;
        if (builtInChinese) {
            QCOMPARE(sheet.spatialTitle(), u"空间音感"_qs);
            QCOMPARE(sheet.qualityTitle(), u"音质"_qs);
            QCOMPARE(NetEaseQualitySheetController::optionTitle(P::jymaster, true, s), u"超清母带 (Master)"_qs);
        } else {
            QCOMPARE(sheet.qualityTitle(), s.neteasePlaybackQualityTitle());
            QCOMPARE(NetEaseQualitySheetController::optionTitle(P::jymaster, false, s), s.neteasePlaybackQualityJymaster());
            QVERIFY(sheet.spatialTitle() != u"空间音感"_qs);
        }
    }

    void aConfirmedSwitchClosesTheSheet() {
        QualitySheetStage s;
        QVERIFY(s.start(R"({"code":200,"data":{"qualityKey":"exhigh","supportedQualities":[]}})"));
        s.f.player.setRoute("POST", kSet, FakeReply::json(R"({"code":200,"data":{"qualityKey":"jyeffect"}})"));
        QSignalSpy closed(&s.sheet, &NetEaseQualitySheetController::closeRequested);
        s.sheet.select(u"jyeffect"_qs);
        // Checked without waiting: the running switch must be visible as soon as select() returns,
        // since it is what blocks the next choice.
        QCOMPARE(s.sheet.switching(), u"jyeffect"_qs);
        // While one switch runs, no row reacts.
        s.sheet.select(u"standard"_qs);
        QTRY_COMPARE(closed.size(), 1);
        const QList<RecordedRequest> sent = s.f.player.requests(kSet);
        // One request by the time the sheet closes: the second choice was not sent.
        QCOMPARE(sent.size(), 1);
        const QJsonObject body = QJsonDocument::fromJson(sent.first().body).object();
        QCOMPARE(body.value(u"qualityKey").toString(), u"jyeffect"_qs);
        QCOMPARE(body.value(u"preference").toString(), u"master_first"_qs);
        QCOMPARE(s.sheet.current(), u"jyeffect"_qs);
    }

    // The player answers with code 200 but names standard instead of the chosen jymaster. Success
    // is judged by the returned key, so this counts as refused.
    void anUnconfirmedSwitchKeepsTheSheetAndSaysWhy() {
        QualitySheetStage s;
        QVERIFY(s.start(R"({"code":200,"data":{"qualityKey":"exhigh","supportedQualities":[]}})"));
        s.f.player.setRoute("POST", kSet, FakeReply::json(R"({"code":200,"data":{"qualityKey":"standard"}})"));
        QSignalSpy closed(&s.sheet, &NetEaseQualitySheetController::closeRequested);
        QSignalSpy toast(&s.sheet, &NetEaseQualitySheetController::toastRequested);
        s.sheet.select(u"jymaster"_qs);
        QTRY_COMPARE(toast.size(), 1);
        QCOMPARE(toast.first().first().toString(), S().neteasePlaybackQualityUnsupportedForCurrentSong());
        QCOMPARE(closed.size(), 0);
        // The mark stays on the quality known before, neither the one asked for nor the one in the
        // reply.
        QCOMPARE(s.sheet.current(), u"exhigh"_qs);
        // The switch must be cleared after a refusal too, or the rows would stay blocked.
        QVERIFY(s.sheet.switching().isEmpty());
    }

    // Choosing the quality that already plays is answered locally. The signal is counted right
    // after select() without running the event loop, so the close has to be emitted within the
    // call.
    void thePlayingQualityClosesWithoutARequest() {
        QualitySheetStage s;
        QVERIFY(s.start(R"({"code":200,"data":{"qualityKey":"exhigh","supportedQualities":[]}})"));
        QSignalSpy closed(&s.sheet, &NetEaseQualitySheetController::closeRequested);
        s.sheet.select(u"exhigh"_qs);
        QCOMPARE(closed.size(), 1);
        QCOMPARE(s.f.player.requestCount(kSet), 0);
    }
};

QTEST_MAIN(TestNetEaseQualitySheetController)
#include "tst_netease_quality_sheet_controller.moc"
