/*
 * Drives the playback handlers as functions from a state, an input and an instant to a new state
 * plus a list of requested effects. Tests chain calls by passing the state of one step into the
 * next, with times counted from a common start. Timers appear only as effects in the list, so a
 * timer's expiry is played by calling its handler directly. Positions enter most handlers in
 * milliseconds, while the progress part of the state and the user's seek use seconds.
 */
#include "data/models/library/music_model.h"
#include "data/models/playback/now_playing_snapshot.h"
#include "domain/playback/playback_handlers.h"
#include "app_streaming_services.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// The playback handlers as tables: a state, one input at a given instant,
// and the state and effects that must come out. No provider, no timers.
namespace {
using Kind = PlaybackEffect::Kind;
using Text = std::optional<QString>;
const QString kKugou = QStringLiteral("com.vessany.kugouhifi");
// The default package for app frames. Progress samples have to name the same package, or they are
// dropped as belonging to another app.
const QString kQq = QStringLiteral("com.vessany.qqmusic");
constexpr qint64 kT0 = 1'000'000;  // an arbitrary monotonic instant

const StreamingPlaybackHookSet& hooks() { return appPlaybackHookSet(); }

// realtimeText takes raw text, so frames built as objects are serialised first; the handlers for
// single frame types take the object itself.
QString json(const QJsonObject& o) { return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)); }

