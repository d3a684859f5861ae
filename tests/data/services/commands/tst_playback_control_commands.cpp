/*
 * Checks pause, skip and play mode commands against the playback state the app last knew. On a
 * device with v2 snapshots a control needs a stored snapshot that matches the package it is aimed
 * at, and it goes out by HTTP alone. On an older device a refused skip is tried again as a
 * realtime frame. Skips also read the play queue, because a queue with mixed sources changes who
 * the command is addressed to. The tests place the snapshot on the transport themselves, before
 * the control runs.
 */
#include "command_session_fixture.h"
#include "data/services/commands/now_playing_commands.h"
#include "data/services/commands/play_commands.h"
#include "data/services/commands/playback_control_commands.h"
#include "data/services/commands/queue_commands.h"
#include <QJsonDocument>
#include <QTest>

namespace {
const QString kPlayer = QStringLiteral("com.vessany.vsnplayer");

// The command families over one fixture's transport.
struct ControlFamilies {
    // Members are built in the order they are declared, whatever the initialiser list says. The
    // queue must come before nowPlaying, and control last, because each is handed the ones above
    // it.
    QueueCommands queue;
    NowPlayingCommands nowPlaying;
    PlayCommands play;
    PlaybackControlCommands control;
    explicit ControlFamilies(DeviceCommandTransport& t)
        : queue(t), nowPlaying(t, queue), play(t), control(t, queue, nowPlaying, play) {}
};

// Describes active playback of the given package. The "ctx-1" is what later shows up as
// controlContextId in a command tied to this snapshot.
NowPlayingSnapshot playingSnapshot(const QString& package) {
    NowPlayingSnapshot s;
    s.serviceInstanceId = QStringLiteral("svc");
    s.packageName = package;
    s.controlContextId = QStringLiteral("ctx-1");
    s.hasActivePlayback = true;
    s.isPlaying = true;
    return s;
}

enum class Op { pause, next, previous, playMode };

// Lets one table of rows drive four methods with different arguments. The package is held by
// reference across a suspension, so the caller's string must outlive the task.
QCoro::Task<Outcome<>> run(ControlFamilies& c, Op op, const QString& package) {
    switch (op) {
    case Op::pause: co_return co_await c.control.pauseMusic(package, "Song", "/m/a.flac");
    case Op::next: co_return co_await c.control.nextTrack(package);
    case Op::previous: co_return co_await c.control.previousTrack(package);
    case Op::playMode: co_return co_await c.control.setPlayModeViaWebSocket(1, package);
    }
    // Reached only with a value outside the enum; without it the coroutine would run off its end
    // with no result.
    co_return Outcome<>::failure(OutcomeKind::Failed);
}
}  // namespace
// Lets Op be stored in a test table's column. The macro has to stand at global scope, so it comes
// after the namespace is closed.
Q_DECLARE_METATYPE(Op)

class TestPlaybackControlCommands : public QObject {
    Q_OBJECT
private slots:
    // Without a snapshot the app cannot tell what it would be controlling, so nothing may leave by
    // either route.
    void aV2DeviceWithoutSnapshotRefusesEveryControl_data() {
        QTest::addColumn<Op>("op");
        QTest::newRow("pause") << Op::pause;
        QTest::newRow("next") << Op::next;
        QTest::newRow("previous") << Op::previous;
        QTest::newRow("play mode") << Op::playMode;
    }
    void aV2DeviceWithoutSnapshotRefusesEveryControl() {
        QFETCH(Op, op);
        CommandSessionFixture f;
        QVERIFY(f.connect({"httpNowPlayingV2"}, true));
        // The player is ready to accept and the socket is open, so the empty counts below are the
        // app's own decision.
        f.player.setRoute("GET", "/music/command", FakeReply::json(R"({"code":1})"));
        ControlFamilies c(*f.transport);
        QVERIFY(!f.await(run(c, op, kPlayer)));
        QVERIFY(f.settle());
        QCOMPARE(f.commands().size(), 0);
        QCOMPARE(f.commandFrames().size(), 0);
    }

