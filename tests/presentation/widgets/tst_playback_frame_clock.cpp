#include "app_streaming_services.h"
#include "data/models/library/music_model.h"
#include "data/models/playback/now_playing_snapshot.h"
#include "fake_clock.h"
#include "presentation/widgets/playback_frame_clock.h"
#include "providers/music_provider.h"
#include <QSignalSpy>
#include <QTest>

namespace {
MusicModel song() {
    MusicModel m;
    m.name = QStringLiteral("A");
    m.title = QStringLiteral("A");
    m.artist = QStringLiteral("Artist");
    m.path = QStringLiteral("/music/a.flac");
    m.duration = 200'000;
    return m;
}

NowPlayingSnapshot snapshot(const FakeClock& clock) {
    NowPlayingSnapshot s;
    s.serviceInstanceId = QStringLiteral("svc");
    s.controlContextId = QStringLiteral("ctx");
    s.hasActivePlayback = true;
    s.packageName = QStringLiteral("com.vessany.vsnplayer");
    s.sourceKind = QStringLiteral("local");
    s.mediaId = s.songPath = QStringLiteral("/music/a.flac");
    s.title = QStringLiteral("A");
    s.positionMs = 10'000;
    s.durationMs = 200'000;
    s.isPlaying = true;
    s.speed = 1.0;
    s.clientRequestStartedAtElapsedMs = clock.nowMs() - 40;
    s.clientResponseReceivedAtElapsedMs = clock.nowMs();
    return s;
}

// A player over a fake clock, playing from 10 s in: with the now-playing
// timeline its progress ticks every 100 ms, without it every second.
struct Playing {
    FakeClock clock;
    MusicProvider music{clock};
    explicit Playing(bool timeline = true) {
        music.setPlaybackHooks(appPlaybackHookSet());
        if (timeline) {
            resume();
        } else {
            music.apply([&](PlaybackRules& r) { r.setCurrentPlayingMusic(song()); });
            music.apply([&](PlaybackRules& r) { r.updateRealTimeProgress(10'000, 200'000, true, {}, {}, {}, {}); });
        }
    }
    // A fresh now-playing sample that says it plays.
    void resume(qint64 positionMs = 10'000) {
        music.apply([&](PlaybackRules& r) { return r.applyNowPlayingV2Contract(snapshot(clock), std::nullopt); });
        music.apply([&](PlaybackRules& r) {
            r.updateRealTimeProgress(positionMs, 200'000, true, {}, {}, QStringLiteral("com.vessany.vsnplayer"), {},
                                     true);
        });
    }
};
}  // namespace

class TestPlaybackFrameClock : public QObject {
    Q_OBJECT
private slots:
    // While the progress ticks, every drift step falls on one of its ticks, so
    // no frame is drawn between two ticks, and the own timer stays off.
    void stepsOnTheProgressTickWhilePlaying() {
        Playing p;
        QCOMPARE(p.music.progressTimerIntervalMs(), MusicProvider::kFastTickMs);
        PlaybackFrameClock frames;
        frames.setStepMs(200);
        frames.setRunning(true);
        frames.setMusic(&p.music);
        QVERIFY(frames.followsProgress());
        QVERIFY(!frames.ownTimerRunning());

        QList<qint64> tickTimes, stepTimes;
        connect(&p.music, &MusicProvider::playbackProgressTicksChanged, this, [&] { tickTimes << p.clock.nowMs(); });
        connect(&frames, &PlaybackFrameClock::step, this, [&] { stepTimes << p.clock.nowMs(); });
        p.clock.advance(2000);
        QCOMPARE(tickTimes.size(), 2000 / p.music.progressTimerIntervalMs());
        QCOMPARE(stepTimes.size(), 2000 / 200);
        for (qint64 t : std::as_const(stepTimes)) QVERIFY2(tickTimes.contains(t), qPrintable(QString::number(t)));
        // Steps are evenly spaced: every other 100 ms tick.
        for (int i = 1; i < stepTimes.size(); ++i) QCOMPARE(stepTimes[i] - stepTimes[i - 1], 200);
    }

    // Paused, the progress stands still and the own timer takes over; playing
    // again hands the steps back to the tick. Unseen, nothing steps at all.
    void handsOverBetweenTheTickAndItsOwnTimer() {
        Playing p;
        PlaybackFrameClock frames;
        frames.setRunning(true);
        frames.setMusic(&p.music);
        QSignalSpy steps(&frames, &PlaybackFrameClock::step);

        p.music.apply([&](PlaybackRules& r) { r.setPlayingState(false); });
        QVERIFY(!p.music.isProgressTimerRunning());
        QVERIFY(!frames.followsProgress());
        QVERIFY(frames.ownTimerRunning());
        frames.ownTick();
        QCOMPARE(steps.size(), 1);

        p.clock.advance(10'000);  // past the pause's own guard against older samples
        p.resume(12'000);
        QVERIFY(frames.followsProgress());
        QVERIFY(!frames.ownTimerRunning());
        frames.ownTick();  // queued before the hand-over: dropped
        QCOMPARE(steps.size(), 1);
        p.clock.advance(1000);
        QCOMPARE(steps.size(), 1 + 1000 / frames.stepMs());

        frames.setRunning(false);
        QVERIFY(!frames.ownTimerRunning());
        p.clock.advance(1000);
        QCOMPARE(steps.size(), 1 + 1000 / frames.stepMs());
    }

    // The 1 s tick of a player without the timeline would hold the drift back:
    // the own timer steps it.
    void theSlowTickLeavesTheStepsToItsOwnTimer() {
        Playing p(false);
        QCOMPARE(p.music.progressTimerIntervalMs(), MusicProvider::kSlowTickMs);
        PlaybackFrameClock frames;
        frames.setRunning(true);
        frames.setMusic(&p.music);
        QVERIFY(!frames.followsProgress());
        QVERIFY(frames.ownTimerRunning());
        QSignalSpy steps(&frames, &PlaybackFrameClock::step);
        p.clock.advance(3000);
        QCOMPARE(steps.size(), 0);
    }

    // Without a player the own timer is the clock.
    void withoutAPlayerItsOwnTimerSteps() {
        PlaybackFrameClock frames;
        QVERIFY(!frames.ownTimerRunning());
        frames.setRunning(true);
        QVERIFY(frames.ownTimerRunning());
        QVERIFY(!frames.followsProgress());
    }
};

QTEST_MAIN(TestPlaybackFrameClock)
#include "tst_playback_frame_clock.moc"
