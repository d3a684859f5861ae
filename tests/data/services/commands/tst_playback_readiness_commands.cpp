/*
 * Drives the waits that hold a command back until the player is really playing, or its queue is
 * really filled, against a fake player and a clock the test moves by hand. The fixture connects
 * with a list of declared features, routes supply the player's answers, and the command families
 * are then built on the fixture's transport. Waits that poll start as detached coroutines writing
 * into an optional, while the test body steps the clock until that optional fills. Results are
 * checked along with the requests the player saw, so a right answer after too few or too many
 * polls still fails.
 */
#include "command_session_fixture.h"
#include "data/models/library/music_model.h"
#include "data/services/commands/now_playing_commands.h"
#include "data/services/commands/play_commands.h"
#include "data/services/commands/playback_control_commands.h"
#include "data/services/commands/playback_readiness_commands.h"
#include "data/services/commands/queue_commands.h"
#include <QTest>

namespace {
// Members are built in the order they are declared, and later ones are handed earlier ones:
// control needs queue, nowPlaying and play, and readiness needs all four. Moving a member up would
// pass a constructor an object that does not exist yet.
struct ReadinessFamilies {
    QueueCommands queue;
    NowPlayingCommands nowPlaying;
    PlayCommands play;
    PlaybackControlCommands control;
    PlaybackReadinessCommands readiness;
    explicit ReadinessFamilies(DeviceCommandTransport& t)
        : queue(t), nowPlaying(t, queue), play(t), control(t, queue, nowPlaying, play),
          readiness(t, nowPlaying, play, control, queue) {}
};

// Context and path go in through one two-argument arg() call, which fills both places in a single
// pass, so a percent sign inside the context cannot be taken for the place of the path.
QByteArray localSnapshot(int revision, const QString& context, const QString& path) {
    return QStringLiteral(R"({"code":1,"serviceInstanceId":"s","snapshotRevision":%1,"active":true,"controlContextId":"%2",)"
                          R"("source":{"packageName":"com.vessany.vsnplayer"},"track":{"songPath":"%3","title":"Other"},)"
                          R"("playback":{"isPlaying":true}})")
        .arg(revision)
        .arg(context, path)
        .toUtf8();
}
}  // namespace

class TestPlaybackReadinessCommands : public QObject {
    Q_OBJECT
private slots:
    void localReadinessNeedsTwoPollsOnOneSession_data() {
        QTest::addColumn<QStringList>("contexts");  // one per poll; "" for a poll of another track
        QTest::addColumn<bool>("ready");
        QTest::addColumn<int>("polls");
        QTest::newRow("same session twice") << QStringList{"c1", "c1"} << true << 2;
        // The second poll breaks the run that c1 began, so polls 2 and 3 are the first pair on one
        // session.
        QTest::newRow("session changes, then holds") << QStringList{"c1", "c2", "c2"} << true << 3;
        // The first c1 does not count towards a later pair: the other track clears it, and only
        // polls 3 and 4 agree in a row.
        QTest::newRow("another track between") << QStringList{"c1", "", "c1", "c1"} << true << 4;
    }
    void localReadinessNeedsTwoPollsOnOneSession() {
        QFETCH(QStringList, contexts);
        QFETCH(bool, ready);
        QFETCH(int, polls);
        CommandSessionFixture f;
        QVERIFY(f.connect({"httpNowPlayingV2"}));
        int poll = 0;
        f.player.setRouteHandler("GET", "/music/now_playing/v2", [&](const RecordedRequest&) {
            // The last entry repeats once the list is used up. With two contexts a third poll
            // still reads index 1, so a wait that polls too long shows up in the poll count and
            // not as a change of session.
            const QString context = contexts.value(qMin(poll, int(contexts.size()) - 1));
            // Counted before the reply is built, so the first snapshot has revision 1 and each
            // later one is newer.
            ++poll;
            // The path rule decides before the title, which differs on purpose.
            return FakeReply::json(localSnapshot(poll, context.isEmpty() ? "cx" : context,
                                                 context.isEmpty() ? "/m/b.flac" : "/m/a.flac"));
        });
        ReadinessFamilies c(*f.transport);
        std::optional<bool> outcome;
        // The lambda is a temporary and captures nothing: what it needs comes in as parameters,
        // which live in the coroutine frame. Captures would be gone by the first resumption. The
        // references still point at locals of the test, so those must outlive the wait.
        [](PlaybackReadinessCommands& r, std::optional<bool>& out) -> QCoro::Task<> {
            out = (co_await r.waitForLocalPlaybackReady("/m/a.flac", "Song", 0)).ok();
        }(c.readiness, outcome);
        // Each round first leaves time for the exchange with the player, then makes the next poll
        // due. The bound of 40 rounds turns a wait that never ends into a failed check instead of
        // a hang.
        for (int i = 0; i < 40 && !outcome; ++i) {
            CommandSessionFixture::pace(20);
            f.clock.advance(PlaybackReadinessCommands::kPollIntervalMs);
        }
        QTRY_VERIFY(outcome.has_value());
        QCOMPARE(*outcome, ready);
        QCOMPARE(poll, polls);
    }

