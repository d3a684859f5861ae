/*
 * Runs the device API against a fake player that serves canned replies over HTTP, and checks both
 * the requests that go out and the results made of the answers. A network test builds its own
 * ApiTestFixture, starts it, sets a route on f.player, awaits the call and then reads back the
 * recorded requests, so routes and recordings don't carry over between tests. Table-driven tests
 * come in pairs: the _data function fills the rows and the function of the same name runs once per
 * row. Where timing matters, a call is kept pending until the player has seen it, and only then is
 * it timed out or the device switched.
 */
#include "api_test_fixture.h"
#include "data/services/device_api/device_settings_api.h"
#include <QSignalSpy>
#include <QTest>

namespace {
// The playback commands tested here go out as GET on this one path and differ only in their query,
// so one canned reply can serve nextTrack, playMusic, collectSong or setPlayMode alike.
const QString kCommandRoute = QStringLiteral("/music/command");
}

// Qt Test finds the tests through the meta-object, as private slots, so Q_OBJECT and the moc
// include at the end of the file are both needed for them to run.
class TestApiServiceCommands : public QObject {
    Q_OBJECT
private slots:
    void commandOutcomes_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("success");
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("message");
        // Stands for an empty failure in the result. The column is an int rather than the enum so
        // that it can carry this value too.
        const int none = -1;
        const int rejected = int(MusicCommandFailure::rejected);
        // The code is compared by value, not by JSON type: the text "200" and the number 200.0
        // both count as success.
        QTest::newRow("code text 200") << 200 << QByteArray(R"({"code":"200"})") << true << none << "";
        QTest::newRow("code 200.0") << 200 << QByteArray(R"({"code":200.0})") << true << none << "";
        // Code 0 alone is a refusal, as the later rows show, but a truthy data field overrides it.
        // Both true and the text "1" count as truthy.
        QTest::newRow("code 0, data true") << 200 << QByteArray(R"({"code":0,"data":true})") << true << none << "";
        QTest::newRow("code 0, data text 1") << 200 << QByteArray(R"({"code":0,"data":"1"})") << true << none << "";
        // The device's message is passed on trimmed: " no disc " becomes "no disc".
        QTest::newRow("code 0") << 200 << QByteArray(R"({"code":0,"message":" no disc "})") << false << rejected << "no disc";
        QTest::newRow("code 0, no message") << 200 << QByteArray(R"({"code":0})") << false << rejected
                                            << "设备未能执行播放，请稍后重试";
        // An HTTP error status doesn't hide the body. The message in it is still read and trimmed,
        // and the failure is a rejection by the device, not a connection failure.
        QTest::newRow("500 busy") << 500 << QByteArray(R"({"code":500,"message":"  busy "})") << false << rejected << "busy";
        // An empty message is treated like a missing one, so the user sees the standard text and
        // not a blank.
        QTest::newRow("500 empty message") << 500 << QByteArray(R"({"message":""})") << false << rejected
                                           << "设备未能执行播放，请稍后重试";
        // A 200 status with a body that can't be parsed says nothing about whether the command
        // ran, so it gets a failure kind of its own instead of counting as success or rejection.
        QTest::newRow("not JSON") << 200 << QByteArray("ok") << false << int(MusicCommandFailure::invalidResponse)
                                  << "设备返回的操作结果无效，请稍后重试";
    }
    // Sends nextTrack against the row's reply and checks the three result fields together; on
    // success the message has to be empty.
    void commandOutcomes() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, success);
        QFETCH(int, failure);
        QFETCH(QString, message);
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("GET", kCommandRoute, FakeReply::json(body, status));
        const MusicCommandResult r = ApiTestFixture::await(f.playback->nextTrack());
        QCOMPARE(r.success, success);
        QCOMPARE(r.failure ? int(*r.failure) : -1, failure);
        QCOMPARE(r.message, message);
    }

    // Tells apart two ways of getting no answer: a player that takes the request and stays silent
    // gives timeout, one that no longer listens gives connection. Each has its own user message.
    void receiveTimeoutAndRefusedConnection() {
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("GET", kCommandRoute, FakeReply::hang());
        auto pending = f.playback->pauseMusic({}, {});
        // Awaiting this first proves that the request reached the player, so what runs out
        // afterwards is the wait for the reply and not the attempt to connect.
        QVERIFY(f.player.waitForRequest(kCommandRoute));
        const MusicCommandResult timedOut = f.awaitTimedOut(std::move(pending), 60'001);
        QCOMPARE(timedOut.failure, MusicCommandFailure::timeout);
        QCOMPARE(timedOut.message, QStringLiteral("设备响应超时，请稍后重试"));

        // The device stays bound while its server goes away, so the next command has an address to
        // try and fails at connecting. This has to come last, as the player serves nothing
        // afterwards.
        f.player.stopHttp();
        const MusicCommandResult refused = ApiTestFixture::await(f.playback->nextTrack());
        QCOMPARE(refused.failure, MusicCommandFailure::connection);
        QCOMPARE(refused.message, QStringLiteral("无法连接设备，请检查网络后重试"));
    }

    // start(false) leaves the fixture without a bound device. The command must then fail before
    // any network use, which the empty list of requests over all routes confirms.
    void withoutDeviceNothingIsSent() {
        ApiTestFixture f;
        QVERIFY(f.start(false));
        const MusicCommandResult r = ApiTestFixture::await(f.playback->nextTrack());
        QCOMPARE(r.failure, MusicCommandFailure::notConnected);
        QCOMPARE(r.message, QStringLiteral("请先连接设备"));
        QVERIFY(!f.api->resolveTargetDeviceIp().has_value());
        QCOMPARE(f.player.requests().size(), 0);
    }

    void queryValuesArriveUnchanged() {
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("GET", kCommandRoute, FakeReply::json(R"({"code":200})"));
        // Holds the characters that would break a query if sent raw: & ends a value, # starts the
        // fragment, + may be read as a space and % starts an escape. Both strings have to come
        // back exactly as given, so they must be encoded once and not twice.
        const QString name = QStringLiteral("Rock & Roll #1 + 50% 周杰伦/晴天?x=1");
        const QString path = QStringLiteral("/mnt/usb/A&B+C #2 100%.flac");
        // The fourth argument is the cue track. With 0 the path gets no track suffix, so song_path
        // must equal the path as given. The first entry of the last argument arrives as
        // metadata_key_source.
        const MusicCommandResult r =
            ApiTestFixture::await(f.playback->playMusic(path, name, QStringLiteral("single"), 0, {QStringLiteral("local"), {}, {}, {}, {}}));
        QVERIFY(r.success);
        const RecordedRequest sent = f.player.requests(kCommandRoute).first();
        QCOMPARE(sent.queryValue("song_name"), name);
        QCOMPARE(sent.queryValue("song_path"), path);
        QCOMPARE(sent.queryValue("action"), QStringLiteral("play"));
        QCOMPARE(sent.queryValue("ip"), QStringLiteral("127.0.0.1"));
        QCOMPARE(sent.queryValue("metadata_key_source"), QStringLiteral("local"));
        // No id was passed in, so one is generated with the prefix play_. The same id must go out
        // under all three names, or the device could see one command as several.
        QVERIFY(sent.queryValue("requestId").startsWith(QStringLiteral("play_")));
        QCOMPARE(sent.queryValue("request_id"), sent.queryValue("requestId"));
        QCOMPARE(sent.queryValue("clientCommandId"), sent.queryValue("requestId"));
    }

    // An id supplied by the caller replaces the generated one. It is given under request_id, yet
    // must also fill requestId and, for the actions that carry it, clientCommandId.
    void callerRequestIdIsReusedEverywhere() {
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("GET", kCommandRoute, FakeReply::json(R"({"code":1})"));
        StrictUrlQuery q;
        // The spaces around the id are there to be trimmed: " r-7 " has to arrive as "r-7".
        q.set(QStringLiteral("request_id"), QStringLiteral(" r-7 "));
        QVERIFY(ApiTestFixture::await(f.playback->sendMusicCommand(QStringLiteral("collectSong"), q)));
        QVERIFY(ApiTestFixture::await(f.playback->sendMusicCommand(QStringLiteral("scan_folder"), q)));
        // Indexing by position works because each command is awaited before the next one is sent,
        // so the recording order is the call order.
        const auto sent = f.player.requests(kCommandRoute);
        QCOMPARE(sent[0].queryValue("requestId"), QStringLiteral("r-7"));
        QCOMPARE(sent[0].queryValue("clientCommandId"), QStringLiteral("r-7"));
        QCOMPARE(sent[1].queryValue("clientCommandId"), QString());  // not one of the listed actions
    }

    void cueTrackAndOffsets() {
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("GET", kCommandRoute, FakeReply::json(R"({"code":1})"));
        // The path is trimmed before the track is appended: " /m/album.cue " with track 3 becomes
        // "/m/album.cue#track3". The track number is also sent by itself as cue_track_id.
        ApiTestFixture::await(f.playback->playMusic(QStringLiteral(" /m/album.cue "), QStringLiteral("t"), {}, 3));
        // With 0 and -5 passed in, the start offset must arrive as "0" under both spellings: it is
        // neither left out for being zero nor sent as a negative number.
        ApiTestFixture::await(f.playback->collectSong(QStringLiteral("t"), QStringLiteral("/m/a.flac"), true, 0, -5));
        const auto sent = f.player.requests(kCommandRoute);
        QCOMPARE(sent[0].queryValue("song_path"), QStringLiteral("/m/album.cue#track3"));
        QCOMPARE(sent[0].queryValue("cue_track_id"), QStringLiteral("3"));
        QCOMPARE(sent[1].queryValue("startOffset"), QStringLiteral("0"));
        QCOMPARE(sent[1].queryValue("start_offset"), QStringLiteral("0"));
    }

    // With a control context, a general success code isn't enough. The reply has to say that the
    // mode was applied, and the mode it reports must be the requested one.
    void playModeWithControlContextChecksActualMode_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("success");
        // Both fields are text on purpose and must be read as values. Against this reply a request
        // for mode 2 matches actualMode 2 and succeeds, while mode 3 fails although applied is
        // "1".
        const QByteArray applied = R"({"code":1,"applied":"1","actualMode":"2"})";
        QTest::newRow("mode 2 applied") << applied << 2 << true;
        QTest::newRow("mode 3 not applied") << applied << 3 << false;
        // The same body counts as success for nextTrack in commandOutcomes; here it doesn't,
        // because it reports no actual mode.
        QTest::newRow("data true does not count") << QByteArray(R"({"code":0,"data":true})") << 2 << false;
    }
    void playModeWithControlContextChecksActualMode() {
        QFETCH(QByteArray, body);
        QFETCH(int, mode);
        QFETCH(bool, success);
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("GET", kCommandRoute, FakeReply::json(body));
        QCOMPARE(ApiTestFixture::await(f.playback->setPlayMode(QStringLiteral("ctx"), mode, QStringLiteral("qq"),
                                                          QStringLiteral("com.vessany.qqmusic"))).ok(),
                 success);
        // Checked for the failing rows too: the command is sent in every case, and the failure
        // comes from reading the reply.
        QCOMPARE(f.player.requests(kCommandRoute).first().queryValue("packageName"), QStringLiteral("com.vessany.qqmusic"));
    }

    // Here -1 means that no mode could be read. Mode 4 is out of range, "mode" is accepted in
    // place of "playMode" and may be text, and hasPlayMode "false" discards a playMode that would
    // be valid by itself.
    void playModeRead_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("mode");
        QTest::newRow("mode 4 is invalid") << QByteArray(R"({"playMode":4})") << -1;
        QTest::newRow("mode as text") << QByteArray(R"({"mode":"3"})") << 3;
        QTest::newRow("not reported") << QByteArray(R"({"hasPlayMode":"false","playMode":1})") << -1;
    }
    void playModeRead() {
        QFETCH(QByteArray, body);
        QFETCH(int, mode);
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("GET", "/music/play_mode", FakeReply::json(body));
        QCOMPARE(ApiTestFixture::await(f.playback->getPlayMode()).valueOr(-1), mode);
    }

    // Compares the body byte by byte, which also fixes the order of the keys. QJsonObject writes
    // its keys sorted, so building the body with one would put context_name first and fail here.
    void playContextSendsOrderedBody() {
        ApiTestFixture f;
        QVERIFY(f.start());
        // Code 0 with the text "true" as data counts as success, as it does for the plain
        // commands.
        f.player.setRoute("POST", "/music/context/play", FakeReply::json(R"({"code":0,"data":"true"})"));
        PlaybackApi::PlayContextRequest r;
        r.contextType = QStringLiteral("album");
        r.contextName = QStringLiteral("A & B");
        // The path goes out trimmed. The play mode isn't set on the request at all, so "sequence"
        // in the expected body is its default.
        r.targetPath = QStringLiteral(" /m/x.flac ");
        r.trackId = 2;
        QVERIFY(ApiTestFixture::await(f.playback->playMusicContext(r)));
        QCOMPARE(f.player.requests("/music/context/play").first().body,
                 QByteArray(R"({"type":"play_music_context","ip":"127.0.0.1","context_type":"album","context_name":"A & B","target_path":"/m/x.flac","play_mode":"sequence","track_id":2})"));
    }

    // The player answers the mute with code 1, but by then another device is bound. The result
    // must be a failure, or the old device's state would be taken for the new one's.
    void muteReplyFromSwitchedDeviceIsDropped() {
        ApiTestFixture f;
        QVERIFY(f.start());
        FakeReply late = FakeReply::json(R"({"code":1})");
        // Leaves a gap between the arrival of the request and its reply, in which the test can
        // switch devices.
        late.delayMs = 50;
        f.player.setRoute("POST", "/settings/command", late);
        auto pending = f.clients->deviceSettings->setMusicMuted(true);
        QVERIFY(f.player.waitForRequest("/settings/command"));
        f.bindDevice({QStringLiteral("Other"), QStringLiteral("127.0.0.250"), 5000, {}});
        QVERIFY(!ApiTestFixture::await(std::move(pending)).ok());
        QCOMPARE(f.player.requests("/settings/command").first().body,
                 QByteArray(R"({"type":"changeDevicesSettings","operate":"changeMusicMute","muted":true})"));
    }

    // ---- search play -------------------------------------------------------

    void searchPlayReceipts_data() {
        // The envelope column says whether the outer reply reported success. It is passed in apart
        // from the payload because either of them can fail the play.
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<bool>("envelope");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("errorCode");
        QTest::addColumn<QString>("message");
        // Accepted needs all of it: a good envelope, accepted true, the id that was sent and a
        // confirming status. The payload has no message, so the standard one is filled in.
        QTest::newRow("playing") << QByteArray(R"({"accepted":true,"requestId":"r1","status":"playing"})") << true
                                 << true << "playing" << "" << "命令已提交";
        // The receipt belongs to request r2 while r1 was sent, so it proves nothing about this
        // play. That is the one case in the table with the code invalid_response.
        QTest::newRow("other id") << QByteArray(R"({"accepted":true,"requestId":"r2","status":"playing"})") << true
                                  << false << "error" << "invalid_response" << "设备返回了无效的搜索点播回执";
        // A refusal outweighs the status: the device says "playing", but the result reads "error".
        QTest::newRow("refused") << QByteArray(R"({"accepted":false,"requestId":"r1","status":"playing"})") << true
                                 << false << "error" << "playback_failed" << "设备返回了无效的搜索点播回执";
        // The id " r1 " matches once trimmed, otherwise the code would be invalid_response as for
        // the other id. The play fails because "queued" isn't a confirmation that it started.
        QTest::newRow("queued") << QByteArray(R"({"accepted":true,"requestId":" r1 ","status":"queued"})") << true
                                << false << "error" << "playback_failed" << "设备返回了无效的搜索点播回执";
        QTest::newRow("envelope failed") << QByteArray(R"({"accepted":true,"requestId":"r1","status":"accepted"})")
                                         << false << false << "error" << "playback_failed" << "设备返回了无效的搜索点播回执";
        // When the device names its own error code and message, both are kept in place of the
        // defaults.
        QTest::newRow("device code") << QByteArray(R"({"accepted":false,"requestId":"r1","errorCode":"E9","message":"m"})")
                                     << true << false << "error" << "E9" << "m";
    }
    void searchPlayReceipts() {
        QFETCH(QByteArray, payload);
        QFETCH(bool, envelope);
        QFETCH(bool, accepted);
        QFETCH(QString, status);
        QFETCH(QString, errorCode);
        QFETCH(QString, message);
        // Feeds the parser directly, without HTTP. The last argument is the id that was sent,
        // which the receipt has to echo.
        const SearchPlayResult r =
            SearchPlayResult::fromPayload(QJsonDocument::fromJson(payload).object(), envelope, QStringLiteral("r1"));
        QCOMPARE(r.accepted, accepted);
        QCOMPARE(r.status, status);
        QCOMPARE(r.errorCode, errorCode);
        QCOMPARE(r.message, message);
    }

    // A status of 0 isn't an HTTP status; it marks the row where the player cuts the connection
    // without replying.
    void searchPlayOverHttp_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("errorCode");
        QTest::addColumn<int>("outcome");  // what the play comes to (OutcomeKind; None: taken)
        QTest::newRow("confirmed") << 200
                                   << QByteArray(R"({"code":1,"data":{"accepted":true,"requestId":"q1","status":"playing"}})")
                                   << "" << int(OutcomeKind::None);
        // A player without this route may still answer 200, so the message text has to be
        // recognised. The result is then unsupported, the same as for a plain 405.
        QTest::newRow("unknown route text") << 200 << QByteArray(R"({"code":0,"message":"Unknown request path"})")
                                            << "unsupported" << int(OutcomeKind::Refused);
        QTest::newRow("405") << 405 << QByteArray() << "unsupported" << int(OutcomeKind::Refused);
        // A status is the player's answer; a cut connection is none.
        QTest::newRow("500") << 500 << QByteArray(R"({"message":"x"})") << "transport_error" << int(OutcomeKind::Refused);
        // The error code is the same as for the 500 row, so callers that need to tell a refusal
        // from a lost connection have to look at the outcome kind.
        QTest::newRow("connection cut") << 0 << QByteArray() << "transport_error" << int(OutcomeKind::Connection);
    }
    void searchPlayOverHttp() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, errorCode);
        QFETCH(int, outcome);
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("POST", "/music/search/play", status ? FakeReply::json(body, status) : FakeReply::drop());
        const SearchPlayResult r = ApiTestFixture::await(
            f.playback->playSearchSongKeepingQueue({{"title", "晴天"}}, QStringLiteral("play_now"), QStringLiteral("q1"),
                                              QStringLiteral("local")));
        QCOMPARE(r.errorCode, errorCode);
        const Outcome<> played = r.outcome();
        // The kind is asked for only when the outcome failed; a success is mapped to None so that
        // one int column covers both.
        QCOMPARE(int(played.ok() ? OutcomeKind::None : played.kind()), outcome);
        // This holds for the cut connection as well, as the player records the request before
        // dropping it. The caller's id q1 goes out unchanged, and the item is nested as given.
        QCOMPARE(f.player.requests("/music/search/play").first().body,
                 QByteArray(R"({"version":1,"requestId":"q1","source":"local","operation":"play_now","item":{"title":"晴天"}})"));
    }

    void searchPlayReceiveTimeoutIsTransportError() {
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("POST", "/music/search/play", FakeReply::hang());
        auto pending = f.playback->playSearchSongKeepingQueue({}, QStringLiteral("play_now"), QStringLiteral("q"), QStringLiteral("local"));
        QVERIFY(f.player.waitForRequest("/music/search/play"));
        // Without a reply the error code is transport_error, as for a 500 or a cut connection. The
        // timeout shows only in the outcome kind.
        const SearchPlayResult r = f.awaitTimedOut(std::move(pending), 15'001);
        QCOMPARE(r.errorCode, QStringLiteral("transport_error"));
        // The player never answered: the play fails as a timeout, not as the player refusing it.
        QVERIFY(!r.outcome().ok());
        QCOMPARE(r.outcome().kind(), OutcomeKind::Timeout);
    }

    // ---- capability probe -----------------------------------------------------

    void searchPlayProbe_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("message");
        const int available = int(SearchPlayCapabilitiesProbeStatus::available);
        const int unsupported = int(SearchPlayCapabilitiesProbeStatus::unsupported);
        const int failed = int(SearchPlayCapabilitiesProbeStatus::failed);
        // The version is text and the sources are a JSON list packed into a string. Both must be
        // unpacked, and the blank source is dropped: "local", " " and "qq" leave two.
        QTest::newRow("available") << 200
                                   << QByteArray("{\"code\":1,\"data\":{\"accepted\":true,\"version\":\"1\",\"sources\":\"[\\\"local\\\",\\\" \\\",\\\"qq\\\"]\"}}")
                                   << available << "";
        // The text is matched without regard to case and is found under msg as well as message.
        QTest::newRow("unknown route") << 200 << QByteArray(R"({"code":0,"msg":"UNKNOWN REQUEST PATH"})") << unsupported
                                       << "当前设备不支持保留队列点播";
        // Any other refusal is failed and not unsupported: "later" says nothing about whether the
        // device has the feature. Its own message is passed on.
        QTest::newRow("refused by device") << 200 << QByteArray(R"({"code":0,"message":"later"})") << failed << "later";
        QTest::newRow("not accepted") << 200 << QByteArray(R"({"code":1,"data":{"accepted":false}})") << failed
                                      << "设备未接受搜索点播能力查询";
        QTest::newRow("sources not a list") << 200 << QByteArray(R"({"code":1,"data":{"accepted":true,"sources":5}})")
                                            << failed << "设备搜索点播能力来源列表解析失败";
        // 501 means that the feature isn't there. 503 and 400 leave the question open, so they are
        // failed; the 503 text names the status and the 400 text doesn't.
        QTest::newRow("501") << 501 << QByteArray() << unsupported << "当前设备不支持保留队列点播";
        QTest::newRow("503") << 503 << QByteArray() << failed << "设备服务异常 (HTTP 503)，查询设备能力失败";
        QTest::newRow("400") << 400 << QByteArray() << failed << "查询设备能力失败，请检查网络和设备状态";
    }
    void searchPlayProbe() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, result);
        QFETCH(QString, message);
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("GET", "/music/search/capabilities", FakeReply::json(body, status));
        const auto r = ApiTestFixture::await(f.api->probeSearchPlayCapabilities());
        QCOMPARE(int(r.status), result);
        QCOMPARE(r.message.value_or(QString()), message);
        // Of the rows above, the available one is where these values matter: the version "1" is
        // read as the number 1 and the blank source isn't counted.
        if (r.capabilities) {
            QCOMPARE(r.capabilities->version, 1);
            QVERIFY(r.capabilities->supports(QStringLiteral("qq")));
            QCOMPARE(r.capabilities->sources.size(), 2);
        }
    }

    void probeAnswerFromSwitchedDeviceIsNotRead() {
        ApiTestFixture f;
        QVERIFY(f.start());
        FakeReply late = FakeReply::json(R"({"code":1,"data":{"accepted":true,"version":1,"sources":["local"]}})");
        late.delayMs = 50;
        f.player.setRoute("GET", "/music/search/capabilities", late);
        auto pending = f.api->probeSearchPlayCapabilities();
        QVERIFY(f.player.waitForRequest("/music/search/capabilities"));
        // Clearing the device while the reply is under way makes the answer stale. The probe has
        // to report failed, although the body by itself would read as available.
        f.clearDevice();
        const auto r = ApiTestFixture::await(std::move(pending));
        QCOMPARE(r.status, SearchPlayCapabilitiesProbeStatus::failed);
        QVERIFY(r.message->startsWith(QStringLiteral("查询设备能力异常: stale_device_endpoint")));
    }

    // ---- binding -----------------------------------------------------------------

    void binding() {
        ApiTestFixture f;
        QVERIFY(f.start(false));
        // The starting point for the comparison further down; the test doesn't rely on the
        // generation beginning at any fixed number.
        const quint64 g0 = f.api->deviceEndpointGeneration();
        // Port 0 means not given and becomes 5000. The serial number is trimmed and put in upper
        // case: " ab12c " becomes "AB12C".
        f.bindDevice({QStringLiteral("A"), QStringLiteral("10.0.0.5"), 0, QStringLiteral(" ab12c ")});
        QCOMPARE(f.api->baseUrl(), QStringLiteral("http://10.0.0.5:5000"));
        QCOMPARE(f.api->currentDeviceSn(), QStringLiteral("AB12C"));
        f.bindDevice({QStringLiteral("A"), QStringLiteral("10.0.0.5"), 8080, {}});
        QCOMPARE(f.api->baseUrl(), QStringLiteral("http://10.0.0.5:8080"));

        // The secondary slot never takes over the current device's requests.
        f.api->setBonsoirDevice({QStringLiteral("B"), QStringLiteral("10-0-0-9.local."), 8080, {}});
        QCOMPARE(f.api->baseUrl(), QStringLiteral("http://10.0.0.5:8080"));
        QCOMPARE(f.api->resolveTargetDeviceIp().value(), QStringLiteral("10.0.0.5"));
        f.clearDevice();
        f.clearDevice();
        // Two binds, one secondary device and two clears make five calls, yet the generation has
        // risen by four, so it isn't a plain count of calls.
        QCOMPARE(f.api->deviceEndpointGeneration(), g0 + 4);
        QCOMPARE(f.api->baseUrl(), QStringLiteral("http://10.0.0.9:5000"));
        QCOMPARE(f.api->resolveTargetDeviceIp().value(), QStringLiteral("10.0.0.9"));
        QVERIFY(f.api->hasActiveDeviceEndpoint());
        f.api->clearBonsoirDevice();
        QVERIFY(!f.api->hasActiveDeviceEndpoint());
    }

    void registration() {
        ApiTestFixture f;
        QVERIFY(f.start(false));
        f.player.setRoute("GET", "/service/connection", FakeReply::json(R"({"code":200,"sn":"SN1","websocketPort":5100})"));
        // The device is passed in directly, so registering works while no current device is bound.
        const ApiService::Device device{QStringLiteral("P"), f.player.host(), 0, {}};
        const auto ok = ApiTestFixture::await(f.api->connectToMdnsDevice(device));
        QVERIFY(ok.ok());
        QCOMPARE(ok->code, 200);
        QCOMPARE(ok->sn, QStringLiteral("SN1"));
        QCOMPARE(ok->websocketPort, 5100);
        QCOMPARE(f.player.requests("/service/connection").first().queryValue("ip"), QStringLiteral("127.0.0.1"));

        CancelToken token;
        // Cancelled before the call, so nothing may be sent: the request count stays at 1 from the
        // first registration. Cancelling comes back as an error, unlike the failures that are
        // answered with code -1.
        token.cancel(QStringLiteral("gone"));
        const auto cancelled = ApiTestFixture::await(f.api->connectToMdnsDevice(device, token));
        QCOMPARE(cancelled.error.kind, ApiError::Kind::Cancelled);
        QCOMPARE(f.player.requestCount("/service/connection"), 1);
    }

    // A refusal is logged as one, not as a success (both roads).
    void aRefusedRegistrationIsLoggedAsRefused() {
        ApiTestFixture f;
        QVERIFY(f.start(false));
        f.player.setRoute("GET", "/service/connection", FakeReply::json(R"({"code":0,"message":"busy"})"));
        // The message handler is a plain function pointer, so its lambda can't capture and needs a
        // static to write to. A static outlives the call, hence the clear.
        static QStringList lines;
        lines.clear();
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
            if (m.contains(QStringLiteral("[ApiService"))) lines << m;
        });
        const ApiService::Device device{QStringLiteral("P"), f.player.host(), 0, {}};
        const auto mdns = ApiTestFixture::await(f.api->connectToMdnsDevice(device));
        f.api->setBonsoirDevice(device);
        const ConnectionResponse bonsoir = ApiTestFixture::await(f.api->connectToBonsoirDevice());
        // Put back before the first check: a failing QCOMPARE or QVERIFY2 returns from the
        // function at once and would leave the handler installed for the tests that follow.
        qInstallMessageHandler(previous);
        QCOMPARE(mdns->code, 0);
        QCOMPARE(bonsoir.code, 0);
        const QString log = lines.join(u'\n');
        QVERIFY2(!log.contains(QStringLiteral("连接成功")), qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("mDNS设备拒绝连接: code=0")), qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("Bonsoir设备拒绝连接: code=0")), qPrintable(log));
    }

    // Every failure but a cancellation is an answer with code -1.
    void registrationFailuresAnswerCodeMinusOne_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("500") << 500 << QByteArray("{}");
        QTest::newRow("not an object") << 200 << QByteArray("[]");
        // Registration is stricter than the playback commands, which accept "200" as text. Here a
        // code or port of the wrong type spoils the whole answer.
        QTest::newRow("code as text") << 200 << QByteArray(R"({"code":"200"})");
        QTest::newRow("port as text") << 200 << QByteArray(R"({"code":1,"websocketPort":"5100"})");
    }
    void registrationFailuresAnswerCodeMinusOne() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("GET", "/service/connection", FakeReply::json(body, status));
        f.player.setRoute("GET", "/service/disConnect", FakeReply::json(body, status));
        const ApiService::Device device{QStringLiteral("P"), f.player.host(), 0, {}};
        const auto mdns = ApiTestFixture::await(f.api->connectToMdnsDevice(device));
        // The call counts as answered even though the registration failed, so callers must look at
        // the code and not just at ok().
        QVERIFY(mdns.ok());
        QCOMPARE(mdns->code, -1);
        QCOMPARE(ApiTestFixture::await(f.api->disconnectFromMdnsDevice(device)), ConnectionResponse::defaultValue());
        // The fixture started with a bound device; it is cleared so that the secondary one is
        // alone when it registers.
        f.clearDevice();
        f.api->setBonsoirDevice(device);
        QCOMPARE(ApiTestFixture::await(f.api->connectToBonsoirDevice()).code, -1);
        // One request for each of the two registrations, so a failure isn't retried. The
        // unregistration goes to its own route and isn't counted here.
        QCOMPARE(f.player.requestCount("/service/connection"), 2);
    }

    void unregistration() {
        ApiTestFixture f;
        QVERIFY(f.start(false));
        f.player.setRoute("GET", "/service/disConnect", FakeReply::json(R"({"code":1})"));
        // An address of blanks counts as none: the answer is code -1 and no request is made.
        QCOMPARE(ApiTestFixture::await(f.api->disconnectFromMdnsDevice({QStringLiteral("P"), QStringLiteral("  "), 0, {}})).code, -1);
        QCOMPARE(f.player.requestCount("/service/disConnect"), 0);
        const auto done = ApiTestFixture::await(f.api->disconnectFromMdnsDevice({QStringLiteral("P"), f.player.host(), 0, {}}));
        QCOMPARE(done.code, 1);
        QCOMPARE(f.player.requests("/service/disConnect").first().queryValue("ip"), QStringLiteral("127.0.0.1"));
    }
};

// Supplies a main() with a QCoreApplication, so the tests have an event loop for the network
// without needing a display.
QTEST_GUILESS_MAIN(TestApiServiceCommands)
#include "tst_api_service_commands.moc"
