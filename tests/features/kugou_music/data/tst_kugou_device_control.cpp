/*
 * Runs the device control service against a stage with a fake player and a clock that moves only
 * when a test moves it, then checks both the reply the service gives and the requests the player
 * recorded. Tests that need the service start a stage first, then set the player's behaviour
 * through the fake's fields or a replaced route, and let the stage's finish drive the coroutine to
 * its end. Finish takes true where the service waits on the clock between polls. Its result is
 * nested: the outer value says the call ended, the inner one that a reply exists. Pure reply and
 * JSON rules are tested without a stage.
 */
#include "features/kugou_music/data/kugou_auth_service.h"
#include "features/kugou_music/data/kugou_device_control_service.h"
#include "kugou_stage.h"
#include <QJsonDocument>
#include <QtTest>

namespace {
using Control = KugouMusicDeviceControlService;

// Ids count from 1 while play indexes count from 0, so the track at index i has the id s(i+1).
// With tracks(2) and start index 1 the player must end up on s2.
QList<KugouDeviceTrack> tracks(int n) {
    QList<KugouDeviceTrack> out;
    for (int i = 1; i <= n; ++i)
        out.append({.id = QStringLiteral("s%1").arg(i), .title = QStringLiteral("Song %1").arg(i)});
    return out;
}

// Malformed text does not fail here: it gives an empty object, so a typo in a literal shows up
// only as a later mismatch.
QJsonObject json(const char* text) { return QJsonDocument::fromJson(text).object(); }

// Call this only after a play request has reached the player, since last() needs a non-empty list.
QJsonObject lastPlayBody(const KugouStage& s) {
    return QJsonDocument::fromJson(s.player.requests(QStringLiteral("/kugou/music/single")).last().body).object();
}
}  // namespace

// The play hand-over to the player: confirmation by polling, resends, stale
// plays, and the login check that takes over the player's login.
class TestKugouDeviceControl : public QObject {
    Q_OBJECT
private slots:
    void pendingPlayIsConfirmedByItsResult() {
        KugouStage s;
        QVERIFY(s.start());
        // Two result queries answer that the play is still pending and the third confirms it,
        // which makes the 3 result requests below for a single send. A resend in that time would
        // raise the count of play requests above 1.
        s.kugou.pollsBeforePlaying = 2;
        const auto reply = s.finish(s.service->deviceControl()->playTrackList(tracks(2), 1, std::nullopt), true);
        QVERIFY(reply && *reply);
        QVERIFY(Control::isSuccess(*reply));
        QCOMPARE((*reply)->value("message").toString(), QStringLiteral("play_success"));
        QCOMPARE(s.kugou.playingSongId(), QStringLiteral("s2"));
        QCOMPARE(s.player.requestCount(QStringLiteral("/kugou/music/single")), 1);
        QCOMPARE(s.player.requestCount(QStringLiteral("/kugou/music/single/result")), 3);
        // A confirmed play must also give up its pending mark, otherwise the service would still
        // report a play in progress after the reply was returned.
        QVERIFY(!s.service->deviceControl()->hasPendingPlayback());
    }

    void alwaysPendingPlayerGetsThreeSendsThenTheBufferedAnswer() {
        KugouStage s;
        QVERIFY(s.start());
        s.kugou.playMode = FakePlayerKugou::PlayMode::AlwaysPending;
        // This is the stage's clock, so the whole confirmation window passes without the test
        // waiting for it in real time.
        const qint64 started = s.clock.nowMs();
        const auto reply = s.finish(s.service->deviceControl()->playTrackList(tracks(1), 0, std::nullopt), true);
        QVERIFY(reply && *reply);
        QVERIFY(s.clock.nowMs() - started >= Control::kConfirmWindowMs);
        // The first send plus two resends, while the result polling goes on across them: 20000 ms
        // / 800 ms gives 25 queries in all, not 25 for each send.
        QCOMPARE(s.player.requestCount(QStringLiteral("/kugou/music/single")), 3);
        // One result query every 800 ms for 20 s.
        QCOMPARE(s.player.requestCount(QStringLiteral("/kugou/music/single/result")), 25);
        // Code 100 is no final answer, yet it counts as a success when the window ends: the player
        // has taken the play and is still loading. The user then reads the buffering text instead
        // of an error.
        QCOMPARE((*reply)->value("code").toInt(), 100);
        QVERIFY(Control::isSuccess(*reply));
        QCOMPARE(Control::messageOf(*reply, {}), QStringLiteral("弱网下歌曲仍在缓冲，请稍候"));
        // The resends are the same request.
        const auto sends = s.player.requests(QStringLiteral("/kugou/music/single"));
        // The first and the last send must carry the same requestId; a resend built as a new play
        // would differ here.
        QCOMPARE(QJsonDocument::fromJson(sends.first().body).object().value("requestId"),
                 QJsonDocument::fromJson(sends.last().body).object().value("requestId"));
    }

