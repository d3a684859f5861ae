/*
 * Drives RemoteTouchSession through a provider on a fake connection and checks what leaves on
 * which path. Touches enter through send(); the player's replies enter through the fake channel's
 * receive(), and the results are read from the messages recorded on the channel or on the
 * signalling link. The session has to be started and video brought up before a gesture has a path.
 * Gesture times travel inside the events, while the spacing of session requests follows the
 * stage's clock, which moves only when a test advances it.
 */
#include "remote_session_stage.h"
#include <QSignalSpy>
#include <QTest>

// The touch session with the player and the path of each gesture: the data
// channel once the player is ready, whole gestures on the WebSocket while the
// channel is not up, and the player's text field.
namespace {
// The base class is built first, so provider exists by the time the reference to its touch session
// is bound.
struct TouchStage : RemoteSessionStage {
    RemoteTouchSession& touch = provider.touch();
    qint64 seq = 0;

    // Numbers the events from 1 upwards in call order, across gestures too. atMs is the event's
    // own time and does not move the stage's clock.
    void send(TouchStreamAction action, double x, double y, qint64 atMs) {
        touch.sendTouchEvent(TouchStreamEvent{++seq, action, x, y, atMs});
    }
    QList<QJsonObject> onChannel(const QString& type) const {
        QList<QJsonObject> out;
        for (const auto& m : channel->sent)
            if (m.value("type").toString() == type) out.append(m);
        return out;
    }
    // Video plays, but the player's control channel never opened.
    void videoWithoutChannel() {
        factory.last->setStates(PeerState::Connected, IceState::Connected);
        emit factory.last->videoTrackAdded();
    }
};
}  // namespace

// Each test builds its own stage, so no readiness, focus or event number carries over from one to
// the next.
class TestRemoteTouchSession : public QObject {
    Q_OBJECT
private slots:
    void readyOnceAndForgottenAtStop() {
        TouchStage s;
        QVERIFY(s.start());
        QSignalSpy changed(&s.provider, &RemoteControlProvider::changed);
        s.video(true);
        // The channel opening asks for the session at the default size.
        const auto inits = s.onChannel("touch_init");
        QCOMPARE(inits.size(), 1);
        QCOMPARE(inits.first().value("screen").toObject().value("width").toDouble(), 1920.0);
        // Asked again within 350 ms: nothing more.
        s.touch.ensureTouchSession();
        QCOMPARE(s.onChannel("touch_init").size(), 1);

        // Bringing up the video may already have signalled changes; clearing them leaves just
        // those caused by touch_ready. The second, identical touch_ready must add none.
        changed.clear();
        const QByteArray ready = R"({"type":"touch_ready","width":1080,"height":1920})";
        s.channel->receive(ready);
        QCOMPARE(changed.size(), 1);
        s.channel->receive(ready);
        QCOMPARE(changed.size(), 1);
        QVERIFY(s.touch.touchReady());
        QCOMPARE(s.touch.deviceTouchWidth(), 1080.0);

        s.provider.stopRemoteControl();
        QVERIFY(!s.touch.touchReady());
        QCOMPARE(s.touch.deviceTouchWidth(), 0.0);
    }

    void readyGesturesGoOnTheChannelUntilThePlayerCancels() {
        TouchStage s;
        QVERIFY(s.start());
        s.video(true);
        s.channel->receive(R"({"type":"touch_ready","width":1920,"height":1080})");
        s.send(TouchStreamAction::Down, 10, 10, 1000);
        s.send(TouchStreamAction::Move, 20, 10, 1020);
        QCOMPARE(s.onChannel("touch_stream").size(), 2);
        s.channel->receive(R"({"type":"touch_cancel"})");
        // The cancel ends the gesture under way, so its remaining move and up are swallowed and
        // the count stays at 2.
        s.send(TouchStreamAction::Move, 30, 10, 1040);
        s.send(TouchStreamAction::Up, 30, 10, 1060);
        QCOMPARE(s.onChannel("touch_stream").size(), 2);
        // The next down asks for the session again and goes out.
        s.clock.advance(RemoteTouchSession::kTouchInitIntervalMs);
        // Without the advance above, the new request would fall inside the quiet interval and be
        // held back. The down goes out although the player has not answered the second touch_init.
        s.send(TouchStreamAction::Down, 10, 10, 2000);
        QCOMPARE(s.onChannel("touch_stream").size(), 3);
        QCOMPARE(s.onChannel("touch_init").size(), 2);
    }