    void shuffleIsSetOnceTheTrackPlays_data() {
        QTest::addColumn<QString>("modes");  // the snapshot's supportedPlayModes
        QTest::addColumn<int>("playMode");
        QTest::addColumn<QByteArray>("reply");  // to "play_mode"
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("commands");
        // Mode 3 is missing from the offered list, so the call fails without sending a command
        // that could not take effect.
        QTest::newRow("shuffle not offered") << "[0,1,2]" << 0 << QByteArray(R"({"code":1})") << false << 0;
        // The snapshot already reports mode 3, so success needs no command.
        QTest::newRow("already shuffling") << "[0,1,2,3]" << 3 << QByteArray(R"({"code":1})") << true << 0;
        QTest::newRow("applied") << "[0,1,2,3]" << 0
                                 << QByteArray(R"({"code":1,"applied":true,"actualMode":3})") << true << 1;
        // A refusal is tried once more and then reported as a failure, hence two commands.
        QTest::newRow("refused twice") << "[0,1,2,3]" << 0 << QByteArray(R"({"code":0})") << false << 2;
    }
    void shuffleIsSetOnceTheTrackPlays() {
        QFETCH(QString, modes);
        QFETCH(int, playMode);
        QFETCH(QByteArray, reply);
        QFETCH(bool, result);
        QFETCH(int, commands);
        CommandSessionFixture f;
        QVERIFY(f.connect({"httpNowPlayingV2"}));
        f.player.setRoute("GET", "/music/command", FakeReply::json(reply));
        // The snapshot stays the same for the whole test, and playMode does not change after a
        // command. The applied and refused rows share the same snapshot, so it is the command's
        // own reply that tells them apart.
        f.player.setRoute("GET", "/music/now_playing/v2",
                          FakeReply::json(QStringLiteral(R"({"code":1,"serviceInstanceId":"s","snapshotRevision":1,"active":true,)"
                                                         R"("controlContextId":"c1","playMode":%1,"source":{"packageName":"com.vessany.vsnplayer"},)"
                                                         R"("track":{"songPath":"/m/a.flac"},"playback":{"isPlaying":true},)"
                                                         R"("capabilities":{"canChangePlayMode":true,"supportedPlayModes":%2}})")
                                              .arg(playMode)
                                              .arg(modes)
                                              .toUtf8()));
        ReadinessFamilies c(*f.transport);
        std::optional<bool> outcome;
        [](PlaybackReadinessCommands& r, std::optional<bool>& out) -> QCoro::Task<> {
            // The title is empty and the snapshot has none either, which leaves the path to
            // identify the track.
            out = (co_await r.setPlayModeWhenPlaybackReady(QStringLiteral("/m/a.flac"), QString(), 0)).ok();
        }(c.readiness, outcome);
        for (int i = 0; i < 40 && !outcome; ++i) {
            CommandSessionFixture::pace(20);
            f.clock.advance(PlaybackReadinessCommands::kPollIntervalMs);
        }
        QTRY_VERIFY(outcome.has_value());
        QCOMPARE(*outcome, result);
        const auto sent = f.commands();
        QCOMPARE(sent.size(), commands);
        // Repeated commands must carry the same fields. The context id comes from the snapshot,
        // which ties the command to the session that was seen playing.
        for (const RecordedRequest& r : sent) {
            QCOMPARE(r.queryValue("action"), QString("play_mode"));
            QCOMPARE(r.queryValue("song_collect"), QString("3"));
            QCOMPARE(r.queryValue("controlContextId"), QString("c1"));
        }
    }