    // The same refusal has two endings. A v2 device gets no second try, since the frame could act
    // on other playback than the snapshot described; without v2 the frame is sent and counts as
    // success.
    void aFailedSkipFallsBackOnlyWithoutV2_data() {
        QTest::addColumn<bool>("v2Device");
        QTest::addColumn<bool>("previous");
        QTest::newRow("v2 next") << true << false;
        QTest::newRow("v1 next") << false << false;
        QTest::newRow("v1 previous") << false << true;
    }
    void aFailedSkipFallsBackOnlyWithoutV2() {
        QFETCH(bool, v2Device);
        QFETCH(bool, previous);
        CommandSessionFixture f;
        QVERIFY(f.connect(v2Device ? QStringList{"httpNowPlayingV2"} : QStringList{}, true));
        f.player.setRoute("GET", "/music/command", FakeReply::json(R"({"code":0})"));
        ControlFamilies c(*f.transport);
        // Set for the older device too, so the advertised feature is what separates the rows, not
        // whether a snapshot exists.
        f.transport->setNowPlayingV2Snapshot(playingSnapshot(kPlayer));
        const bool result = f.await(previous ? c.control.previousTrack(kPlayer) : c.control.nextTrack(kPlayer)).ok();
        QVERIFY(f.settle());
        QCOMPARE(result, !v2Device);
        QCOMPARE(f.commands().size(), 1);
        const RecordedRequest sent = f.commands()[0];
        QCOMPARE(sent.queryValue("action"), QString(previous ? "previous" : "next"));
        if (v2Device) QCOMPARE(sent.queryValue("controlContextId"), QString("ctx-1"));
        const QStringList frames = f.commandFrames();
        QCOMPARE(frames.size(), v2Device ? 0 : 1);
        // A skip that went through schedules three refreshes to learn the new track; a failed one
        // has no new track to look for.
        QCOMPARE(c.nowPlaying.scheduledRefreshCount(), v2Device ? 0 : 3);
        if (!v2Device) {
            const QJsonObject frame = QJsonDocument::fromJson(frames[0].toUtf8()).object();
            QCOMPARE(frame.value("type").toString(), QString(previous ? "previous" : "next"));
            // The frame carries the id of the refused HTTP request, so both attempts can be
            // recognised as one command.
            QCOMPARE(frame.value("requestId").toString(), sent.queryValue("requestId"));
            QCOMPARE(frame.value("clientCommandId").toString(), sent.queryValue("requestId"));
        }
    }

    void aRefusedSkipCarriesTheDevicesWords_data() {
        QTest::addColumn<bool>("previous");
        QTest::newRow("next") << false;
        QTest::newRow("previous") << true;
    }
    void aRefusedSkipCarriesTheDevicesWords() {
        QFETCH(bool, previous);
        CommandSessionFixture f;
        QVERIFY(f.connect({"httpNowPlayingV2"}, true));
        // The refusal's message has to travel through to the outcome unchanged, since it tells the
        // user more than the bare kind does.
        f.player.setRoute("GET", "/music/command", FakeReply::json(R"({"code":0,"message":"device busy"})"));
        ControlFamilies c(*f.transport);
        f.transport->setNowPlayingV2Snapshot(playingSnapshot(kPlayer));
        const Outcome<> outcome = f.await(previous ? c.control.previousTrack(kPlayer) : c.control.nextTrack(kPlayer));
        QVERIFY(f.settle());
        QVERIFY(!outcome);
        QCOMPARE(outcome.kind(), OutcomeKind::Refused);
        QCOMPARE(outcome.message(), QStringLiteral("device busy"));
        QCOMPARE(f.commands().size(), 1);
        QCOMPARE(f.commands()[0].queryValue("action"), QString(previous ? "previous" : "next"));
        // The socket is open, so the missing frame shows that a refusal on a v2 device is final.
        QCOMPARE(f.commandFrames().size(), 0);
        QCOMPARE(c.nowPlaying.scheduledRefreshCount(), 0);
    }

    void aControlAgainstChangedPlaybackIsCancelled() {
        CommandSessionFixture f;
        QVERIFY(f.connect({"httpNowPlayingV2"}, true));
        f.player.setRoute("GET", "/music/command", FakeReply::json(R"({"code":1})"));
        ControlFamilies c(*f.transport);
        // The snapshot says another package is playing than the one the pause is meant for.
        f.transport->setNowPlayingV2Snapshot(playingSnapshot(QStringLiteral("com.vessany.qqmusic")));
        const Outcome<> outcome = f.await(c.control.pauseMusic(kPlayer, "Song", "/m/a.flac"));
        // The kind is Cancelled and not Refused, because the device was never asked. The message
        // must still say something, though its wording is left open.
        QCOMPARE(outcome.kind(), OutcomeKind::Cancelled);
        QVERIFY(!outcome.message().isEmpty());
        QCOMPARE(f.commands().size(), 0);
    }