    void emptyQueueResultEndsThePlay() {
        KugouStage s;
        QVERIFY(s.start());
        // The answer to the result query is final, unlike a pending one. The polling has to stop
        // on it at once, which is why one result query is expected even though the window has
        // hardly begun.
        s.kugou.resultOverride = json(R"({"code":404,"message":"empty_queue","data":{}})");
        const auto reply = s.finish(s.service->deviceControl()->playTrackList(tracks(1), 0, std::nullopt), true);
        QVERIFY(reply && *reply);
        QVERIFY(!Control::isSuccess(*reply));
        // The raw message empty_queue is replaced by a readable text. The fallback is passed only
        // to show that it is not used when the message is a known one.
        QCOMPARE(Control::messageOf(*reply, QStringLiteral("fallback")), QStringLiteral("未找到可播放歌曲，请检查设备网络后重试"));
        QCOMPARE(s.player.requestCount(QStringLiteral("/kugou/music/single/result")), 1);
    }

    // Two plays overlap here. The older one is left waiting between polls, the newer one runs to
    // its end, and only then is the older one's outcome read. It must end as a success marked
    // stale, so that its caller reports no failure for a play the user has replaced.
    void newerPlayMakesTheOlderOneAStaleSuccess() {
        KugouStage s;
        QVERIFY(s.start());
        s.kugou.playMode = FakePlayerKugou::PlayMode::AlwaysPending;
        Control& control = *s.service->deviceControl();
        // The outer optional says whether the older play has ended, the inner one holds its reply.
        // The detached coroutine shares ownership, so it still has a place to write to if a failed
        // check leaves the test early.
        auto older = std::make_shared<std::optional<std::optional<QJsonObject>>>();
        // The lambda takes its inputs as parameters and captures nothing: parameters are kept in
        // the coroutine's frame, while captures would live in the closure and could be gone when
        // the coroutine resumes.
        auto run = [](Control& c, std::shared_ptr<std::optional<std::optional<QJsonObject>>> out) -> QCoro::Task<> {
            *out = co_await c.playTrackList(tracks(1), 0, std::nullopt);
        };
        // The older play is started detached because finish would drive it to its end, and the
        // newer play has to arrive while it is still waiting.
        Async::startDetached(run(control, older), "older play");
        // The older play is confirming once its first result query went out.
        QVERIFY(s.player.waitForRequest(QStringLiteral("/kugou/music/single")));
        // An active timer shows that the older play now waits on the clock for its next poll.
        // Changing the play mode before that could let it be confirmed as an ordinary play.
        QTRY_VERIFY(s.clock.activeTimerCount() > 0);
        s.kugou.playMode = FakePlayerKugou::PlayMode::Immediate;
        const auto newer = s.finish(control.playTrackList(tracks(3), 2, std::nullopt), true);
        QVERIFY(newer && *newer);
        // One more poll interval wakes the older play if it is still waiting, so that it can
        // notice it has been replaced.
        s.clock.advance(Control::kPollIntervalMs);
        QTRY_VERIFY(older->has_value());
        const std::optional<QJsonObject>& stale = **older;
        QVERIFY(stale);
        QCOMPARE(stale->value("message").toString(), QStringLiteral("play_success"));
        // The message is the same as for a real success; this flag alone tells the two apart in
        // the reply.
        QVERIFY(stale->value("data").toObject().value("stale").toBool());
        // Index 2 of the newer list is s3. The older play would have left s1, so its late end must
        // not touch what the player plays.
        QCOMPARE(s.kugou.playingSongId(), QStringLiteral("s3"));
    }

