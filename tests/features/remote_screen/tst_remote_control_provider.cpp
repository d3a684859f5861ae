/*
 * Drives RemoteControlProvider through whole sessions and judges it by the start messages it
 * sends, its state and its error text. Each test builds its own stage, whose link, peer factory
 * and clock stand in for the player, the media side and time. Time moves only through
 * `clock.advance`, so a limit can be checked to the millisecond, just before it and on it.
 * `starts()` lists the start messages in order with the opening one first, so its size is one more
 * than the number of restarts.
 */
#include "fake_clock.h"
#include "fake_remote_peer.h"
#include "remote_session_stage.h"
#include "features/remote_screen/data/remote_webrtc_service.h"
#include "features/remote_screen/providers/remote_control_provider.h"
#include <QSignalSpy>
#include <QTest>

// The mirroring session's own repairs, over a scripted player: first-frame
// time-outs with the H.265 fall-back, the recovery limit, the WebSocket's
// grace period, the restart queue and the error texts.
namespace {
// Set as the peer's answer before `start()`, it makes the session an H.265 one. Without it the
// stage negotiates H.264.
const QString kH265Answer = QStringLiteral("v=0\r\nm=video 9 UDP/TLS/RTP/SAVPF 98\r\na=rtpmap:98 H265/90000\r\n");
using Stage = RemoteSessionStage;
}  // namespace

class TestRemoteControlProvider : public QObject {
    Q_OBJECT
private slots:
    // An H.265 session gets the shorter wait, 8 s against 14 s, and its restart changes the codec
    // instead of repeating the same attempt.
    void firstFrameTimeouts_data() {
        QTest::addColumn<bool>("h265");
        QTest::addColumn<qint64>("waitMs");
        QTest::addColumn<QString>("reason");
        QTest::newRow("H.265 falls back to H.264") << true << qint64(8000) << "codec_fallback_first_frame_timeout";
        QTest::newRow("H.264 is recovered") << false << qint64(14000) << "automatic_first_frame_timeout";
    }
    void firstFrameTimeouts() {
        QFETCH(bool, h265);
        QFETCH(qint64, waitMs);
        QFETCH(QString, reason);
        Stage s;
        if (h265) s.factory.answerSdp = kH265Answer;
        QVERIFY(s.start());
        QCOMPARE(s.service.isH265Session(), h265);
        // Video is connected but no frame has been drawn: the state is Connected, not Streaming,
        // and the first-frame wait runs.
        s.video(false);
        QCOMPARE(s.provider.state(), RemoteControlState::Connected);
        s.clock.advance(waitMs - 1);
        // One millisecond short of the limit only the opening start has been sent.
        QCOMPARE(s.starts().size(), 1);
        s.clock.advance(1);
        QCOMPARE(s.starts().size(), 2);
        const QJsonObject restart = s.starts().last();
        QCOMPARE(restart.value("restart_reason").toString(), reason);
        QCOMPARE(restart.value("config").toObject().value("width").toInt(), 1280);
        // The forced codec is present only on the fall-back. It is sent twice, at the top of the
        // message and inside its config, and both must say H264.
        QCOMPARE(restart.contains("force_video_codec"), h265);
        if (h265) {
            QCOMPARE(restart.value("force_video_codec").toString(), QStringLiteral("H264"));
            QCOMPARE(restart.value("config").toObject().value("force_video_codec").toString(), QStringLiteral("H264"));
        }
    }

