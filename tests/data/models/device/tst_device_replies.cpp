/*
 * Feeds small JSON samples to four reply parsers and checks where each one is lenient and where it
 * refuses the whole reply. The audio route parser converts texts and numbers and skips bad list
 * entries, while the manifest, connection and streaming parsers reject a field of the wrong type.
 * Two of the tests also write a parsed reply back to JSON and parse it again, which must give an
 * equal value.
 */
#include "data/models/app/app_version_response.h"
#include "data/models/device/audio_route_status.h"
#include "data/models/device/connection_response.h"
#include "json_fixture.h"
#include "data/models/streaming/streaming_apps_response.h"
#include <QTest>

class TestDeviceReplies : public QObject {
    Q_OBJECT
private slots:
    void readsAudioRoute() {
        // One sample mixes good and odd values, so that each check below covers one conversion:
        // flags as text, blanks around names, numbers as text and lists that are not lists.
        const auto s = AudioRouteStatus::tryParse(jsonObject(J(
            {"deviceModel":"X1","decoderConnected":"1",
             "input":{"current":" usb ","confirmed":true,"lastKnown":"null",
                      "ports":[{"id":"usb","uiType":"usb","available":1},{"id":"opt"},{"id":"","uiType":"x"},3,
                               {"id":" coax ","uiType":"coaxial","available":"TRUE"}]},
             "output":{"current":3,"ports":"none"},
             "outputGain":{"supported":true,"currentDb":"-6","maxDb":12.7,"minDb":"-10"}})));
        QVERIFY(s);
        QVERIFY(s->decoderConnected);
        QCOMPARE(s->input.current, QStringLiteral("usb"));
        // The text "null" counts as no value, just like a real null would.
        QVERIFY(!s->input.lastKnown);
        // Two of the five entries survive: opt has no uiType, one id is empty and 3 is not an
        // object.
        QCOMPARE(s->input.ports.size(), 2);
        // Port ids keep their blanks, although input.current above is trimmed from " usb " to usb.
        QCOMPARE(s->input.ports[1].id, QStringLiteral(" coax "));
        QVERIFY(s->input.ports[1].available);
        QCOMPARE(s->output.current, QStringLiteral("3"));
        QVERIFY(s->output.ports.isEmpty());
        QVERIFY(s->outputGain.supported && !s->outputGain.visible);
        QCOMPARE(s->outputGain.currentDb, -6);
        QCOMPARE(s->outputGain.minDb, -10);
        // Fractions are cut off, not rounded: 12.7 gives 12.
        QCOMPARE(s->outputGain.maxDb, 12);
        // A missing outputGain does not fail the reply but leaves the default gain status.
        QCOMPARE(AudioRouteStatus::tryParse(jsonObject(J({"input":{},"output":{}})))->outputGain,
                 AudioOutputGainStatus());
        // Both input and output must be present as objects; an array for output is refused as
        // well.
        QVERIFY(!AudioRouteStatus::tryParse(jsonObject(J({"input":{}}))));
        QVERIFY(!AudioRouteStatus::tryParse(jsonObject(J({"input":{},"output":[]}))));
    }