    // In a mixed queue the next entry may belong to another source, so the skip goes to the
    // device's own player. If the queue cannot be read in time, the skip is sent as for a queue
    // with one source.
    void aSkipInAMixedQueueIsLeftToTheDevicePlayer_data() {
        QTest::addColumn<bool>("queueAnswers");
        QTest::addColumn<bool>("mixed");
        QTest::newRow("queue mixes sources") << true << true;
        QTest::newRow("queue read hangs past 2 s") << false << false;
    }
    void aSkipInAMixedQueueIsLeftToTheDevicePlayer() {
        QFETCH(bool, queueAnswers);
        QFETCH(bool, mixed);
        CommandSessionFixture f;
        QVERIFY(f.connect({"httpNowPlayingV2"}));
        f.player.setRoute("GET", "/music/command", FakeReply::json(R"({"code":1})"));
        // The first entry is a plain file and the second names a source platform; the two together
        // make the queue mixed.
        f.player.setRoute("GET", "/music/current_playlist",
                          queueAnswers ? FakeReply::json(R"({"code":1,"total":2,"data":[{"id":1,"musicPath":"/m/a.flac"},)"
                                                         R"({"id":2,"musicPath":"qqmusic:song:1","sourcePlatform":"com.vessany.qqmusic"}]})")
                                       : FakeReply::hang());
        ControlFamilies c(*f.transport);
        const QString qq = QStringLiteral("com.vessany.qqmusic");
        // The snapshot has the same package as the skip, so the check for changed playback passes
        // and the queue is what decides.
        f.transport->setNowPlayingV2Snapshot(playingSnapshot(qq));
        std::optional<bool> outcome;
        // Started without awaiting, because the test has to move the clock while the skip waits
        // for the queue. The package is passed by value, so the suspended coroutine owns its copy.
        [](PlaybackControlCommands& control, QString package, std::optional<bool>& out) -> QCoro::Task<> {
            out = (co_await control.nextTrack(package)).ok();
        }(c.control, qq, outcome);
        // The read must be under way before the clock moves, or the wait would not be measured
        // from its start.
        QVERIFY(f.player.waitForRequest("/music/current_playlist"));
        if (!queueAnswers) {
            // One millisecond before the limit the skip must still be held; the next step of 1 ms
            // releases it.
            f.clock.advance(QueueCommands::kMixedAnswerWaitMs - 1);
            QVERIFY(f.settle());
            QCOMPARE(f.commands().size(), 0);  // still waiting for the answer
            f.clock.advance(1);
        }
        QTRY_VERIFY(outcome.has_value());
        QVERIFY(*outcome);
        // An unanswered read leaves this false: not knowing is treated as not mixed.
        QCOMPARE(c.control.isMixedPlaybackSkipQueue(), mixed);
        const RecordedRequest sent = f.commands()[0];
        // For a mixed queue the source becomes the device's own player, and the target package and
        // context id are left out, as they would tie the skip to the current source. Otherwise all
        // three describe the source that is playing.
        QCOMPARE(sent.queryValue("metadata_key_source"), mixed ? kPlayer : qq);
        QCOMPARE(sent.query.hasQueryItem("targetPackage"), !mixed);
        QCOMPARE(sent.query.hasQueryItem("controlContextId"), !mixed);
    }

    void playModeReadsOnlyKnownModes_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("mode");  // -1: none
        QTest::newRow("mode 3") << QByteArray(R"({"playMode":3})") << 3;
        // The mode may come under another key and as text, so "2" has to read as 2.
        QTest::newRow("text mode") << QByteArray(R"({"mode":"2"})") << 2;
        // A mode of 4 is not known and gives no value, rather than being passed on or cut down to
        // 3.
        QTest::newRow("mode 4") << QByteArray(R"({"playMode":4})") << -1;
        // The text "false" counts as a flag here and overrides a playMode that would be valid by
        // itself.
        QTest::newRow("no play mode") << QByteArray(R"({"hasPlayMode":"false","playMode":1})") << -1;
    }
    void playModeReadsOnlyKnownModes() {
        QFETCH(QByteArray, reply);
        QFETCH(int, mode);
        CommandSessionFixture f;
        QVERIFY(f.connect());
        f.player.setRoute("GET", "/music/play_mode", FakeReply::json(reply));
        ControlFamilies c(*f.transport);
        // The table's -1 stands for an empty optional, as a test column of plain int cannot hold
        // one.
        QCOMPARE(f.await(c.control.getPlayMode()), mode < 0 ? std::nullopt : std::optional<int>(mode));
    }
};

QTEST_GUILESS_MAIN(TestPlaybackControlCommands)
#include "tst_playback_control_commands.moc"
