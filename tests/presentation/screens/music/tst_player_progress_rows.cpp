/*
 * Exercises the seek logic of the now-playing progress bar and the choice of the output port icon,
 * with no real device behind them. Tracks and positions enter through the music provider, drags,
 * pointer events and lyric seeks go into the progress controller, and each resulting seek ends in
 * a recording coroutine that accepts, refuses or throws as the test asks. The provider is shared
 * state: the controller reads durations and positions from it, and the tests look there for moved
 * positions and pending seeks. Decisions without state, such as whether a seek is possible, are
 * checked as static functions over tables.
 */
#include "data/models/device/audio_port_capability.h"
#include "data/models/playback/now_playing_snapshot.h"
#include "fake_clock.h"
#include "fake_player_controls.h"
#include "presentation/screens/music/player_audio_route_controller.h"
#include "presentation/screens/music/player_progress_controller.h"
#include "providers/music_provider.h"
#include <QCoroTask>
#include <QSignalSpy>
#include <QTest>
#include <stdexcept>

using Facts = PlayerProgressController::SeekFacts;
// Test tables store their cells through Qt's meta-type system, so the struct has to be known there
// before it can be a column. The macro specialises a Qt template and therefore stays at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(PlayerProgressController::SeekFacts)

namespace {
MusicModel progressRowTrack(const QString& title, qint64 durationMs) {
    MusicModel m;
    m.path = QStringLiteral("/music/%1.flac").arg(title);
    m.title = title;
    m.duration = durationMs;
    return m;
}

// The controller is declared last, so it is destroyed first, while the provider, the link and the
// commands it points to are still alive.
struct SeekFixture {
    FakeClock clock;
    MusicProvider music{clock};
    FakeCurrentPlayerLink link;
    FakePlayerTransportCommands commands;
    // An alias, not a copy: assigning to it changes the link the controller looks at. It would
    // keep referring to the first object's link after a copy, so the fixture is used in place.
    bool& connected = link.connected;
    // This flag and the next are read when a seek runs, not when the fixture is built, so a test
    // may set them at any time before the seek.
    bool accept = true;
    bool throws = false;
    struct Sent {
        QString package;
        qint64 positionMs;
        int percent;
        QString songName;
    };
    QList<Sent> sent;
    std::unique_ptr<PlayerProgressController> controller;

