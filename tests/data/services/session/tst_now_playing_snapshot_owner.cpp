/*
 * Polls a fake HTTP player for a now-playing snapshot, then checks where that snapshot shows up,
 * what may replace it and when it disappears. The poll session and the command families are
 * separate objects that meet only through the fixture's session and transport. Each test connects
 * with the httpNowPlayingV2 capability and sets the snapshot route before it polls, and the
 * commands run after the poll because they need the context it brought in.
 */
#include "command_session_fixture.h"
#include "data/services/commands/now_playing_commands.h"
#include "data/services/commands/play_commands.h"
#include "data/services/commands/playback_control_commands.h"
#include "data/services/commands/queue_commands.h"
#include "data/services/device_api/now_playing_api.h"
#include "data/services/session/mdns_foreground_poll_session.h"
#include <QTest>

// The foreground poll reads the v2 snapshot; the commands take their control
// context from it. One owner: the session.
namespace {
const QString kPlayer = QStringLiteral("com.vessany.vsnplayer");
// The tests rely on revision 3 and context ctx-7. The older-revision test edits this text by exact
// match, so a change in its spacing or values would leave that edit without effect.
const QByteArray kSnapshot =
    R"({"code":1,"serviceInstanceId":"svc","snapshotRevision":3,"controlContextId":"ctx-7",)"
    R"("source":{"packageName":"com.vessany.vsnplayer","kind":"local"},"active":true,)"
    R"("track":{"title":"A"},"playback":{"isPlaying":true,"positionMs":1000,"durationMs":200000}})";

// Members are initialised in declaration order, and the later ones are handed the earlier ones:
// nowPlaying needs queue, and control needs all three. Keep control last.
struct Families {
    QueueCommands queue;
    NowPlayingCommands nowPlaying;
    PlayCommands play;
    PlaybackControlCommands control;
    explicit Families(DeviceCommandTransport& t) : queue(t), nowPlaying(t, queue), play(t), control(t, queue, nowPlaying, play) {}
};

enum class Op { pause, next, previous };
// Reduces the three commands to one success flag so a single data-driven test can cover them. The
// families are taken by reference and must stay alive until the task has finished.
QCoro::Task<bool> run(Families& c, Op op) {
    switch (op) {
    case Op::pause: co_return (co_await c.control.pauseMusic(kPlayer, "Song", "/m/a.flac")).ok();
    case Op::next: co_return (co_await c.control.nextTrack(kPlayer)).ok();
    case Op::previous: co_return (co_await c.control.previousTrack(kPlayer)).ok();
    }
    co_return false;
}
}  // namespace
// Lets Op be used as a test data column. The macro has to stand outside the namespace.
Q_DECLARE_METATYPE(Op)

class TestNowPlayingSnapshotOwner : public QObject {
    Q_OBJECT
private slots:
    void aPolledSnapshotCarriesTheControls_data() {
        QTest::addColumn<Op>("op");
        QTest::addColumn<QString>("action");
        QTest::newRow("pause") << Op::pause << "pause";
        QTest::newRow("next") << Op::next << "next";
        QTest::newRow("previous") << Op::previous << "previous";
    }
    void aPolledSnapshotCarriesTheControls() {
        QFETCH(Op, op);
        QFETCH(QString, action);
        CommandSessionFixture f;
        QVERIFY(f.connect({"httpNowPlayingV2"}));
        f.player.setRoute("GET", "/music/now_playing/v2", FakeReply::json(kSnapshot));
        f.player.setRoute("GET", "/music/command", FakeReply::json(R"({"code":1})"));
        MdnsForegroundPollSession poll(*f.session, *f.api, *f.clients->nowPlaying);
        QVERIFY(f.await(poll.getNowPlayingV2(false)).has_value());
        // The families are built from the transport alone and never see the poll's return value,
        // so ctx-7 in the request proves that the context came through shared state.
        Families c(*f.transport);
        QVERIFY(f.await(run(c, op)));
        QVERIFY(f.settle());
        const auto sent = f.commands();
        // Exactly one request may go out; a repeated command would fail here.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].queryValue("action"), action);
        QCOMPARE(sent[0].queryValue("controlContextId"), QString("ctx-7"));
    }

    // An older revision of the same service never replaces a newer one.
    void anOlderRevisionKeepsTheNewerSnapshot() {
        CommandSessionFixture f;
        QVERIFY(f.connect({"httpNowPlayingV2"}));
        MdnsForegroundPollSession poll(*f.session, *f.api, *f.clients->nowPlaying);
        f.player.setRoute("GET", "/music/now_playing/v2", FakeReply::json(kSnapshot));
        QVERIFY(f.await(poll.getNowPlayingV2(false)).has_value());
        // A copy, so kSnapshot stays as it is. Both replacements work in place on it, giving
        // revision 2 with context ctx-old.
        QByteArray older = kSnapshot;
        older.replace(R"("snapshotRevision":3)", R"("snapshotRevision":2)").replace("ctx-7", "ctx-old");
        f.player.setRoute("GET", "/music/now_playing/v2", FakeReply::json(older));
        const auto kept = f.await(poll.getNowPlayingV2(false));
        // The poll returns the snapshot that was kept, not the reply it just received, and the
        // transport agrees with it.
        QCOMPARE(kept->controlContextId, QString("ctx-7"));
        QCOMPARE(f.transport->nowPlayingV2Snapshot()->controlContextId, QString("ctx-7"));
    }

    void theSnapshotGoesWithThePlayer() {
        CommandSessionFixture f;
        QVERIFY(f.connect({"httpNowPlayingV2"}));
        f.player.setRoute("GET", "/music/now_playing/v2", FakeReply::json(kSnapshot));
        MdnsForegroundPollSession poll(*f.session, *f.api, *f.clients->nowPlaying);
        QVERIFY(f.await(poll.getNowPlayingV2(false)).has_value());
        // Shows the snapshot was there first; without this the final checks would also pass if it
        // had never been stored.
        QVERIFY(f.session->currentDeviceValue().nowPlayingV2.has_value());
        // The player stops answering: once the session judges it unavailable the snapshot is gone.
        f.player.stopHttp();
        int steps = 0;
        // Fake time moves 500 ms per poll, up to 400 times, so the session has 200 s of fake time
        // to go offline. The check after the loop tells a real change from a timeout.
        QTest::qWaitFor([&] {
            if (f.session->isHttpMainOnline() && steps++ < 400) f.clock.advance(500);
            return !f.session->isHttpMainOnline();
        }, 60'000);
        QVERIFY(!f.session->isHttpMainOnline());
        QVERIFY(!f.transport->nowPlayingV2Snapshot().has_value());
        QVERIFY(!f.session->currentDeviceValue().nowPlayingV2.has_value());
    }
};

QTEST_MAIN(TestNowPlayingSnapshotOwner)
#include "tst_now_playing_snapshot_owner.moc"