    void routeFlag_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("flag");
        QTest::newRow("1") << QByteArray("1") << true;
        QTest::newRow("text 1") << QByteArray("\"1\"") << true;
        QTest::newRow("TRUE") << QByteArray("\"TRUE\"") << true;
        QTest::newRow("yes") << QByteArray("\"yes\"") << false;
        // Case is ignored but blanks are not, so "TRUE" sets the flag and " true" does not.
        QTest::newRow("leading blank") << QByteArray("\" true\"") << false;
        QTest::newRow("null") << QByteArray("null") << false;
    }
    void routeFlag() {
        QFETCH(QByteArray, value);
        QFETCH(bool, flag);
        QCOMPARE(AudioRouteStatus::routeFlag(jsonValue(value)), flag);
    }

    void readsManifest() {
        const auto r = AppVersionResponse::tryFromJson(jsonObject(J(
            {"code":200,"data":{"version":"1.4.0","buildNumber":12.9,"forceUpdate":false,
             "android":{"url":"https://x/a.apk","size":1000},"macos":{"url":"https://x/m.dmg"},
             "notes":["a","b"]}})));
        QVERIFY(r && r->data);
        QCOMPARE(r->data->buildNumber, 12);
        QVERIFY(!r->data->notesEn);
        // The macos entry needs only its url; version and build number stay unset when absent.
        QVERIFY(r->data->macos && !r->data->macos->version && !r->data->macos->buildNumber);
        QCOMPARE(AppVersionResponse::tryFromJson(r->toJson()), r);
        // A reply without data still parses, with data unset. Data of the wrong type is an error
        // instead, as the row "data not object" shows.
        QVERIFY(!AppVersionResponse::tryFromJson(jsonObject(J({"code":200})))->data);
    }

    void rejectsBrokenManifest_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("no notes") << QByteArray(J({"code":1,"data":{"version":"1","buildNumber":1,"forceUpdate":true}}));
        QTest::newRow("macos without url") << QByteArray(J({"code":1,"data":{"version":"1","buildNumber":1,
                                                            "forceUpdate":true,"notes":[],"macos":{}}}));
        // No conversion from text here: "12" is refused, while the number 12.9 was accepted above
        // and cut to 12.
        QTest::newRow("build number text") << QByteArray(J({"code":1,"data":{"version":"1","buildNumber":"12",
                                                            "forceUpdate":true,"notes":[]}}));
        // Size is mandatory for android, though the macos entry does without it.
        QTest::newRow("android without size") << QByteArray(J({"code":1,"data":{"version":"1","buildNumber":1,
                                                               "forceUpdate":true,"notes":[],"android":{"url":"u"}}}));
        QTest::newRow("number in notes") << QByteArray(J({"code":1,"data":{"version":"1","buildNumber":1,
                                                          "forceUpdate":true,"notes":["a",2]}}));
        QTest::newRow("data not object") << QByteArray(J({"code":1,"data":[]}));
        QTest::newRow("no code") << QByteArray(J({}));
    }
    void rejectsBrokenManifest() {
        QFETCH(QByteArray, json);
        QString error;
        // A refusal must also fill in the error text. Other calls leave that argument out.
        QVERIFY(!AppVersionResponse::tryFromJson(jsonObject(json), &error));
        QVERIFY(!error.isEmpty());
    }

    void readsConnection() {
        const auto r = ConnectionResponse::tryFromJson(jsonObject(J({"code":200})));
        // The parentheses keep the commas inside the braces from splitting the macro's arguments.
        QCOMPARE(r, (ConnectionResponse{200, {}, {}, {}, {}}));
        // One optional field of the wrong type, here a port given as text, refuses the whole
        // reply.
        QVERIFY(!ConnectionResponse::tryFromJson(jsonObject(J({"code":1,"websocketPort":"5100"}))));
        const QJsonObject d = ConnectionResponse::defaultValue().toJson();
        QCOMPARE(d.value("code").toInteger(), -1);
        // The default value is written with five keys, as many as the initialisers above.
        QCOMPARE(d.size(), 5);
    }

    void readsStreamingApps() {
        const auto r = StreamingAppsResponse::tryFromJson(jsonObject(J(
            {"stream_app":[{"app_name":"B","install":"true"},{"app_name":"A","install":"True"}],"video_app":null})));
        QVERIFY(r);
        QCOMPARE(r->streamApp.size(), 2);
        QCOMPARE(r->streamApp[0].appName, QStringLiteral("B"));
        // Only the exact text "true" means installed; "True" parses but counts as not installed.
        QVERIFY(r->streamApp[0].isInstalled());
        QVERIFY(!r->streamApp[1].isInstalled());
        // A list that is null, like video_app, or absent, like the others, becomes empty.
        QVERIFY(r->vsnMusicApp.isEmpty() && r->netfileApp.isEmpty() && r->videoApp.isEmpty());
        QCOMPARE(StreamingAppsResponse::tryFromJson(r->toJson()), r);
        // A real boolean for install, or an object in place of the list, refuses the whole reply.
        QVERIFY(!StreamingAppsResponse::tryFromJson(jsonObject(J({"stream_app":[{"app_name":"B","install":true}]}))));
        QVERIFY(!StreamingAppsResponse::tryFromJson(jsonObject(J({"stream_app":{}}))));
    }
};

QTEST_GUILESS_MAIN(TestDeviceReplies)
#include "tst_device_replies.moc"