    SeekFixture() {
        // A coroutine lambda does not copy its captures into its frame; they live in the closure.
        // The closure is stored in the commands member, so it outlives the tasks awaited within a
        // test. The parameters are taken by value because those are copied into the frame and
        // survive a suspension.
        commands.seekTo = [this](QString package, qint64 ms, int percent, QString name) -> QCoro::Task<bool> {
            // Recorded before the outcome is decided, so refused and throwing seeks count as sent
            // too.
            sent.append({package, ms, percent, name});
            if (throws) throw std::runtime_error("socket closed");
            co_return accept;
        };
        controller = std::make_unique<PlayerProgressController>();
        controller->setMusic(&music);
        controller->setCommands(&commands);
        controller->setLink(&link);
    }
    // The progress report after the track gives the bar a position to start from: 10'000 of
    // 200'000 ms puts it at 5 percent.
    void playLocal(qint64 durationMs, qint64 positionMs = 0) {
        music.setCurrentPlayingMusic(progressRowTrack(QStringLiteral("Local Song"), durationMs));
        music.updateRealTimeProgress(positionMs, durationMs, true, {}, {}, {}, {});
    }
    // QVERIFY returns only from this helper when it fails; the test is marked as failed, but the
    // calling function still carries on.
    void playApp(const QString& title, qint64 durationMs) {
        QVERIFY(music.syncThirdPartyPlaybackSnapshotFromHttp(QStringLiteral("Album"), QStringLiteral("Singer"),
                                                             std::nullopt, durationMs, QStringLiteral("12345"), {},
                                                             QStringLiteral("com.vessany.vsncloudmusic"), title));
    }
    // A device-reported local track on the v2 contract, then a moved position
    // waiting for the device to confirm it.
    void playOnV2WithPendingSeek() {
        music.setCurrentPlayingMusic(progressRowTrack(QStringLiteral("Song"), 200'000));
        music.configureHttpNowPlayingV2(true);
        NowPlayingSnapshot s;
        s.serviceInstanceId = QStringLiteral("svc");
        s.controlContextId = QStringLiteral("ctx");
        s.hasActivePlayback = true;
        s.packageName = QStringLiteral("com.vessany.vsnplayer");
        s.sourceKind = QStringLiteral("local");
        s.mediaId = s.songPath = QStringLiteral("/music/song.flac");
        s.title = QStringLiteral("Song");
        s.positionMs = 10'000;
        s.durationMs = 200'000;
        s.isPlaying = true;
        s.speed = 1.0;
        // Both request times come from the fake clock and lie 40 ms apart, so the snapshot looks
        // like a reply that has just arrived from a short round trip.
        s.clientRequestStartedAtElapsedMs = clock.nowMs() - 40;
        s.clientResponseReceivedAtElapsedMs = clock.nowMs();
        QVERIFY(music.applyNowPlayingV2Contract(s, std::nullopt));
        // The provider counts this position in seconds. Asking for 60 while the device reports 10
        // leaves a seek target pending until a later report confirms it.
        music.setCurrentPosition(60);
        // Makes sure there is something to clear; otherwise the failure rows would find no pending
        // target and pass without proving anything.
        QVERIFY(music.state().timeline.pendingSeekTargetMs.has_value());
    }
    // Waits for the task while the event loop runs and returns its result. An exception leaving
    // the task would surface here, so the "throws" row also shows that the controller handles it
    // and returns false.
    bool run(QCoro::Task<bool> task) { return QCoro::waitFor(std::move(task)); }
};
}  // namespace

class TestPlayerProgressRows : public QObject {
    Q_OBJECT
private slots:
    void seekIsOfferedOnlyWhereTheDeviceCanSeek_data() {
        QTest::addColumn<Facts>("facts");
        QTest::addColumn<bool>("seekable");
        QTest::newRow("nothing playing") << Facts{} << false;
        // The capability alone is not enough: without a track there is nothing to seek in.
        QTest::newRow("nothing playing, v2 says seek") << Facts{.nowPlayingV2 = true, .capabilityCanSeek = true} << false;
        QTest::newRow("local track") << Facts{.hasLocalTrack = true} << true;
        QTest::newRow("app track over dlna, no v2") << Facts{.hasAppTrack = true, .isDlnaOrAirPlay = true} << false;
        // The same DLNA playback as in the row above, but with v2 active the reported capability
        // decides and the general ban no longer applies.
        QTest::newRow("dlna with v2 follows canSeek")
            << Facts{.hasAppTrack = true, .nowPlayingV2 = true, .capabilityCanSeek = true, .isDlnaOrAirPlay = true} << true;
        QTest::newRow("v2 forbids seek") << Facts{.hasLocalTrack = true, .nowPlayingV2 = true, .capabilityCanSeek = false}
                                         << false;
        // The capability has three states. Unset under v2 counts as no, whereas the plain local
        // track above has it unset too and stays seekable because v2 is off.
        QTest::newRow("v2 block unknown") << Facts{.hasLocalTrack = true, .nowPlayingV2 = true} << false;
    }
    void seekIsOfferedOnlyWhereTheDeviceCanSeek() {
        QFETCH(Facts, facts);
        QFETCH(bool, seekable);
        QCOMPARE(PlayerProgressController::canSeek(facts), seekable);
    }

