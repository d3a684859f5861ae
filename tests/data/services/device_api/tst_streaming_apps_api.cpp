/*
 * Exercises the streaming apps calls against a fake player: listing app groups, checking the cloud
 * login and starting cloud playback. Apart from the pure normalising test, each test starts a
 * fixture, sets a canned reply on a route where one is needed, awaits the call and compares the
 * outcome as short text such as "ok" or "fail format". Several tests then inspect what the player
 * recorded, so the request sent is checked as well as the reply read. The route must be set before
 * the call, and every run builds its own fixture, so nothing carries over between rows.
 */
#include "api_test_fixture.h"
#include "api_test_probes.h"
#include "family_call_outcome.h"
#include "data/services/device_api/streaming_apps_api.h"
#include <QJsonDocument>
#include <QtTest>

namespace {

// Compact output gives one byte string to compare. QJsonObject keeps its keys sorted, so expected
// texts must list keys alphabetically whatever order the code inserted them in. A value that is
// neither array nor object would print as {}.
QByteArray compact(const QJsonValue& v) {
    return v.isArray() ? QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact)
                       : QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact);
}

// Text that does not parse to an array or object is handed on as a string value. The row "apps"
// uses this to feed in something that is neither map nor list.
QJsonValue parsed(const QByteArray& json) {
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    return doc.isArray() ? QJsonValue(doc.array()) : doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(QString::fromUtf8(json));
}

}  // namespace

class TstStreamingAppsApi : public QObject {
    Q_OBJECT
private slots:
    void normalizeGroup_data() {
        QTest::addColumn<QByteArray>("group");
        QTest::addColumn<QByteArray>("entries");
        // The result lists Qobuz before Tidal although the input has them the other way round,
        // because a JSON object is walked in key order.
        QTest::newRow("map of names: bare flag and entry with install in capitals")
            << QByteArray(R"({"Tidal":true,"Qobuz":{"install":"TRUE"}})")
            << QByteArray(R"([{"app_name":"Qobuz","install":"true"},{"app_name":"Tidal","install":"true"}])");
        // An entry's own app_name, trimmed, wins over its key: k1 becomes Spotify. With no name
        // inside, the key is used, so k2 names itself.
        QTest::newRow("map entry naming itself; entry without install")
            << QByteArray(R"({"k1":{"app_name":" Spotify ","install":false},"k2":{}})")
            << QByteArray(R"([{"app_name":"Spotify","install":"false"},{"app_name":"k2","install":"false"}])");
        // A list entry has no key to fall back on, so the blank name, the nameless object and the
        // bare "x" are all dropped and one of four entries remains.
        QTest::newRow("list: blank name skipped, missing install is false")
            << QByteArray(R"([{"app_name":"  ","install":true},{"app_name":"Roon"},{"install":true},"x"])")
            << QByteArray(R"([{"app_name":"Roon","install":"false"}])");
        // Only text and booleans carry an install state. The number 1 is not taken as true, while
        // an unknown word is kept in lower case.
        QTest::newRow("other words stay, lower-cased") << QByteArray(R"([{"app_name":"A","install":"Maybe"},{"app_name":"B","install":1}])")
                                                       << QByteArray(R"([{"app_name":"A","install":"maybe"},{"app_name":"B","install":"false"}])");
        QTest::newRow("neither map nor list") << QByteArray(R"("apps")") << QByteArray("[]");
    }
    void normalizeGroup() {
        QFETCH(QByteArray, group);
        QFETCH(QByteArray, entries);
        QCOMPARE(compact(StreamingAppsApi::normalizeStreamingAppsPayload(parsed(group))), entries);
    }

