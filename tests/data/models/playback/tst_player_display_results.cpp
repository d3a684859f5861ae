/*
 * Checks how device replies become statuses for display commands and for the VU style catalogue,
 * and how bundled picture names become an ordered style list. A success code alone makes a command
 * submitted; it becomes applied only when the reply also echoes the request. Replies that fail are
 * split into unsupported and failed by their error code or message text. Statuses are compared
 * through textOf, so a change to those texts breaks the rows.
 */
#include "data/models/playback/player_display_command_result.h"
#include "data/models/playback/player_display_result.h"
#include "data/models/playback/vu_display_style.h"
#include "data/models/playback/vu_display_styles_result.h"
#include "json_fixture.h"
#include <QJsonDocument>
#include <QTest>

class TestPlayerDisplayResults : public QObject {
    Q_OBJECT
private slots:
    void displayResult_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("expected");
        QTest::newRow("code text 200") << R"({"code":"200"})" << "PlayerDisplayResult.submitted";
        // The code is 0 here and in the next row; the message alone separates a device that lacks
        // the feature from one that failed this time.
        QTest::newRow("unknown path") << R"({"code":0,"message":"Unknown request path"})" << "PlayerDisplayResult.unsupported";
        QTest::newRow("other message") << R"({"code":0,"message":"busy"})" << "PlayerDisplayResult.failed";
        // The message says that target must be one of the listed names. The test asks for
        // spectrum: missing from the list means unsupported, while in the next row it is listed,
        // so the failure has another cause.
        QTest::newRow("target list without it") << R"({"code":0,"message":"target必须是 player,vu"})" << "PlayerDisplayResult.unsupported";
        QTest::newRow("target list naming it") << R"({"code":0,"message":"target必须是 spectrum,vu"})" << "PlayerDisplayResult.failed";
        QTest::newRow("error code") << R"({"errorCode":"UNSUPPORTED_DISPLAY_TARGET"})" << "PlayerDisplayResult.unsupported";
        // A true data value is enough without any code, even as text.
        QTest::newRow("data true text") << R"({"data":"true"})" << "PlayerDisplayResult.submitted";
        QTest::newRow("neither") << R"({})" << "PlayerDisplayResult.failed";
    }
    void displayResult() {
        QFETCH(QString, reply);
        QFETCH(QString, expected);
        QCOMPARE(textOf(PlayerDisplayResults::fromResponse(jsonObject(reply), "spectrum")), expected);
    }

    void commandResult_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("errorCode");
        QTest::newRow("applied and echoed") << R"({"code":1,"status":"applied","requestId":"r1","target":"vu","styleId":"classic"})"
                                            << "PlayerDisplayCommandStatus.applied" << "";
        // The id belongs to some other request, so this reply proves nothing about r1. The outcome
        // is unconfirmed, not failed.
        QTest::newRow("applied, other id") << R"({"code":"200","status":"applied","requestId":"r2","target":"vu","styleId":"classic"})"
                                           << "PlayerDisplayCommandStatus.unconfirmed" << "";
        QTest::newRow("applied, other style") << R"({"code":1,"status":"applied","requestId":"r1","target":"vu","styleId":"modern"})"
                                              << "PlayerDisplayCommandStatus.unconfirmed" << "";
        // A failing code outweighs the applied status.
        QTest::newRow("applied, code 500") << R"({"code":500,"status":"applied","requestId":"r1","target":"vu"})"
                                           << "PlayerDisplayCommandStatus.failed" << "";
        // The device's PLAYER_DISPLAY_BUSY is reported as DEVICE_BUSY, and it is picked up from
        // reason when errorCode is missing.
        QTest::newRow("busy") << R"({"code":0,"reason":"PLAYER_DISPLAY_BUSY"})" << "PlayerDisplayCommandStatus.failed" << "DEVICE_BUSY";
        // The error code decides even though code 1 reports success.
        QTest::newRow("vu unsupported") << R"({"code":1,"errorCode":"UNSUPPORTED_VU_STYLE"})"
                                        << "PlayerDisplayCommandStatus.unsupported" << "UNSUPPORTED_VU_STYLE";
        QTest::newRow("submitted") << R"({"code":1})" << "PlayerDisplayCommandStatus.submitted" << "";
        // An explicit unconfirmed status is kept despite code 0, which gives failed in the busy
        // row.
        QTest::newRow("unconfirmed") << R"({"code":0,"status":"unconfirmed"})" << "PlayerDisplayCommandStatus.unconfirmed" << "";
    }
    void commandResult() {
        QFETCH(QString, reply);
        QFETCH(QString, status);
        QFETCH(QString, errorCode);
        // The request that each reply is measured against: id r1, style classic, target vu.
        const auto r = PlayerDisplayCommandResult::fromResponse(jsonObject(reply), "r1", QString("classic"), "vu");
        QCOMPARE(textOf(r.status), status);
        QCOMPARE(r.errorCode.value_or(QString()), errorCode);
    }

    void vuCatalogue_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("styles");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("errorCode");
        QTest::newRow("available") << R"({"code":1,"protocolVersion":"1","styles":["classic","neo_2"],"lastSelectedStyleId":"neo_2"})"
                                   << "VuDisplayStylesStatus.available" << QStringList{"classic", "neo_2"} << "neo_2" << "";
        // A last selection outside the list is dropped, and the catalogue itself stays usable.
        QTest::newRow("last not listed") << R"({"code":200,"protocolVersion":1,"styles":["classic"],"lastSelectedStyleId":"x"})"
                                         << "VuDisplayStylesStatus.available" << QStringList{"classic"} << "" << "";
        // An empty list is a valid answer and differs from a failed one.
        QTest::newRow("empty list") << R"({"code":1,"protocolVersion":1,"styles":[]})"
                                    << "VuDisplayStylesStatus.available" << QStringList{} << "" << "";
        // One repeated id rejects the whole catalogue; the first "a" isn't kept.
        QTest::newRow("repeat") << R"({"code":1,"protocolVersion":1,"styles":["a","a"]})"
                                << "VuDisplayStylesStatus.failed" << QStringList{} << "" << "INVALID_VU_CATALOGUE";
        // Ids with capitals are refused, not lowered to fit.
        QTest::newRow("capital") << R"({"code":1,"protocolVersion":1,"styles":["Classic"]})"
                                 << "VuDisplayStylesStatus.failed" << QStringList{} << "" << "INVALID_VU_CATALOGUE";
        // The reply's own error code is kept in place of INVALID_VU_CATALOGUE.
        QTest::newRow("version 0") << R"({"code":1,"protocolVersion":0,"styles":["a"],"errorCode":"E"})"
                                   << "VuDisplayStylesStatus.failed" << QStringList{} << "" << "E";
        // The message says that only POST requests are supported, which is read as a device
        // without the catalogue and not as a failure.
        QTest::newRow("post only") << R"({"code":0,"message":"仅支持POST请求"})"
                                   << "VuDisplayStylesStatus.unsupported" << QStringList{} << "" << "";
    }
    void vuCatalogue() {
        QFETCH(QString, reply);
        QFETCH(QString, status);
        QFETCH(QStringList, styles);
        QFETCH(QString, last);
        QFETCH(QString, errorCode);
        const auto r = VuDisplayStylesResult::fromResponse(jsonObject(reply));
        QCOMPARE(textOf(r.status), status);
        QCOMPARE(r.styles, styles);
        QCOMPARE(r.lastSelectedStyleId.value_or(QString()), last);
        QCOMPARE(r.errorCode.value_or(QString()), errorCode);
    }

    void stylesFromAssets() {
        const auto styles = VuDisplayStyle::fromAssets({"assets/images/vu_style_10_x.png", "assets/images/vu_style_2_b.png",
                                                        "assets/images/vu_style_9_y.png", "assets/images/vu_style_2_a.png",
                                                        "assets/images/vu_style_3_Bad.png", "assets/images/other.png"}).value();
        QStringList ids;
        for (const auto& s : styles) ids.append(s.id);
        // The number in the name sorts as a number, so 10 follows 9, where text order would put it
        // first. Both styles numbered 2 are ordered by id, a before b. The name with a capital in
        // its id and the unrelated picture are skipped.
        QCOMPARE(ids, QStringList({"a", "b", "y", "x"}));
        QCOMPARE(styles[3].order, 10);
        // The same id under two numbers voids the whole result, unlike a name that doesn't fit,
        // which is only left out.
        QVERIFY(!VuDisplayStyle::fromAssets(
            {"assets/images/vu_style_1_a.png", "assets/images/vu_style_2_a.png"}));
    }
};

QTEST_GUILESS_MAIN(TestPlayerDisplayResults)
#include "tst_player_display_results.moc"