    // Distance decides first, then time: 40 of travel is a swipe even when short, while 18 still
    // counts as resting. A resting touch is a click at 300 ms and a long press at 800 ms, whose
    // reported duration is capped, 15,000 ms becoming 10,000. A duration of −1 in the table means
    // that none is expected.
    void withoutTheChannelAGestureGoesWhole_data() {
        QTest::addColumn<double>("travel");
        QTest::addColumn<qint64>("heldMs");
        QTest::addColumn<QString>("type");
        QTest::addColumn<qint64>("duration");
        QTest::newRow("tap") << 0.0 << qint64(300) << "click" << qint64(-1);
        QTest::newRow("still and long") << 18.0 << qint64(800) << "long_press" << qint64(800);
        QTest::newRow("held for ages") << 0.0 << qint64(15'000) << "long_press" << qint64(10'000);
        QTest::newRow("moved") << 40.0 << qint64(200) << "swipe" << qint64(200);
    }
    void withoutTheChannelAGestureGoesWhole() {
        QFETCH(double, travel);
        QFETCH(qint64, heldMs);
        QFETCH(QString, type);
        QFETCH(qint64, duration);
        TouchStage s;
        QVERIFY(s.start());
        s.videoWithoutChannel();
        s.send(TouchStreamAction::Down, 100, 100, 5000);
        s.send(TouchStreamAction::Move, 100 + travel, 100, 5000 + heldMs / 2);
        s.send(TouchStreamAction::Up, 100 + travel, 100, 5000 + heldMs);
        // Three touch events have gone in, yet a single message leaves, since the kind of gesture
        // is known only at the up.
        const auto events = s.link.sentOf("control_event");
        QCOMPARE(events.size(), 1);
        const QJsonObject event = events.first().value("event").toObject();
        QCOMPARE(event.value("type").toString(), type);
        if (duration >= 0) QCOMPARE(event.value("duration").toInteger(), duration);
        else QVERIFY(event.value("duration").isNull());
    }

    void typedTextOnlyIntoAFocusedField() {
        TouchStage s;
        QVERIFY(s.start());
        s.video(true);
        s.touch.sendInputText("nobody listens");
        QVERIFY(s.onChannel("input_text").isEmpty());
        const int before = s.touch.inputFocusRevision();
        // The same field focused twice counts twice, whereas a second blur changes nothing: two
        // steps for the focuses and one for the blurs give before + 3. The numeric id 7 is kept as
        // the text "7".
        s.channel->receive(R"({"type":"input_focus","field_id":7})");
        s.channel->receive(R"({"type":"input_focus","field_id":7})");
        QCOMPARE(s.touch.inputFocusRevision(), before + 2);
        QCOMPARE(s.touch.deviceInputFieldId(), std::optional<QString>("7"));
        s.touch.sendInputText("secret");
        QCOMPARE(s.onChannel("input_text").size(), 1);
        QCOMPARE(s.onChannel("input_text").first().value("text").toString(), QStringLiteral("secret"));
        s.channel->receive(R"({"type":"input_blur"})");
        s.channel->receive(R"({"type":"input_blur"})");
        QCOMPARE(s.touch.inputFocusRevision(), before + 3);
        QVERIFY(!s.touch.deviceInputFieldId());
    }
};

QTEST_GUILESS_MAIN(TestRemoteTouchSession)
#include "tst_remote_touch_session.moc"