    // The start index is clamped to the tracks that remain: with five of them, -3 becomes 0 and 99
    // becomes 4.
    void startIndexIsClampedAndBlankTracksAreDropped_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("sent");
        QTest::newRow("-3 of 5") << -3 << 0;
        QTest::newRow("99 of 5") << 99 << 4;
        // An index in range is sent unchanged and counts within the filtered list. The list handed
        // in is s1, blank, s2, s3, s4, s5, so the 2 that is sent points at s3 in the body.
        QTest::newRow("2 of 5") << 2 << 2;
    }
    void startIndexIsClampedAndBlankTracksAreDropped() {
        QFETCH(int, start);
        QFETCH(int, sent);
        KugouStage s;
        QVERIFY(s.start());
        s.kugou.playMode = FakePlayerKugou::PlayMode::Immediate;
        QList<KugouDeviceTrack> list = tracks(5);
        // The blank track brings the list to six entries, and its id is spaces rather than empty,
        // so it is dropped only if the id is trimmed first. The body must hold five tracks again.
        list.insert(1, {.id = QStringLiteral("   ")});
        QVERIFY(s.finish(s.service->deviceControl()->playTrackList(list, start, std::nullopt), true));
        const QJsonObject body = lastPlayBody(s);
        QCOMPARE(body.value("currentIndex").toInt(), sent);
        QCOMPARE(body.value("tracks").toArray().size(), 5);
        QCOMPARE(body.value("action").toString(), QStringLiteral("play"));
    }

    void blankTracksSendNothing() {
        KugouStage s;
        QVERIFY(s.start());
        // A list with nothing left after the drop ends at once: the outer value is set because the
        // call finished, the inner one is empty because no reply exists. The clock is not moved,
        // as there is nothing to wait for.
        const auto reply = s.finish(s.service->deviceControl()->playTrackList({{.id = QStringLiteral(" ")}}, 0, std::nullopt));
        QVERIFY(reply && !*reply);
        QCOMPARE(s.player.requestCount(QStringLiteral("/kugou/music/single")), 0);
    }

    // Every Kugou play reads its reply by one rule: only the player's own refusal is said as one.
    void aPlayThatGotNoAnswerIsNotSaidAsARefusal_data() {
        // The kinds travel as plain int columns, and None in this column selects a reply that did
        // arrive.
        QTest::addColumn<int>("error");  // ApiError::Kind; None: the player answered `answer`
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("said");
        const int answered = int(ApiError::Kind::None);
        QTest::newRow("taken") << answered << json(R"({"code":200,"message":"play_success"})") << int(OutcomeKind::None)
                               << QString();
        QTest::newRow("refused in its words") << answered << json(R"({"code":500,"message":"歌曲不可播放"})")
                                              << int(OutcomeKind::Refused) << u"歌曲不可播放"_qs;
        // A refusal without a message takes the fallback text handed to playAnswer, whereas the
        // row above keeps the player's own words.
        QTest::newRow("refused without words") << answered << json(R"({"code":500})") << int(OutcomeKind::Refused)
                                               << u"歌曲播放失败"_qs;
        // Code 401 is kept apart from the other refusals, so that a caller can ask for a login
        // instead of reporting an unplayable song.
        QTest::newRow("signed out on the player") << answered << json(R"({"code":401,"message":"未登录"})")
                                                  << int(OutcomeKind::NotSignedIn) << u"未登录"_qs;
        // The failure rows leave the text empty, which skips the message check; for them only the
        // kind counts. Both time-out kinds of the call end up as the same Timeout outcome.
        QTest::newRow("answer never came") << int(ApiError::Kind::ReceiveTimeout) << QJsonObject() << int(OutcomeKind::Timeout)
                                           << QString();
        QTest::newRow("call timed out") << int(ApiError::Kind::Timeout) << QJsonObject() << int(OutcomeKind::Timeout) << QString();
        QTest::newRow("connection lost") << int(ApiError::Kind::Connection) << QJsonObject() << int(OutcomeKind::Connection)
                                         << QString();
        QTest::newRow("no player") << int(ApiError::Kind::EndpointUnavailable) << QJsonObject()
                                   << int(OutcomeKind::NotConnected) << QString();
    }
    void aPlayThatGotNoAnswerIsNotSaidAsARefusal() {
        QFETCH(int, error);
        QFETCH(QJsonObject, answer);
        QFETCH(int, kind);
        QFETCH(QString, said);
        // Builds what a call to the player would return, either an answer or a transport failure,
        // and passes it through the same two steps: playReplyOf, then playAnswer.
        const auto result = error == int(ApiError::Kind::None)
                                ? ApiResult<DeviceServiceReply>::success(DeviceServiceReply::fromJson(answer))
                                : ApiResult<DeviceServiceReply>::failure(ApiError::make(ApiError::Kind(error), u"no answer"_qs));
        const Outcome<> read = Control::playAnswer(Control::playReplyOf(result), u"歌曲播放失败"_qs);
        // A successful outcome is mapped to None here, so that kind() is asked only of a failed
        // one.
        QCOMPARE(int(read.ok() ? OutcomeKind::None : read.kind()), kind);
        if (!said.isEmpty()) QCOMPARE(read.message(), said);
    }

    // The player cuts the play request off: the play fails as a lost connection, not a refusal.
    void aPlayWhoseConnectionDropsFailsAsThat() {
        KugouStage s;
        QVERIFY(s.start());
        // Only the play route is replaced, so the failure comes from the send itself and not from
        // a result query.
        s.player.setRoute("POST", "/kugou/music/single", FakeReply::drop());
        const auto reply = s.finish(s.service->deviceControl()->playTrackList(tracks(1), 0, std::nullopt), true);
        QVERIFY(reply);
        const Outcome<> read = Control::playAnswer(*reply, u"歌曲播放失败"_qs);
        QVERIFY(!read.ok());
        QCOMPARE(read.kind(), OutcomeKind::Connection);
        // A failed send must clear the pending mark too, not only a confirmed play.
        QVERIFY(!s.service->deviceControl()->hasPendingPlayback());
    }

    void listAddTimeoutCountsAsPending() {
        KugouStage s;
        QVERIFY(s.start());
        // Code 408 with this text means the player did not confirm the add in time, though it may
        // still carry it out. The reply is therefore turned into a success with its own text, and
        // the data records that a time-out was read that way.
        s.player.setRoute("POST", "/kugou/music/list/add", FakeReply::json(R"({"code":408,"message":"添加超时，请重试"})"));
        const auto reply = s.finish(s.service->deviceControl()->addSingleToCurrentPlaylist(tracks(1).first()));
        QVERIFY(reply && *reply);
        QVERIFY(Control::isSuccess(*reply));
        QCOMPARE(Control::messageOf(*reply, {}), QStringLiteral("添加指令已发送，请稍候"));
        QVERIFY((*reply)->value("data").toObject().value("timeoutTreatedAsPending").toBool());
    }

    void trackJsonFollowsThePlayersForm() {
        // The id is trimmed, a resource type of spaces falls back to song, and no name is written
        // for a song, while the album card below does write one.
        KugouDeviceTrack song{.id = QStringLiteral(" 123 "), .title = QStringLiteral("T"), .resourceType = QStringLiteral(" ")};
        song.collect = false;
        const QJsonObject j = song.toJson();
        QCOMPARE(j.value("id").toString(), QStringLiteral("123"));
        QCOMPARE(j.value("resourceType").toString(), QStringLiteral("song"));
        QVERIFY(!j.contains("name"));
        // Compared with a JSON false rather than through toBool(), because a missing key would
        // also read as false. An explicit false has to be sent, and under both keys.
        QCOMPARE(j.value("collect"), QJsonValue(false));
        QCOMPARE(j.value("isFavorite"), QJsonValue(false));
        const QJsonObject album = KugouDeviceCard::album("a1", "Album", "Artist", "c.jpg").toResourceTrack().toJson();
        QCOMPARE(album.value("name").toString(), QStringLiteral("Album"));
        QCOMPARE(album.value("resourceType").toString(), QStringLiteral("album"));
    }

    // Only two answers may change the stored login: a 200 that says logged in and brings a token,
    // and a 401. In the other rows the account stored before the check, u-1, stays as it was.
    void loginCheckTakesOverOnlyAnAuthoritativeAnswer_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QString>("stored");   // the user id stored afterwards
        QTest::addColumn<QString>("quality");  // the default quality the state carries; none when empty
        QTest::newRow("200, logged in, token") << QByteArray(R"({"code":200,"data":{"isLogin":true,"auth":{"userId":"u-9","token":"t-9","deviceId":"d"}}})")
                                               << true << QStringLiteral("u-9") << QString();
        // Logged in with an empty token is treated as logged out, since such a login could not be
        // used. The stored account is kept, and the quality in the same reply is still read.
        QTest::newRow("200, logged in, no token: fail-closed, quality kept")
            << QByteArray(R"({"code":200,"data":{"isLogin":true,"auth":{"userId":"u-9","token":""},)"
                          R"("quality":{"defaultQualityKey":"flac","options":[{"key":"flac","label":"SQ"}]}}})")
            << false << QStringLiteral("u-1") << QStringLiteral("flac");
        // The quality may also sit beside data instead of inside it, and the key of its current
        // entry then serves as the default.
        QTest::newRow("quality beside data") << QByteArray(R"({"code":200,"data":{"isLogin":true,"auth":{"userId":"u-9","token":"t-9"}},)"
                                                           R"("quality":{"current":{"key":"hires","label":"Hi-Res"}}})")
                                             << true << QStringLiteral("u-9") << QStringLiteral("hires");
        QTest::newRow("500, logged out: store untouched") << QByteArray(R"({"code":500,"data":{"isLogin":false}})")
                                                          << false << QStringLiteral("u-1") << QString();
        // The code arrives as text here and must count like the number 401. The empty user id
        // stands for a store without a login.
        QTest::newRow("401 text: cleared") << QByteArray(R"({"code":"401","data":{"isLogin":false}})") << false << QString()
                                           << QString();
    }
    void loginCheckTakesOverOnlyAnAuthoritativeAnswer() {
        QFETCH(QByteArray, reply);
        QFETCH(bool, loggedIn);
        QFETCH(QString, stored);
        QFETCH(QString, quality);
        KugouStage s;
        QVERIFY(s.start());
        KugouDeviceLoginState before;
        before.isLoggedIn = true;
        before.userId = QStringLiteral("u-1");
        before.token = QStringLiteral("t-1");
        // An account is stored before the check, so that kept, replaced and cleared can be told
        // apart: u-1, u-9 and empty.
        s.finish(s.service->auth()->applyRemoteAuth(before));
        s.player.setRoute("POST", "/kugou/music/login", FakeReply::json(reply));
        const auto state = s.finish(s.service->deviceControl()->checkLogin());
        QVERIFY(state);
        QCOMPARE(state->isLoggedIn, loggedIn);
        QCOMPARE(state->quality.has_value(), !quality.isEmpty());
        if (state->quality) QCOMPARE(state->quality->defaultQualityKey, quality);
        // Retried because the store may settle after checkLogin has answered. No stored state
        // reads as an empty user id, which is what the cleared row expects.
        QTRY_COMPARE(s.finish(s.service->auth()->getStoredAuthState())->value_or(KugouAuthState{}).userId, stored);
    }
};

// An application object without a GUI is enough here: the tests need an event loop for requests
// and coroutines, but no windows.
QTEST_GUILESS_MAIN(TestKugouDeviceControl)
#include "tst_kugou_device_control.moc"