    // After an album play the queue is read whole until two reads in a row
    // hold exactly the album; a foreign entry keeps it waiting until 15 s.
    void anAlbumQueueIsReadyOnceTwoWholeReadsAgree_data() {
        QTest::addColumn<QString>("secondAlbum");
        QTest::addColumn<bool>("ready");
        QTest::newRow("the album only") << "Live" << true;
        // The second entry keeps its expected path and differs only in its album, so matching
        // paths alone must not make the queue ready.
        QTest::newRow("a foreign entry") << "Other" << false;
    }
    void anAlbumQueueIsReadyOnceTwoWholeReadsAgree() {
        QFETCH(QString, secondAlbum);
        QFETCH(bool, ready);
        CommandSessionFixture f;
        QVERIFY(f.connect());
        // Two pages of one entry each, as a small page size would give.
        f.player.setRouteHandler("GET", "/music/current_playlist", [&](const RecordedRequest& r) {
            // A total of 2 with one entry in a page makes the reader ask for a second page, so one
            // whole read costs two requests.
            const bool first = r.queryValue("page") == "0";
            return FakeReply::json(QStringLiteral(R"({"code":1,"total":2,"data":[{"musicPath":"%1","album":"%2"}]})")
                                       .arg(first ? "/m/a.flac" : "/m/b.flac", first ? "Live" : secondAlbum)
                                       .toUtf8());
        });
        ReadinessFamilies c(*f.transport);
        const QList<MusicModel> tracks{MusicModel{.name = "a", .path = "/m/a.flac"},
                                       MusicModel{.name = "b", .path = "/m/b.flac"}};
        std::optional<bool> outcome;
        // The track list is passed by value and so stays alive in the coroutine frame while the
        // wait is suspended.
        [](PlaybackReadinessCommands& r, QList<MusicModel> t, std::optional<bool>& out) -> QCoro::Task<> {
            out = (co_await r.waitForAlbumPlaybackQueueReady("Live", [] { return true; }, t, 2)).ok();
        }(c.readiness, tracks, outcome);
        // 400 rounds of 100 ms give 40 s of clock time, enough for the foreign entry to run into
        // the 15 s limit.
        for (int i = 0; i < 400 && !outcome; ++i) {
            CommandSessionFixture::pace(5);
            f.clock.advance(100);
        }
        QTRY_VERIFY(outcome.has_value());
        QCOMPARE(*outcome, ready);
        // A queue that matches from the start needs exactly 2 x 2 requests. More than 4 in the
        // other row shows that the wait went on reading instead of giving up after the first
        // mismatch.
        const int reads = f.player.requests("/music/current_playlist").size();
        if (ready)
            QCOMPARE(reads, 4);  // two whole reads of two pages
        else
            QVERIFY(reads > 4);
    }

    // The callback is asked before the first read: when it says no, the wait fails and the player
    // gets no queue request.
    void anAlbumWaitEndsWhenNoLongerWanted() {
        CommandSessionFixture f;
        QVERIFY(f.connect());
        ReadinessFamilies c(*f.transport);
        QVERIFY(!f.await(c.readiness.waitForAlbumPlaybackQueueReady("Live", [] { return false; }, {}, 1)));
        QCOMPARE(f.player.requests("/music/current_playlist").size(), 0);
    }

    // Without the declared feature there is no snapshot to poll, so both waits report success at
    // once. Failing here would block callers on players that cannot tell when they are ready.
    void withoutV2EveryWaitIsOverAtOnce() {
        CommandSessionFixture f;
        QVERIFY(f.connect());
        ReadinessFamilies c(*f.transport);
        QVERIFY(f.await(c.readiness.waitForLocalPlaybackReady("/m/a.flac", "A", 0)));
        QVERIFY(f.await(c.readiness.waitForThirdPartyPlaybackReady("spotify:track:1", "")));
        QCOMPARE(f.player.requests("/music/now_playing/v2").size(), 0);
    }

    void aRecentPlayMarksItsTrackAgainstARepeatedDirectPlay() {
        CommandSessionFixture f;
        QVERIFY(f.connect());
        f.player.setRoute("POST", "/music/context/play", FakeReply::json(R"({"code":200})"));
        f.player.setRoute("GET", "/music/command", FakeReply::json(R"({"code":1})"));
        ReadinessFamilies c(*f.transport);
        // A second argument of 0 is turned down locally, with a message and no POST. The same path
        // with 5 goes through further down, so it is the number that decides.
        const auto refused = f.await(c.readiness.playRecentPlayedMusic("/m/a.flac", 0, 0));
        QVERIFY(!refused.success);
        QCOMPARE(refused.message, QString("最近播放记录无效"));
        QCOMPARE(f.player.requests("/music/context/play").size(), 0);
        QVERIFY(f.await(c.readiness.playRecentPlayedMusic("/m/a.flac", 5, 0)).success);
        // The direct play still reports success although no command leaves. It knows of the recent
        // play because readiness was built with this same play object; a separate one would send
        // the track again.
        QVERIFY(f.await(c.play.playMusic("A", "/m/a.flac")));
        QCOMPARE(f.commands().size(), 0);  // the direct play right after was redundant
    }
};

QTEST_GUILESS_MAIN(TestPlaybackReadinessCommands)
#include "tst_playback_readiness_commands.moc"