    // Two automatic recoveries are allowed in a row. The opening start and two recoveries make
    // three messages, and the third time-out sends no fourth but ends in Error with a single
    // signal.
    void thirdRecoveryGivesUp_andAFirstFrameResetsTheCount() {
        Stage s;
        QSignalSpy errors(&s.provider, &RemoteControlProvider::errorRaised);
        QVERIFY(s.start());
        s.video(false);
        s.clock.advance(14'000);  // first recovery
        s.video(false);
        s.clock.advance(14'000);  // second
        QCOMPARE(s.starts().size(), 3);
        s.video(false);
        s.clock.advance(14'000);  // a third would be needed
        QCOMPARE(s.starts().size(), 3);
        QCOMPARE(s.provider.state(), RemoteControlState::Error);
        QCOMPARE(s.provider.errorMessage(), QStringLiteral("同屏自动恢复失败，请退出后重新进入同屏"));
        QCOMPARE(errors.size(), 1);

        // A drawn frame starts the count over: two more recoveries after it.
        Stage again;
        // Here the starts are the opening one, a time-out recovery, a capture failure after a
        // drawn frame, and another time-out. That is four starts and three recoveries, one more
        // than the run above allowed, because the frame in between cleared the count.
        QVERIFY(again.start());
        again.video(false);
        again.clock.advance(14'000);
        again.video(true);
        // The id is read at this point because the recovery has started a session since, and a
        // message for any other session is dropped.
        again.reply(again.service.currentSessionId().value(), "capture_failed", {{"retry_after_ms", 0}});
        again.clock.advance(0);
        again.video(false);
        again.clock.advance(14'000);
        QCOMPARE(again.starts().size(), 4);
        QVERIFY(again.provider.state() != RemoteControlState::Error);
    }

    void webSocketGracePeriod() {
        Stage s;
        QVERIFY(s.start());
        s.video(true);
        QCOMPARE(s.provider.state(), RemoteControlState::Streaming);
        // Back within the grace period: the stream goes on untouched.
        s.link.setConnected(false);
        // 9 s away plus 5 s back comes to 14 s, well past the limit of 10.2 s, so a countdown that
        // kept running after the reconnection would show up here as a stop.
        s.clock.advance(9000);
        s.link.setConnected(true);
        s.clock.advance(5000);
        QCOMPARE(s.provider.state(), RemoteControlState::Streaming);
        QCOMPARE(s.starts().size(), 1);
        // Gone for good: stopped 10 s + 200 ms later, resumed when it returns.
        s.link.setConnected(false);
        // 10,000 ms of grace and 200 ms more: at 10,199 the stream still stands, and the next
        // millisecond stops it.
        s.clock.advance(10'199);
        QCOMPARE(s.provider.state(), RemoteControlState::Streaming);
        s.clock.advance(1);
        QCOMPARE(s.provider.state(), RemoteControlState::Disconnected);
        s.link.setConnected(true);
        // Advancing by zero runs work that is already due without letting time pass.
        s.clock.advance(0);
        QCOMPARE(s.starts().size(), 2);
        QCOMPARE(s.starts().last().value("restart_reason").toString(), QStringLiteral("auto_resume"));
    }

    // Requests made during a restart share one waiting place. A, C and D arrive while B runs, each
    // replaces the one before, and D alone is sent once B is answered.
    void restartsDuringARestartApplyOnlyTheLatest() {
        Stage s;
        QVERIFY(s.start());
        s.video(true);
        // With the player silent, B's restart stays open until `answerStart` is called, which
        // leaves room to pile up the other requests.
        s.playerAnswers = false;
        auto config = [](const char* name) { return QJsonObject{{"profile", name}}; };
        std::optional<bool> bResult;
        s.provider.restartRemoteControl(config("B"), "b").then([&](bool ok) { bResult = ok; });
        QVERIFY(s.provider.isRestarting());
        for (const char* name : {"A", "C", "D"}) s.provider.restartRemoteControl(config(name), name).then([](bool) {});
        // The running one's own config: joined, not queued.
        s.provider.restartRemoteControl(config("B"), "b-again").then([](bool) {});
        s.answerStart(s.starts().last());
        QStringList applied;
        // Skips the opening start, leaving the restarts in the order they were sent.
        for (const auto& m : s.starts().mid(1)) applied.append(m.value("config").toObject().value("profile").toString());
        QCOMPARE(applied, (QStringList{"B", "D"}));
        QCOMPARE(s.starts().last().value("restart_reason").toString(), QStringLiteral("D"));
        // D needs its own answer as well, and only after it is the provider no longer restarting.
        s.answerStart(s.starts().last());
        QCOMPARE(bResult, std::optional<bool>(true));
        QVERIFY(!s.provider.isRestarting());
    }

    // Unlike the first-frame wait, this one covers a session whose video never connects. It ends
    // after 10 s in Disconnected, not Error, so the text is read from the signal's argument.
    void connectionTimeoutKeepsItsText() {
        Stage s;
        QSignalSpy errors(&s.provider, &RemoteControlProvider::errorRaised);
        QVERIFY(s.start());  // accepted, but no video ever comes
        s.clock.advance(10'000);
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.first().first().toString(), QStringLiteral("连接超时，设备不支持远程控制功能或网络异常"));
        QCOMPARE(s.provider.state(), RemoteControlState::Disconnected);
    }

    void startFailures_data() {
        QTest::addColumn<bool>("webSocket");
        QTest::addColumn<QString>("text");
        QTest::newRow("no WebSocket") << false << "设备未连接，请先在主页面连接设备";
        QTest::newRow("answer refused") << true << "WebRTC连接启动失败: 设备端Answer响应失败";
    }
    void startFailures() {
        QFETCH(bool, webSocket);
        QFETCH(QString, text);
        Stage s;
        s.link.connected = webSocket;
        // Set for both rows, yet the first still reports the missing connection: that check comes
        // before any answer is exchanged.
        s.playerAcceptsAnswer = false;
        QVERIFY(!s.start());
        QCOMPARE(s.provider.state(), RemoteControlState::Error);
        QCOMPARE(s.provider.errorMessage(), text);
    }

    // The clock is never advanced, so both starts happen inside `start()` itself. The refusal of
    // the H.265 answer leads straight to an H.264 attempt, and the second refusal adds no third
    // start.
    void h265NegotiationFailureRetriesWithH264AtOnce() {
        Stage s;
        s.factory.answerSdp = kH265Answer;
        s.playerAcceptsAnswer = false;
        s.start();
        QCOMPARE(s.starts().size(), 2);
        QCOMPARE(s.starts().last().value("restart_reason").toString(), QStringLiteral("codec_fallback_negotiation_failure"));
        QCOMPARE(s.starts().last().value("force_video_codec").toString(), QStringLiteral("H264"));
        QVERIFY(s.provider.h265FallbackActive());
        // The H.264 retry is refused too: that is the end.
        QCOMPARE(s.provider.state(), RemoteControlState::Error);
    }

    void captureFailureOfAnotherSessionIsIgnored() {
        Stage s;
        QVERIFY(s.start());
        s.video(true);
        // Dropped already as signalling of another session.
        s.reply("other", "capture_failed");
        // A capture failure that names no delay waits 1000 ms, so after 5000 ms a restart would
        // have been seen.
        s.clock.advance(5000);
        QCOMPARE(s.starts().size(), 1);
        // For the running session the player's own delay is kept: nothing at 1999 ms, a restart at
        // 2000.
        s.reply(s.service.currentSessionId().value(), "capture_failed", {{"retry_after_ms", 2000}});
        s.clock.advance(1999);
        QCOMPARE(s.starts().size(), 1);
        s.clock.advance(1);
        QCOMPARE(s.starts().size(), 2);
        // Only the start of the reason is compared, as the rest is left open here.
        QVERIFY(s.starts().last().value("restart_reason").toString().startsWith("automatic_device_"));
    }

    // One drawn frame is acknowledged three times within 2 s, and the first acknowledgement is
    // checked to carry the running session's id.
    void firstFrameAcknowledgedInABurstOfThree() {
        Stage s;
        QVERIFY(s.start());
        s.video(true);
        s.clock.advance(2000);
        const auto acks = s.link.sentOf("first_frame_rendered");
        QCOMPARE(acks.size(), 3);
        QCOMPARE(acks.first().value("session_id").toString(), s.service.currentSessionId().value());
    }
};

QTEST_GUILESS_MAIN(TestRemoteControlProvider)
#include "tst_remote_control_provider.moc"