    void releasedValueBecomesPercentAndPosition_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("durationSeconds");
        QTest::addColumn<int>("percent");
        QTest::addColumn<qint64>("positionMs");
        QTest::newRow("half of 200 s") << 50.0 << 200.0 << 50 << qint64(100'000);
        // The position comes from the exact value and not from the rounded percent: 33.4 percent
        // of 187 s is 62'458 ms, while 33 percent would give 61'710.
        QTest::newRow("rounds both") << 33.4 << 187.0 << 33 << qint64(62'458);
        // Without a duration no position can be worked out, but the percent is still passed on.
        QTest::newRow("unknown duration sends 0 ms") << 40.0 << 0.0 << 40 << qint64(0);
        // The value is limited to 100 before either number is derived, so percent and position
        // both stop at the end of the track.
        QTest::newRow("past the end") << 130.0 << 100.0 << 100 << qint64(100'000);
    }
    void releasedValueBecomesPercentAndPosition() {
        QFETCH(double, value);
        QFETCH(double, durationSeconds);
        QFETCH(int, percent);
        QFETCH(qint64, positionMs);
        const auto [p, ms] = PlayerProgressController::seekTarget(value, durationSeconds);
        QCOMPARE(p, percent);
        QCOMPARE(ms, positionMs);
    }

    void timeLabels_data() {
        QTest::addColumn<qint64>("durationMs");
        QTest::addColumn<qint64>("positionMs");
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("duration");
        QTest::newRow("start") << qint64(200'000) << qint64(0) << "00:00" << "03:20";
        QTest::newRow("last second of the hour") << qint64(3'600'000) << qint64(3'599'000) << "59:59" << "60:00";
        // There is no hours field: 4'000'000 ms are 4000 s, which is 66 minutes and 40 seconds.
        QTest::newRow("past an hour, minutes keep counting") << qint64(4'000'000) << qint64(3'600'000) << "60:00" << "66:40";
        QTest::newRow("unknown duration") << qint64(0) << qint64(0) << "00:00" << "00:00";
    }
    void timeLabels() {
        QFETCH(qint64, durationMs);
        QFETCH(qint64, positionMs);
        QFETCH(QString, position);
        QFETCH(QString, duration);
        SeekFixture f;
        f.playLocal(durationMs, positionMs);
        QCOMPARE(f.controller->positionText(), position);
        QCOMPARE(f.controller->durationText(), duration);
    }

    // No library track is set here, so the 185 s can only come from the app's own track
    // information.
    void appTrackShowsItsOwnDuration() {
        SeekFixture f;
        f.playApp(QStringLiteral("Cloud Song"), 185'000);
        QCOMPARE(f.controller->durationText(), QStringLiteral("03:05"));
    }

    // The bar follows the finger, ignores device ticks meanwhile and sends
    // exactly one seek when the finger lifts.
    void dragSendsOnceOnReleaseAndIgnoresTicks() {
        SeekFixture f;
        f.playLocal(200'000, 10'000);
        QCOMPARE(f.controller->value(), 5.0);
        f.controller->beginDrag(20);
        f.controller->dragTo(50);
        QCOMPARE(f.controller->positionText(), QStringLiteral("01:40"));
        // This report alone would move the bar to 6 percent. While the finger is down, both value
        // and label have to stay at the dragged 50 percent.
        f.music.updateRealTimeProgress(12'000, 200'000, true, {}, {}, {}, {});
        QCOMPARE(f.controller->value(), 50.0);
        QCOMPARE(f.controller->positionText(), QStringLiteral("01:40"));
        QVERIFY(f.sent.isEmpty());

        f.controller->endDrag();
        // The second call finds no drag in progress and must not send the seek again.
        f.controller->endDrag();
        // The seek runs as a task and may need a turn of the event loop, so the check retries
        // instead of looking just once.
        QTRY_COMPARE(f.sent.size(), 1);
        QCOMPARE(f.sent[0].percent, 50);
        QCOMPARE(f.sent[0].positionMs, qint64(100'000));
        QCOMPARE(f.sent[0].songName, QStringLiteral("Local Song"));
        QVERIFY(!f.controller->dragging());
        // The shown position, in seconds, is already at the target although no further report has
        // come in, so the bar does not jump back after the release.
        QCOMPARE(f.music.currentPosition(), 100.0);
    }

    void cancelledDragSendsNothingAndFollowsTheDevice() {
        SeekFixture f;
        f.playLocal(200'000, 10'000);
        f.controller->beginDrag(80);
        f.controller->cancelDrag();
        // The cancel has already ended the drag, so a release that still arrives afterwards has
        // nothing to send.
        f.controller->endDrag();
        // Lets queued work run first; without this an empty list might only mean that the seek had
        // not started yet.
        QCoreApplication::processEvents();
        QVERIFY(f.sent.isEmpty());
        f.music.updateRealTimeProgress(20'000, 200'000, true, {}, {}, {}, {});
        // 20'000 of 200'000 ms is 10 percent: after a cancel the bar follows the device again
        // instead of staying at 80.
        QCOMPARE(f.controller->value(), 10.0);
    }

    void unseekableBarTakesNoInput() {
        SeekFixture f;  // nothing playing
        f.controller->beginDrag(60);
        QVERIFY(!f.controller->dragging());
        f.controller->endDrag();
        QCoreApplication::processEvents();
        QVERIFY(f.sent.isEmpty());
    }

    // Pointer script: "d1" down, "m1" move, "u1" up or cancel of pointer 1.
    void trackThickensOnlyWhileTheTrackedPointerDrags_data() {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<bool>("expanded");
        QTest::newRow("press alone") << QStringList{"d1"} << false;
        QTest::newRow("press and move") << QStringList{"d1", "m1"} << true;
        QTest::newRow("released") << QStringList{"d1", "m1", "u1"} << false;
        // The first pointer down is tracked until it is released itself, so moving another finger
        // does not thicken the bar.
        QTest::newRow("second pointer ignored") << QStringList{"d1", "d2", "m2"} << false;
        QTest::newRow("second pointer's release keeps it") << QStringList{"d1", "m1", "u2"} << true;
        // The release frees the slot, and the next pointer to go down becomes the tracked one.
        QTest::newRow("new pointer after release") << QStringList{"d1", "u1", "d2", "m2"} << true;
    }
    void trackThickensOnlyWhileTheTrackedPointerDrags() {
        QFETCH(QStringList, script);
        QFETCH(bool, expanded);
        SeekFixture f;
        const double thin = f.controller->trackHeight();
        for (const QString& step : script) {
            // The first letter of a step picks the event and the rest is the pointer id, so "m2"
            // is a move of pointer 2.
            const int id = step.mid(1).toInt();
            if (step[0] == u'd') f.controller->pointerDown(id);
            if (step[0] == u'm') f.controller->pointerMove(id);
            if (step[0] == u'u') f.controller->pointerEnd(id);
        }
        QCOMPARE(f.controller->expanded(), expanded);
        // The thick height is tied to the measured thin one by the ratio 8 to 3, so a thin bar of
        // 3 would grow to 8. QCOMPARE allows for tiny differences between doubles.
        QCOMPARE(f.controller->trackHeight(), expanded ? thin * 8 / 3 : thin);
    }

    void failedOrImpossibleSeekClearsThePendingSeek_data() {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("hasTrack");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<bool>("throws");
        QTest::addColumn<int>("sends");
        QTest::addColumn<bool>("result");
        QTest::newRow("accepted") << true << true << true << false << 1 << true;
        QTest::newRow("not connected") << false << true << true << false << 0 << false;
        QTest::newRow("nothing playing") << true << false << true << false << 0 << false;
        QTest::newRow("refused") << true << true << false << false << 1 << false;
        // As with a refusal, the command went out once, yet the result is false and the pending
        // target is dropped, so the bar does not keep waiting for a position that will not come.
        QTest::newRow("throws") << true << true << true << true << 1 << false;
    }
    void failedOrImpossibleSeekClearsThePendingSeek() {
        QFETCH(bool, connected);
        QFETCH(bool, hasTrack);
        QFETCH(bool, accept);
        QFETCH(bool, throws);
        QFETCH(int, sends);
        QFETCH(bool, result);
        SeekFixture f;
        if (hasTrack) f.playOnV2WithPendingSeek();
        // Set after the track is in place, so the setup is the same in the rows that have one and
        // only the seek itself meets the fault.
        f.connected = connected;
        f.accept = accept;
        f.throws = throws;
        QCOMPARE(f.run(f.controller->sendProgressToServer(30, 60'000)), result);
        QCOMPARE(f.sent.size(), sends);
        // Kept on success until the device reports the new position; dropped otherwise.
        QCOMPARE(f.music.state().timeline.pendingSeekTargetMs.has_value(), result);
    }

    void appTrackWithoutTitleIsNamedUnknownSong() {
        SeekFixture f;
        f.playApp(QString(), 200'000);
        QVERIFY(f.run(f.controller->sendProgressToServer(10, 20'000)));
        QCOMPARE(f.sent.size(), 1);
        // An empty title would leave the command without a song name, so a fixed text is sent
        // instead; the package still comes from the app track.
        QCOMPARE(f.sent[0].songName, QStringLiteral("未知歌曲"));
        QCOMPARE(f.sent[0].package, QStringLiteral("com.vessany.vsncloudmusic"));
    }

    // A lyric seek moves the shown position only once the player takes it.
    void lyricSeek_data() {
        QTest::addColumn<qint64>("durationMs");
        QTest::addColumn<qint64>("lineMs");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<bool>("result");
        QTest::addColumn<qint64>("sentMs");
        QTest::addColumn<int>("sentPercent");
        QTest::addColumn<qint64>("positionAfterMs");
        // The target is limited to the duration before it is sent, so a line at 300'000 ms in a
        // 200'000 ms track becomes 200'000 ms and 100 percent.
        QTest::newRow("line past the end") << qint64(200'000) << qint64(300'000) << true << true << qint64(200'000) << 100
                                           << qint64(200'000);
        QTest::newRow("line in the middle") << qint64(200'000) << qint64(50'000) << true << true << qint64(50'000) << 25
                                            << qint64(50'000);
        QTest::newRow("before the start") << qint64(200'000) << qint64(-5) << true << true << qint64(0) << 0 << qint64(0);
        // The command is sent with its 50'000 ms, but after the refusal the shown position stays
        // at the 10'000 ms it started from.
        QTest::newRow("refused by the player") << qint64(200'000) << qint64(50'000) << false << false << qint64(50'000)
                                               << 25 << qint64(10'000);
        // Without a duration no percent can be formed, so nothing is sent and the result is false
        // even though the player would accept. The -1 cells mean "no command expected".
        QTest::newRow("unknown duration") << qint64(0) << qint64(50'000) << true << false << qint64(-1) << -1 << qint64(-1);
    }
    void lyricSeek() {
        QFETCH(qint64, durationMs);
        QFETCH(qint64, lineMs);
        QFETCH(bool, accept);
        QFETCH(bool, result);
        QFETCH(qint64, sentMs);
        QFETCH(int, sentPercent);
        QFETCH(qint64, positionAfterMs);
        SeekFixture f;
        f.accept = accept;
        f.playLocal(durationMs, durationMs > 0 ? 10'000 : 0);
        QCOMPARE(f.run(f.controller->seekToLyricPosition(lineMs)), result);
        QCOMPARE(f.sent.size(), sentMs >= 0 ? 1 : 0);
        // No command was recorded in this case, so there is no first entry to look at.
        if (sentMs < 0) return;
        QCOMPARE(f.sent[0].positionMs, sentMs);
        QCOMPARE(f.sent[0].percent, sentPercent);
        QCOMPARE(f.music.currentPositionMs(), positionAfterMs);
    }

    void outputPortIcon_data() {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("portKind");
        QTest::addColumn<PlayerAudioRouteController::OutputIcon>("icon");
        QTest::addColumn<QString>("asset");
        using I = PlayerAudioRouteController::OutputIcon;
        QTest::newRow("no output known") << "" << "" << I::Empty << "";
        // The id "XLR" leads to a file name in lower case, so ids are matched without regard to
        // case.
        QTest::newRow("route id names the icon") << "XLR" << "" << I::Asset << "audio_io_output_xlr.svg";
        // The id "out_1" says nothing about the kind of socket, so the port's own type picks the
        // picture.
        QTest::newRow("port kind wins over id") << "out_1" << "usb_dac" << I::Asset << "audio_io_output_usb_dac.svg";
        QTest::newRow("unknown output shows the glyph") << "bluetooth" << "" << I::SpeakerGlyph << "";
    }
    void outputPortIcon() {
        QFETCH(QString, output);
        QFETCH(QString, portKind);
        QFETCH(PlayerAudioRouteController::OutputIcon, icon);
        QFETCH(QString, asset);
        PlayerAudioRouteController route;
        // Rows without a port kind leave the port list empty, so the icon has to be found from the
        // id alone.
        if (!portKind.isEmpty()) route.setPorts({AudioPortCapability{.id = output, .uiType = portKind}});
        route.setCurrentAudioOutput(output);
        QCOMPARE(route.outputIcon(), icon);
        // Only the last part of the URL is compared, so the test does not depend on where the
        // assets are kept. An empty URL gives an empty name.
        QCOMPARE(route.outputIconUrl().section(u'/', -1), asset);
    }

    void unreadableOutputPictureFallsBackToTheGlyph() {
        PlayerAudioRouteController route;
        route.setCurrentAudioOutput(QStringLiteral("rca"));
        // The warning has to be announced before the call that logs it, and QTest fails the test
        // if the message never appears.
        QTest::ignoreMessage(QtWarningMsg, "[MusicScreen] 输出图标加载失败: assets/images/svg/audio_io_output_rca.svg");
        route.outputIconFailed();
        route.outputIconFailed();  // said once
        QCOMPARE(route.outputIcon(), PlayerAudioRouteController::OutputIcon::SpeakerGlyph);
        route.setCurrentAudioOutput(QStringLiteral("hdmi"));
        // The failure belongs to the output whose picture could not be read; switching to another
        // output tries that one's picture again.
        QCOMPARE(route.outputIcon(), PlayerAudioRouteController::OutputIcon::Asset);
    }
};

QTEST_GUILESS_MAIN(TestPlayerProgressRows)
#include "tst_player_progress_rows.moc"