QJsonObject appFrame(const QString& title, const QString& package = kQq) {
    return {{"type", "hirdPartyMusicType"}, {"title", title},        {"artist", "Singer"},
            {"album", "Album"},             {"duration", 200'000}, {"metadata_key_source", package}};
}

// The title is derived from the song id, so "123" gives "Song 123", which the pending-frame test
// relies on.
QJsonObject kugouFrame(const QString& songId, const QJsonObject& extra = {}) {
    QJsonObject o{{"type", "hirdPartyMusicTypeVSN"}, {"metadata_key_source", kKugou}, {"songId", songId},
                  {"title", "Song " + songId},       {"artist", "Singer"},           {"format", "flac"},
                  {"bitDepth", 24},                  {"duration", 200'000}};
    // Extras go in last because insert overwrites an existing key, letting a test replace a
    // default as well as add a field.
    for (auto it = extra.begin(); it != extra.end(); ++it) o.insert(it.key(), it.value());
    return o;
}

// An app track playing 10 s into 200 s, announced at kT0.
PlaybackState playingAppTrack(const QString& title = QStringLiteral("First")) {
    // The order matters: the frame makes the app's track known, and only then can a progress
    // sample from that app give it a position and a playing state.
    PlaybackStep step = PlaybackHandlers::realtimeText(PlaybackState{}, hooks(), json(appFrame(title)), kT0);
    return PlaybackHandlers::realTimeProgress(step.state, hooks(), 10'000, 200'000, true, {}, kQq, kT0).state;
}

// Track, service instance and duration are fixed, so two of these snapshots describe the same
// playback at different positions.
NowPlayingSnapshot v2Snapshot(qint64 positionMs, bool playing = true) {
    NowPlayingSnapshot s;
    s.serviceInstanceId = "svc";
    s.hasActivePlayback = true;
    s.isPlaying = playing;
    s.mediaId = "track-a";
    s.positionMs = positionMs;
    s.durationMs = 200'000;
    return s;
}

// Compares the kind only and ignores intervals and ids. Tests that care about those compare whole
// effects instead.
bool hasEffect(const PlaybackStep& step, Kind kind) {
    return std::any_of(step.effects.begin(), step.effects.end(), [kind](const PlaybackEffect& e) { return e.kind == kind; });
}
}  // namespace

// Qt Test runs each private slot as a test, feeding it the rows of its _data twin if there is one.
// Cases start from a fresh state, so none depends on another having run.
class TestPlaybackHandlers : public QObject {
    Q_OBJECT
private slots:
    // Another track from the same app restarts progress and the tick; the
    // same track again within 2 s is a repeat and changes nothing a reader sees.
    void appFrameTrackChange_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<qint64>("afterMs");
        QTest::addColumn<bool>("restarted");
        // Only 500 ms have passed, so this also shows that the 2 s window doesn't hold back a
        // different title.
        QTest::newRow("new track") << "Second" << qint64(500) << true;
        QTest::newRow("repeat within 2 s") << "First" << qint64(1'999) << false;
        // At exactly 2,000 ms the frame is no longer a repeat by time, yet it doesn't restart a
        // track that is only 10 s into its 200 s.
        QTest::newRow("repeat after 2 s, mid-track") << "First" << qint64(2'000) << false;
    }
    void appFrameTrackChange() {
        QFETCH(QString, title);
        QFETCH(qint64, afterMs);
        QFETCH(bool, restarted);
        const PlaybackState before = playingAppTrack();
        const PlaybackStep step = PlaybackHandlers::realtimeText(before, hooks(), json(appFrame(title)), kT0 + afterMs);
        QCOMPARE(step.state.app.thirdPartyMusicInfo->title, Text(title));
        // The sample of 10,000 ms is stored as 10.0 seconds. A restart goes back to zero without
        // stopping playback.
        QCOMPARE(step.state.progress.storedPosition, restarted ? 0.0 : 10.0);
        QVERIFY(step.state.track.isPlaying);
        // The identifier has to change exactly when progress restarts, since it is what tells one
        // track from the next.
        QCOMPARE(step.state.identity.currentTrackIdentifier != before.identity.currentTrackIdentifier, restarted);
        // The app part is required to be identical only inside the window; after it, the frame may
        // be taken in again even though nothing restarts.
        if (!restarted && afterMs < 2'000) QVERIFY(step.state.app == before.app);
    }

    // A library track the user chose, then the device announces an app: the
    // app's track replaces it and becomes the active package.
    void appHandOverReplacesTheLibraryTrack() {
        MusicModel track;
        track.name = track.path = QStringLiteral("/music/a.flac");
        track.title = QStringLiteral("Local");
        track.duration = 180'000;
        const PlaybackStep chosen =
            PlaybackHandlers::run(PlaybackState{}, hooks(), kT0, [&](PlaybackRules& r) { r.setCurrentPlayingMusic(track); });
        QVERIFY(chosen.state.track.currentMusic.has_value());
        // Starting the timer has to be the last effect, after whatever else choosing the track
        // asked for.
        QVERIFY(chosen.effects.last().kind == Kind::startProgressTimer);
        QCOMPARE(chosen.effects.last().intervalMs, PlaybackReads::kSlowTickMs);

        const PlaybackStep app = PlaybackHandlers::realtimeText(chosen.state, hooks(), json(appFrame("Remote")), kT0 + 100);
        QCOMPARE(app.state.app.thirdPartyMusicInfo->title, Text("Remote"));
        QVERIFY(!app.state.track.currentMusic.has_value());
        // The active package is checked only after a progress sample that names the app, with the
        // announcement already in the state.
        const PlaybackStep progress = PlaybackHandlers::realTimeProgress(app.state, hooks(), 5'000, 200'000, true, {}, kQq, kT0 + 200);
        QCOMPARE(progress.state.app.activePlaybackPackageName, Text(kQq));
        QCOMPARE(progress.state.identity.lastThirdPartyPackageName, Text(kQq));
    }

    // Late and foreign samples: a sample of another app, or one far past the
    // end, leaves the state as it was and asks for nothing.
    void staleProgressSamplesAreDropped_data() {
        QTest::addColumn<qint64>("positionMs");
        QTest::addColumn<QString>("package");
        QTest::addColumn<bool>("dropped");
        QTest::newRow("same app") << qint64(20'000) << kQq << false;
        QTest::newRow("another app") << qint64(20'000) << QStringLiteral("com.vessany.netease") << true;
        // The limit is inclusive: 200,000 + 5,000 is still accepted and one millisecond more is
        // not.
        QTest::newRow("5 s past the end") << qint64(205'000) << kQq << false;
        QTest::newRow("more than 5 s past the end") << qint64(205'001) << kQq << true;
    }
    void staleProgressSamplesAreDropped() {
        QFETCH(qint64, positionMs);
        QFETCH(QString, package);
        QFETCH(bool, dropped);
        const PlaybackState before = playingAppTrack();
        const PlaybackStep step =
            PlaybackHandlers::realTimeProgress(before, hooks(), positionMs, 200'000, true, {}, package, kT0 + 1'000);
        // The comparison works both ways: a dropped sample must leave progress and track equal,
        // and an accepted one must change at least one of them and ask for some effect.
        QCOMPARE(step.state.progress == before.progress && step.state.track == before.track, dropped);
        QCOMPARE(step.effects.isEmpty(), dropped);
    }

    // After the user's pause the device's old "playing" echo is refused for
    // 800 ms; later it wins.
    void commandLockHoldsThePause_data() {
        QTest::addColumn<qint64>("afterMs");
        QTest::addColumn<bool>("playing");
        QTest::newRow("799 ms") << qint64(799) << false;
        QTest::newRow("800 ms") << qint64(800) << true;
    }
    void commandLockHoldsThePause() {
        QFETCH(qint64, afterMs);
        QFETCH(bool, playing);
        // The lock counts from this pause at kT0 + 1,000, so an echo at kT0 + 1,799 is refused and
        // one at kT0 + 1,800 is believed.
        const PlaybackStep paused = PlaybackHandlers::userPlayingState(playingAppTrack(), hooks(), false, kT0 + 1'000);
        QVERIFY(!paused.state.track.isPlaying);
        // Compares the whole list, so any effect besides stopping the timer would fail here.
        QVERIFY(paused.effects == QList<PlaybackEffect>{{Kind::stopProgressTimer}});
        const PlaybackStep echo =
            PlaybackHandlers::realTimeProgress(paused.state, hooks(), 11'000, 200'000, true, {}, kQq, kT0 + 1'000 + afterMs);
        QCOMPARE(echo.state.track.isPlaying, playing);
        // A refused echo asks for the timer to stop, not start. A redraw is requested in both
        // rows, so the sample isn't simply thrown away.
        QVERIFY(hasEffect(echo, playing ? Kind::startProgressTimer : Kind::stopProgressTimer));
        QVERIFY(hasEffect(echo, Kind::redrawProgress));
    }

    // A seek under the v2 contract holds the timeline at its target until a
    // poll sample agrees (within 1.5 s) or 5 s pass.
    void seekHoldsAgainstOlderPollSamples_data() {
        QTest::addColumn<qint64>("afterMs");
        QTest::addColumn<qint64>("samplePositionMs");
        QTest::addColumn<bool>("held");
        QTest::newRow("old position at 1 s") << qint64(1'000) << qint64(11'000) << true;
        // The sample is 500 ms from the target of 100,000, inside the 1.5 s tolerance, so the hold
        // ends early.
        QTest::newRow("target reached at 1 s") << qint64(1'000) << qint64(100'500) << false;
        // This position is still far from the target; only the 5 s limit releases it, so a seek
        // the device never carried out can't hold the bar forever.
        QTest::newRow("old position after 5 s") << qint64(5'000) << qint64(15'000) << false;
    }
    void seekHoldsAgainstOlderPollSamples() {
        QFETCH(qint64, afterMs);
        QFETCH(qint64, samplePositionMs);
        QFETCH(bool, held);
        // Taking in a v2 snapshot is what switches the contract on, and the hold applies under
        // that contract.
        PlaybackState polled = PlaybackHandlers::nowPlayingV2(PlaybackState{}, hooks(), v2Snapshot(10'000), {}, kT0).step.state;
        QVERIFY(polled.contract.httpNowPlayingV2Enabled);
        // Set in seconds, so that the seek to 100.0 falls halfway through the track. The same
        // target is kept as 100,000 ms in the timeline.
        polled.progress.totalDuration = 200;
        const PlaybackStep seek = PlaybackHandlers::userSeek(polled, hooks(), 100.0, kT0);
        QCOMPARE(seek.state.timeline.pendingSeekTargetMs, std::optional<qint64>(100'000));
        QVERIFY(hasEffect(seek, Kind::redrawProgress));

        const qint64 now = kT0 + afterMs;
        const auto answer = PlaybackHandlers::nowPlayingV2(seek.state, hooks(), v2Snapshot(samplePositionMs), {}, now);
        // The value is true for held rows too: the snapshot was handled, even though its position
        // wasn't followed.
        QVERIFY(answer.value);
        // For the held row at 1 s this is 101,000, so the timeline keeps running from the target
        // instead of freezing on it.
        QCOMPARE(answer.step.state.timeline.pendingSeekTargetMs.has_value(), held);
        // Held, the bar runs on from the target; released, it follows the device.
        if (held) QCOMPARE(answer.step.state.timeline.playbackTimeline.positionAt(now), 100'000 + afterMs);
    }

    // Kugou HiFi hand-over: the chosen track shows at once, and a paused
    // sample at the very start inside the 4 s window is the device switching.
    void kugouHandOverGuards_data() {
        QTest::addColumn<qint64>("afterMs");
        QTest::addColumn<qint64>("positionMs");
        QTest::addColumn<bool>("playing");
        // The start of the track reaches up to and including 1,500 ms. One millisecond later, in
        // the next row, the pause is taken as real.
        QTest::newRow("1 s, at 1,500 ms") << qint64(1'000) << qint64(1'500) << true;
        QTest::newRow("1 s, at 1,501 ms") << qint64(1'000) << qint64(1'501) << false;
        // Position 0 would qualify, but the window ended at kT0 + 4,000, so the pause is believed.
        QTest::newRow("5 s, at 0 ms") << qint64(5'000) << qint64(0) << false;
    }
    void kugouHandOverGuards() {
        QFETCH(qint64, afterMs);
        QFETCH(qint64, positionMs);
        QFETCH(bool, playing);
        const PlaybackStep preview = PlaybackHandlers::handOverPreview(PlaybackState{}, hooks(), "123", "Song 123", "Singer",
                                                                        200'000, kT0);
        QCOMPARE(preview.state.handOver.transitionUntil, std::optional<qint64>(kT0 + 4'000));
        QCOMPARE(preview.state.app.activePlaybackPackageName, Text(kKugou));
        QVERIFY(!preview.state.track.isPlaying);
        // The preview is shown paused, so playback has to be started first; otherwise an ignored
        // pause and an accepted one would look the same below.
        const PlaybackState played = PlaybackHandlers::userPlayingState(preview.state, hooks(), true, kT0).state;
        const PlaybackStep sample = PlaybackHandlers::realTimeProgress(played, hooks(), positionMs, 200'000, false, {}, kKugou,
                                                                       kT0 + afterMs);
        QCOMPARE(sample.state.track.isPlaying, playing);
    }

    // A device-player frame marked pending holds the first play for 15 s.
    void kugouPendingFrame() {
        // The buffering state is what marks the frame as pending, and the start instant is kept so
        // that the hold can be timed.
        const PlaybackStep pending = PlaybackHandlers::devicePlayerFrame(
            PlaybackState{}, hooks(), kugouFrame("123", {{"playbackState", "buffering"}}), false, kT0);
        QVERIFY(pending.state.handOver.pending);
        QCOMPARE(pending.state.handOver.pendingAt, std::optional<qint64>(kT0));
        // The same song arriving without that state counts as confirmation and ends the hold at
        // once, well before it would run out.
        const PlaybackStep confirmed = PlaybackHandlers::devicePlayerFrame(pending.state, hooks(), kugouFrame("123"), false, kT0 + 500);
        QVERIFY(!confirmed.state.handOver.pending);
        QCOMPARE(confirmed.state.app.thirdPartyMusicInfo->title, Text("Song 123"));
    }

    // Apple Music staging: the song shows paused with a 30 s confirmation;
    // the device's "playing" confirms it, the window's end fails it.
    void appleMusicStaging_data() {
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<QString>("error");
        QTest::newRow("confirmed") << "playing" << true << QString();
        QTest::newRow("timed out") << "timeout" << false << QStringLiteral("Apple Music 播放确认超时");
        QTest::newRow("device failed") << "failed" << false << QStringLiteral("Apple Music 播放失败");
    }
    void appleMusicStaging() {
        QFETCH(QString, outcome);
        QFETCH(bool, playing);
        QFETCH(QString, error);
        MusicModel track;
        track.title = QStringLiteral("Song");
        track.duration = 240'000;
        // The id is passed with blanks around it and must be stored as "42", or the device's later
        // frames for "42" wouldn't match it.
        const PlaybackStep staged = PlaybackHandlers::playbackStaged(PlaybackState{}, hooks(), track, " 42 ", QString("r1"), kT0);
        QCOMPARE(staged.state.staging.pendingSongId, Text("42"));
        QVERIFY(!staged.state.track.isPlaying);
        // The track's 240,000 ms become 240.0 seconds.
        QCOMPARE(staged.state.progress.totalDuration, 240.0);
        // The whole effect is compared, because the window must carry the song and request ids
        // that its timeout later hands back.
        const PlaybackEffect confirmation{Kind::startStagingConfirmation, 30'000, "42", QString("r1")};
        QVERIFY(staged.effects.contains(confirmation));

        const qint64 later = kT0 + 1'000;
        const QJsonObject frame{{"type", "appleMusicPlaybackState"}, {"state", outcome}, {"songId", "42"},
                                {"requestId", "r1"}, {"title", "Song"}};
        // The timeout comes from the window and not from the device, so that row calls its own
        // handler with the staged ids; the other two deliver a frame carrying them.
        const PlaybackStep next =
            outcome == QLatin1String("timeout")
                ? PlaybackHandlers::stagingConfirmationTimedOut(staged.state, hooks(), "42", QString("r1"), later)
                : PlaybackHandlers::stagingStateFrame(staged.state, hooks(), frame, later);
        QCOMPARE(next.state.track.isPlaying, playing);
        // A missing error reads as an empty string here, which lets the confirmed row share the
        // comparison with the two failures.
        QCOMPARE(next.state.track.errorMessage.value_or(QString()), error);
        // Every outcome clears the pending song and stops the window, so it can't fire later; only
        // a confirmation records the song as confirmed.
        QVERIFY(!next.state.staging.pendingSongId.has_value());
        QVERIFY(hasEffect(next, Kind::stopStagingConfirmation));
        QCOMPARE(next.state.staging.confirmedSongId, playing ? Text("42") : std::nullopt);
    }

    // A confirmation window that ran out for a song staged earlier is ignored.
    void staleAppleMusicTimeoutIsIgnored() {
        MusicModel track;
        track.title = QStringLiteral("Song");
        const PlaybackState first = PlaybackHandlers::playbackStaged(PlaybackState{}, hooks(), track, "41", {}, kT0).state;
        // Staging "42" replaces "41", whose window can still run out. Neither has a request id, so
        // the song id alone shows that the timeout is late.
        const PlaybackState second = PlaybackHandlers::playbackStaged(first, hooks(), track, "42", {}, kT0 + 10).state;
        const PlaybackStep late = PlaybackHandlers::stagingConfirmationTimedOut(second, hooks(), "41", {}, kT0 + 30'000);
        // Comparing the full state shows that the late timeout neither fails nor stops the song
        // now waiting.
        QVERIFY(late.state == second);
        QVERIFY(late.effects.isEmpty());
    }

    // The 1 s tick moves the position; at the end the song completes and the tick stops.
    void slowTickAdvancesAndCompletes_data() {
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("next");
        QTest::addColumn<bool>("completed");
        QTest::newRow("mid-track") << 10.0 << 11.0 << false;
        // 199 + 1 reaches the duration of 200 exactly, and reaching it is enough to complete.
        QTest::newRow("last second") << 199.0 << 200.0 << true;
    }
    void slowTickAdvancesAndCompletes() {
        QFETCH(double, position);
        QFETCH(double, next);
        QFETCH(bool, completed);
        // The state is set up by hand as a playing track with no app or timeline behind it, so the
        // position can only move through the tick.
        PlaybackState state;
        state.track.isPlaying = true;
        state.progress.totalDuration = 200;
        state.progress.storedPosition = position;
        const PlaybackStep tick = PlaybackHandlers::progressTick(state, hooks(), PlaybackReads::kSlowTickMs, kT0);
        QCOMPARE(tick.state.progress.storedPosition, next);
        QCOMPARE(tick.state.track.isPlaying, !completed);
        // The tick count goes up while the song runs and is back at 0 once it completes.
        QCOMPARE(tick.state.playbackProgressTicks, completed ? 0 : 1);
        // A tick in mid-track asks for nothing, because the timer that caused it is still running;
        // completion asks only for it to stop.
        QCOMPARE(tick.effects.isEmpty(), !completed);
        if (completed) QVERIFY(tick.effects == QList<PlaybackEffect>{{Kind::stopProgressTimer}});
    }
};

// Runs without a GUI application; the moc output is included below because the test class lives in
// this source file.
QTEST_GUILESS_MAIN(TestPlaybackHandlers)
#include "tst_playback_handlers.moc"