    void streamingApps_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QByteArray>("result");
        // Each group is normalised on its own: the map under vsn_music_app becomes a list, the
        // text "x" an empty list, and the missing video_app is still present as an empty list.
        QTest::newRow("four groups, video missing")
            << 200
            << QByteArray(R"({"code":1,"data":{"stream_app":[{"app_name":"Tidal","install":true}],"vsn_music_app":{"Home":"TRUE"},"netfile_app":"x"}})")
            << "ok"
            << QByteArray(R"({"netfile_app":[],"stream_app":[{"app_name":"Tidal","install":"true"}],"video_app":[],"vsn_music_app":[{"app_name":"Home","install":"true"}]})");
        // The outcome is "ok" because the call itself worked; the refusal and its message travel
        // inside the reply.
        QTest::newRow("no data: a refusal") << 200 << QByteArray(R"({"code":0,"message":"busy"})") << "ok"
                                            << QByteArray("refused: busy");
        QTest::newRow("data a list: no groups") << 200 << QByteArray(R"({"code":1,"data":[]})") << "ok"
                                                << QByteArray(R"({"netfile_app":[],"stream_app":[],"video_app":[],"vsn_music_app":[]})");
        // With no data object, an empty map under stream_app gives neither a refusal nor groups,
        // though a map is accepted for a group inside data.
        QTest::newRow("no data, a malformed group") << 200 << QByteArray(R"({"code":1,"stream_app":{}})") << "ok"
                                                    << QByteArray("unreadable");
        // Code 0 alone does not make a refusal: once data is present, the groups are read and the
        // message is not treated as a reason.
        QTest::newRow("code 0 with groups: read, not a refusal")
            << 200 << QByteArray(R"({"code":0,"message":"x","data":{"stream_app":[]}})") << "ok"
            << QByteArray(R"({"netfile_app":[],"stream_app":[],"video_app":[],"vsn_music_app":[]})");
        // The call fails before there is a reply to read, so the result column stays empty and is
        // not compared.
        QTest::newRow("not an object") << 200 << QByteArray("[]") << "fail format" << QByteArray();
        QTest::newRow("server error") << 500 << QByteArray("{}") << "fail badResponse" << QByteArray();
    }
    void streamingApps() {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, outcome);
        QFETCH(QByteArray, result);
        ApiTestFixture f;
        // QVERIFY leaves the test at once on failure, so f.api is not dereferenced after a failed
        // start.
        QVERIFY(f.start());
        f.player.setRoute("GET", QStringLiteral("/apps/search"), FakeReply::json(reply, status));
        StreamingAppsApi apps(*f.api);
        const ApiResult<StreamingAppsReply> r = ApiTestFixture::await(apps.getStreamingApps());
        QCOMPARE(outcomeOf(r), outcome);
        if (r.ok()) {
            // The order matters: a refusal is tested first, then groups, and what remains is
            // "unreadable".
            const QByteArray read = r->refused ? QByteArray("refused: ") + r->message.toUtf8()
                                  : r->apps    ? compact(r->apps->toJson())
                                               : QByteArray("unreadable");
            QCOMPARE(read, result);
            // Holds for refusals too: readError must be empty exactly when groups were read, so a
            // refused reply has to carry some text there.
            QCOMPARE(r->readError.isEmpty(), bool(r->apps));
        }
        // An empty string means the recorded request matched. This runs outside the r.ok() block
        // because the request must be right even when the reply is an error.
        const QString mismatch = requestMismatch(f.player.requests(QStringLiteral("/apps/search")), "GET",
                                                 {QStringLiteral("ip=127.0.0.1")}, {}, {});
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    void cloudLogin_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("logged in") << 200 << QByteArray(R"({"code":1,"data":true})") << "ok true";
        QTest::newRow("not logged in") << 200 << QByteArray(R"({"code":0,"data":false,"message":" 百度网盘未登录 "})") << "ok false";
        // Code and data are the same as in the row above; only the message ("query timed out")
        // differs, and it turns a plain "not logged in" into a failure. Changing either text
        // changes what the row covers.
        QTest::newRow("device timed out") << 200 << QByteArray(R"({"code":0,"data":false,"message":"查询超时"})") << "fail timeout";
        QTest::newRow("data as text") << 200 << QByteArray(R"({"code":0,"data":"false"})") << "fail format";
        // False data is an answer only with a code the call knows; code 2 makes it a failure
        // instead of "ok false".
        QTest::newRow("other refusal") << 200 << QByteArray(R"({"code":2,"data":false})") << "fail badResponse";
        QTest::newRow("route missing") << 404 << QByteArray() << "fail badResponse";
    }
    void cloudLogin() {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, outcome);
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("GET", QStringLiteral("/server/cloud/islogin"), FakeReply::json(reply, status));
        StreamingAppsApi apps(*f.api);
        const ApiResult<bool> r = ApiTestFixture::await(apps.checkCloudLogin());
        // The value is dereferenced only on success, since a failed result has no bool to read.
        QCOMPARE(r.ok() ? QStringLiteral("ok ") + (*r ? QStringLiteral("true") : QStringLiteral("false")) : outcomeOf(r), outcome);
        // Exactly one request in every row, so a timeout, a bad reply or a 404 must not trigger a
        // retry.
        QCOMPARE(f.player.requestCount(QStringLiteral("/server/cloud/islogin")), 1);
    }

    void cloudLoginFromAFormerDeviceIsDropped() {
        ApiTestFixture f;
        QVERIFY(f.start());
        ApiTestFixture* fixture = &f;
        const QString host = f.player.host();
        // The handler rebinds the fixture to another device while the request is still being
        // answered, so a perfectly good reply arrives after the switch. It must be discarded as
        // stale rather than reported as the new device's login state. The captured pointer stays
        // valid because the call is awaited while f is in scope.
        f.player.setRouteHandler("GET", QStringLiteral("/server/cloud/islogin"), [fixture, host](const RecordedRequest&) {
            fixture->bindDevice({QStringLiteral("Other"), host, FakePlayer::kHttpPort, QStringLiteral("sn-2")});
            return FakeReply::json(R"({"code":1,"data":true})");
        });
        StreamingAppsApi apps(*f.api);
        QCOMPARE(outcomeOf(ApiTestFixture::await(apps.checkCloudLogin())), QStringLiteral("fail staleEndpoint"));
    }

    void cloudPlay_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("playing") << QByteArray(R"({"code":1,"data":true})") << "ok";
        // Success needs both the number 1 as code and true as data. This row breaks the first
        // condition, the next one the second.
        QTest::newRow("code as text") << QByteArray(R"({"code":"1","data":true})") << "fail error";
        QTest::newRow("not playing") << QByteArray(R"({"code":1,"data":false})") << "fail error";
    }
    void cloudPlay() {
        QFETCH(QByteArray, reply);
        QFETCH(QString, outcome);
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("POST", QStringLiteral("/server/cloud/play"), FakeReply::json(reply));
        StreamingAppsApi apps(*f.api);
        // The plus sign and the non-ASCII song name must reach the body unchanged; a form-style
        // encoding would alter them.
        const QStringList files{QStringLiteral("f1"), QStringLiteral("f+2")};
        QCOMPARE(outcomeOf(ApiTestFixture::await(apps.playCloudMusic(QStringLiteral("cloud-1"), files, QStringLiteral("歌")))),
                 outcome);
        const QString mismatch =
            requestMismatch(f.player.requests(QStringLiteral("/server/cloud/play")), "POST", {},
                            R"({"cloudId":"cloud-1","fileId":["f1","f+2"],"songName":"歌"})", "application/json; charset=UTF-8");
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    void withoutDeviceNothingIsSent() {
        ApiTestFixture f;
        // The player is running but no device is bound, so a request sent by mistake could still
        // reach it and be counted.
        QVERIFY(f.start(/*bind=*/false));
        StreamingAppsApi apps(*f.api);
        QCOMPARE(outcomeOf(ApiTestFixture::await(apps.getStreamingApps())), QStringLiteral("fail endpointUnavailable"));
        QCOMPARE(outcomeOf(ApiTestFixture::await(apps.checkCloudLogin())), QStringLiteral("fail endpointUnavailable"));
        QCOMPARE(outcomeOf(ApiTestFixture::await(apps.playCloudMusic(QStringLiteral("c"), {}, QStringLiteral("s")))),
                 QStringLiteral("fail endpointUnavailable"));
        // Asks for requests on all routes, not one path, so it covers the three calls together.
        QCOMPARE(f.player.requests().size(), 0);
    }
};

// As the test class lives in this .cpp, its moc output must be included below it.
QTEST_MAIN(TstStreamingAppsApi)
#include "tst_streaming_apps_api.moc"
