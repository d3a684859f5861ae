/*
 * Checks playback, library and favourite policies by handing them plain values and comparing what
 * they answer. Time is either a number passed to the call or a fake clock moved by hand, so no
 * test waits. Where a slot has a twin ending in _data, the twin fills a table and the slot runs
 * once per row, often with rows on both sides of a limit. The tests build their own policy objects
 * and hook sets, so they can run in any order. Within one test the order matters, because later
 * checks build on the clock and state left by earlier ones.
 */
#include "domain/favorites/favorite_action_policy.h"
#include "domain/library/folder_continuation_preview_request_fence.h"
#include "domain/playback/mixed_playback_skip_control_policy.h"
#include "domain/playback/playback_timeline.h"
#include "domain/library/song_information_edit_policy.h"
#include "domain/playback/track_skip_tap_guard.h"
#include "domain/playback/track_skip_transition_policy.h"
#include "data/models/library/music_model.h"
#include "data/models/playback/now_playing_capabilities.h"
#include "data/models/playback/now_playing_snapshot.h"
#include "data/models/streaming/third_party_music_info.h"
#include "app_playback_hooks.h"
#include "fake_clock.h"
#include "test_metatypes.h"
#include <QTest>
#include <cmath>
#include <limits>

using Text = std::optional<QString>;

namespace {
// The fixture's sample carries this id, so a later sample blends with it only when it carries the
// same one.
const QString kTrackA = QStringLiteral("track-a");

// A timeline on the fake clock holding one sample: 10 s into a 200 s track, playing.
struct TimelineFixture {
    FakeClock clock;
    PlaybackTimeline timeline;
    // A duration of 0 stands for an unknown length, which takes away the end that positions are
    // capped at.
    explicit TimelineFixture(qint64 durationMs = 200'000) {
        timeline.applyHttpSample(clock.nowMs(), durationMs, true, 10'000, kTrackA, 1.0);
    }
};

// Builds a playing snapshot in which only revision, track and position vary. Two of them therefore
// share a service instance, and a skip verdict can only come from the three arguments or from a
// field the test changes afterwards.
NowPlayingSnapshot skipSnapshot(qint64 revision, const QString& mediaId, qint64 positionMs) {
    NowPlayingSnapshot s;
    s.serviceInstanceId = "svc";
    s.snapshotRevision = revision;
    s.hasActivePlayback = true;
    s.isPlaying = true;
    s.mediaId = mediaId;
    s.positionMs = positionMs;
    return s;
}
}  // namespace

class TestPlaybackControlPolicies : public QObject {
    Q_OBJECT
private slots:
    void timelineExtrapolatesAndCaps() {
        TimelineFixture f;
        QCOMPARE(f.timeline.positionAt(f.clock.nowMs()), 10'000);
        f.clock.advance(5'000);
        QCOMPARE(f.timeline.positionAt(f.clock.nowMs()), 15'000);
        // Uncapped, this would read 10,000 + 1,005,000 = 1,015,000 ms; the known duration holds it
        // at 200,000.
        f.clock.advance(1'000'000);
        QCOMPARE(f.timeline.positionAt(f.clock.nowMs()), 200'000);  // never past the end

        // With no known end, extrapolation is limited by elapsed time instead: 10,000 + 600,000 =
        // 610,000 ms, and the further hour below adds nothing.
        TimelineFixture unknown(0);
        unknown.clock.advance(600'000);
        QCOMPARE(unknown.timeline.positionAt(unknown.clock.nowMs()), 610'000);
        unknown.clock.advance(3'600'000);
        QCOMPARE(unknown.timeline.positionAt(unknown.clock.nowMs()), 610'000);  // ten-minute cap
        // This instant lies before the sample was taken, since only 4,200,000 ms have passed since
        // then. Negative elapsed time counts as zero, which leaves the sampled 10,000.
        QCOMPARE(unknown.timeline.positionAt(unknown.clock.nowMs() - 10'000'000), 10'000);  // no running backwards
    }

    // The correction depends on how far the report is from the predicted 11,000. Small gaps are
    // smoothed so the bar doesn't jump, while larger ones are taken as they are.
    void timelineBlendsSamplesOfTheSameTrack_data() {
        QTest::addColumn<qint64>("reported");
        QTest::addColumn<QString>("timelineId");
        QTest::addColumn<qint64>("expected");
        // Prediction after 1 s is 11,000.
        QTest::newRow("200 ms ahead moves a quarter") << qint64(11'200) << kTrackA << qint64(11'050);
        // A quarter of -250 is -62.5, giving 10,937.5, so this row also pins the rounding to
        // 10,938.
        QTest::newRow("250 ms behind moves a quarter") << qint64(10'750) << kTrackA << qint64(10'938);
        QTest::newRow("800 ms ahead moves half") << qint64(11'800) << kTrackA << qint64(11'400);
        // Exactly 1,000 ms still blends: half of -1,000 moves 11,000 to 10,500. One millisecond
        // more, in the next row, replaces the prediction.
        QTest::newRow("1000 ms behind moves half") << qint64(10'000) << kTrackA << qint64(10'500);
        QTest::newRow("1001 ms replaces") << qint64(12'001) << kTrackA << qint64(12'001);
        // The gap is the same 200 ms as in the first row, but a prediction for one track says
        // nothing about another, so no blending takes place.
        QTest::newRow("other track replaces") << qint64(11'200) << "track-b" << qint64(11'200);
        QTest::newRow("empty id replaces") << qint64(11'200) << "" << qint64(11'200);
        // This row and the next use another track so that blending stays out of the way and only
        // the clamp to 0..200,000 is seen.
        QTest::newRow("negative is 0") << qint64(-5'000) << "track-b" << qint64(0);
        QTest::newRow("beyond duration is duration") << qint64(900'000) << "track-b" << qint64(200'000);
    }
    void timelineBlendsSamplesOfTheSameTrack() {
        QFETCH(qint64, reported);
        QFETCH(QString, timelineId);
        QFETCH(qint64, expected);
        TimelineFixture f;
        f.clock.advance(1'000);
        // The sample is applied and read at the same instant, so the result is the blended value
        // with no extrapolation on top.
        f.timeline.applyHttpSample(f.clock.nowMs(), 200'000, true, reported, timelineId, 1.0);
        QCOMPARE(f.timeline.positionAt(f.clock.nowMs()), expected);
    }

    void timelinePlayStateSeekAndSpeed() {
        TimelineFixture f;
        f.clock.advance(2'000);
        // Pausing freezes the position reached by then, 10,000 + 2,000, and the 5 s that follow
        // must not count.
        f.timeline.setPlayingAt(false, f.clock.nowMs());
        f.clock.advance(5'000);
        QCOMPARE(f.timeline.positionAt(f.clock.nowMs()), 12'000);
        // Seeks are clamped at both ends of the track, and while paused the position stays where
        // the seek put it.
        f.timeline.seekToAt(250'000, f.clock.nowMs());
        QCOMPARE(f.timeline.positionAt(f.clock.nowMs()), 200'000);
        f.timeline.seekToAt(-1, f.clock.nowMs());
        QCOMPARE(f.timeline.positionAt(f.clock.nowMs()), 0);
        // Resuming measures from this instant. If it measured from the older sample, the time
        // spent paused would be added to the position.
        f.timeline.setPlayingAt(true, f.clock.nowMs());
        f.clock.advance(1'000);
        QCOMPARE(f.timeline.positionAt(f.clock.nowMs()), 1'000);

        // A new id for each sample makes it replace the old position rather than blend. At speed
        // 2.0 one second of clock time is 2,000 ms of track.
        f.timeline.applyHttpSample(f.clock.nowMs(), 200'000, true, 0, "fast", 2.0);
        f.clock.advance(1'000);
        QCOMPARE(f.timeline.positionAt(f.clock.nowMs()), 2'000);
        // A speed that is not a number falls back to 1.0; used as it is, it would spoil every
        // position computed from it.
        f.timeline.applyHttpSample(f.clock.nowMs(), 200'000, true, 0, "nan", std::numeric_limits<double>::quiet_NaN());
        f.clock.advance(1'000);
        QCOMPARE(f.timeline.positionAt(f.clock.nowMs()), 1'000);

        // After clearing there is no sample to act on, so neither play nor seek may start a
        // position of its own.
        f.timeline.clear();
        f.timeline.setPlayingAt(true, f.clock.nowMs());
        f.timeline.seekToAt(5'000, f.clock.nowMs());
        f.clock.advance(1'000);
        QCOMPARE(f.timeline.positionAt(f.clock.nowMs()), 0);
        QVERIFY(!f.timeline.hasSample());
    }

    // Two rules apply in turn: one skip at a time, however long it takes, then a 500 ms pause
    // counted from its release.
    void skipTapGuardRefusesOverlapsAndQuickTaps() {
        TrackSkipTapGuard guard;
        QVERIFY(guard.tryAcquire(1'000));
        QVERIFY(!guard.tryAcquire(5'000));  // in flight
        guard.release(6'000);
        // If this second release counted, the pause would run to 9,500 and the acquire at 6,500
        // below would fail.
        guard.release(9'000);  // not in flight: ignored
        QVERIFY(!guard.tryAcquire(6'499));
        QVERIFY(guard.tryAcquire(6'500));
    }

    // Rows are compared with a baseline of revision 5 on track "a". A skip shows either as another
    // track or as the same track jumping back to its start.
    void skipIsObserved_data() {
        QTest::addColumn<qint64>("revision");
        QTest::addColumn<QString>("mediaId");
        QTest::addColumn<qint64>("position");
        QTest::addColumn<qint64>("baselinePosition");
        QTest::addColumn<bool>("buffering");
        QTest::addColumn<bool>("observed");
        QTest::newRow("another track") << qint64(6) << "b" << qint64(0) << qint64(500) << false << true;
        QTest::newRow("same revision") << qint64(5) << "b" << qint64(0) << qint64(500) << false << false;
        QTest::newRow("buffering") << qint64(6) << "b" << qint64(0) << qint64(500) << true << false;
        // The position fell from 1,500 to 400, which is 1,100 ms and more than the 1,000 that the
        // next row shows to be too little.
        QTest::newRow("restarted") << qint64(6) << "a" << qint64(400) << qint64(1'500) << false << true;
        QTest::newRow("fell back only 1000") << qint64(6) << "a" << qint64(500) << qint64(1'500) << false << false;
        // The fall of 1,499 ms would be enough, but the baseline must have reached 1,500 for a
        // restart to be told from ordinary play near the start.
        QTest::newRow("baseline too early") << qint64(6) << "a" << qint64(0) << qint64(1'499) << false << false;
    }
    void skipIsObserved() {
        QFETCH(qint64, revision);
        QFETCH(QString, mediaId);
        QFETCH(qint64, position);
        QFETCH(qint64, baselinePosition);
        QFETCH(bool, buffering);
        QFETCH(bool, observed);
        NowPlayingSnapshot latest = skipSnapshot(revision, mediaId, position);
        latest.isBuffering = buffering;
        QCOMPARE(TrackSkipTransitionPolicy::isObserved(latest, skipSnapshot(5, "a", baselinePosition)), observed);
        // Even the rows that were observed must now fail: a revision is only comparable with one
        // from the same service instance.
        latest.serviceInstanceId = "restarted service";
        QVERIFY(!TrackSkipTransitionPolicy::isObserved(latest, skipSnapshot(5, "a", baselinePosition)));
    }

    // The platform is tried as well as the path, and a source that neither reveals comes out as no
    // value rather than a default.
    void resolvesQueueEntrySources_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<Text>("package");
        // The platform wins over a path that looks like a device file, and its case and
        // surrounding blanks are ignored.
        QTest::newRow("platform alias") << "/m/a.flac" << " NetEase " << Text("com.vessany.vsncloudmusic");
        QTest::newRow("managed path") << "qqmusic:song:1" << "" << Text("com.vessany.qqmusic");
        QTest::newRow("external other app") << "external_com.spotify.music:1" << "" << Text("com.spotify.music");
        // A package cut out of an external path still goes through the aliases, unlike the row
        // above, whose package has none and stays as it is.
        QTest::newRow("external apple alias") << "external_com.apple.android.music:1" << ""
                                              << Text("com.vessany.vsnapplemusic");
        QTest::newRow("device file") << "/storage/a.flac" << "" << Text("com.vessany.vsnplayer");
        QTest::newRow("drive letter") << "C:\\music\\a.flac" << "" << Text("com.vessany.vsnplayer");
        QTest::newRow("content uri") << "content://x" << "" << Text("com.vessany.vsnplayer");
        QTest::newRow("bare id") << "12345" << "" << Text();
        QTest::newRow("nothing") << " " << " " << Text();
    }
    void resolvesQueueEntrySources() {
        QFETCH(QString, path);
        QFETCH(QString, platform);
        QFETCH(Text, package);
        const AppPlaybackHooks hooks;
        QCOMPARE(MixedPlaybackSkipControlPolicy::resolvePlaylistItemSource(hooks.set, path, platform), package);
    }

    void routesSkipsInMixedQueues() {
        using P = MixedPlaybackSkipControlPolicy;
        const AppPlaybackHooks hooks;
        // "local" and the device player's package count as one source, and missing or blank
        // entries count as none, so this queue isn't mixed.
        QVERIFY(!P::hasMixedPlaylistSources(hooks.set, {Text("local"), Text("com.vessany.vsnplayer"), Text(), Text(" ")}));
        QVERIFY(P::hasMixedPlaylistSources(hooks.set, {Text("com.vessany.vsnplayer"), Text("netease")}));
        // In a mixed queue this package's command goes to the device player instead, while the
        // next package keeps its own route. Outside a mixed queue the first one keeps its route
        // too.
        QCOMPARE(P::resolveCommandRoute(hooks.set, "com.netease.cloudmusic.iot", true),
                 (MixedPlaybackSkipCommandRoute{"com.vessany.vsnplayer", false}));
        QCOMPARE(P::resolveCommandRoute(hooks.set, "com.spotify.music", true),
                 (MixedPlaybackSkipCommandRoute{"com.spotify.music", true}));
        QCOMPARE(P::resolveCommandRoute(hooks.set, "com.netease.cloudmusic.iot", false),
                 (MixedPlaybackSkipCommandRoute{"com.netease.cloudmusic.iot", true}));

        // queue browsable, controls, v2, local, mixed, direction allowed, source
        QVERIFY(!P::isSkipControlEnabled(hooks.set, true, false, false, true, false, true, ""));
        // For a local, browsable queue the refused direction doesn't disable the control.
        QVERIFY(P::isSkipControlEnabled(hooks.set, true, true, true, true, false, false, ""));
        QVERIFY(P::isSkipControlEnabled(hooks.set, false, true, true, false, true, false, "com.vessany.kugouhifi"));
        // Differs from the line above only in the source, so in a mixed v2 queue it is the source
        // that decides whether a refused direction counts.
        QVERIFY(!P::isSkipControlEnabled(hooks.set, false, true, true, false, true, false, "com.spotify.music"));
        QVERIFY(P::isSkipControlEnabled(hooks.set, false, true, false, false, false, false, "com.spotify.music"));
    }

    void enablesFavouriteButton() {
        const AppPlaybackHooks hooks;
        NowPlayingCapabilities caps;
        caps.canFavorite = true;
        // Under the fifth flag the capabilities decide: adding needs canFavorite, and removing an
        // existing favourite needs canUnfavorite, which is unset here. With no capabilities at all
        // the button is off, even though the sixth flag is on.
        QVERIFY(FavoriteActionPolicy::isEnabled(hooks.set, "", caps, false, true, false));
        QVERIFY(!FavoriteActionPolicy::isEnabled(hooks.set, "", caps, true, true, false));  // needs canUnfavorite
        QVERIFY(!FavoriteActionPolicy::isEnabled(hooks.set, "", std::nullopt, false, true, true));
        QVERIFY(FavoriteActionPolicy::isEnabled(hooks.set, "", std::nullopt, false, false, true));
        const ThirdPartyMusicInfo kugou{.songPath = "external_com.vessany.kugouhifi:1"};
        const ThirdPartyMusicInfo spotify{.source = "com.spotify.music"};
        // With both flags off, the song's own source is the last resort, found from its path here
        // and from its source field in the next line.
        QVERIFY(FavoriteActionPolicy::isEnabled(hooks.set, "", std::nullopt, false, false, false, &kugou));
        QVERIFY(!FavoriteActionPolicy::isEnabled(hooks.set, "", std::nullopt, false, false, false, &spotify));
        // A package passed by name takes precedence over the song information, which alone would
        // have enabled the button.
        QVERIFY(!FavoriteActionPolicy::isEnabled(hooks.set, "com.spotify.music", std::nullopt, false, false, false, &kugou));
        QVERIFY(!FavoriteActionPolicy::isEnabled(hooks.set, "", std::nullopt, false, false, false, nullptr));
    }

    // Only a path that stands for one whole file is editable; a cue sheet, a track inside one, a
    // suffixed path, a stream or a blank path is not.
    void decidesWhichSongsCanBeEdited_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("editable");
        QTest::newRow("flac") << "/m/a.flac" << true;
        QTest::newRow("cue sheet") << "/m/a.CUE" << false;
        QTest::newRow("track of a cue sheet") << "/m/a.cue#track2" << false;
        QTest::newRow("play-all suffix") << "/m/a.flac||2" << false;
        QTest::newRow("stream") << "external_com.vessany.qqmusic:1" << false;
        QTest::newRow("empty") << "  " << false;
    }
    void decidesWhichSongsCanBeEdited() {
        QFETCH(QString, path);
        QFETCH(bool, editable);
        QCOMPARE(SongInformationEditPolicy::canEdit(MusicModel{.name = "x", .path = path}), editable);
    }

    void fenceDropsLateAnswers() {
        FolderContinuationPreviewRequestFence fence;
        FolderContinuationPreviewRequestContext a;
        a.trackIdentity = {"/m/a.flac", std::nullopt};
        FolderContinuationPreviewRequestContext b = a;
        b.trackIdentity = {"/m/b.flac", std::nullopt};
        // An answer is accepted only if its ticket is the latest and its context is the one asked
        // for. Beginning again for the same context therefore makes the first ticket stale.
        const int first = fence.begin(a);
        QVERIFY(fence.accepts(first, a));
        QVERIFY(!fence.accepts(first, b));
        const int second = fence.begin(a);
        QVERIFY(!fence.accepts(first, a));
        QVERIFY(fence.accepts(second, a));
        fence.invalidate();
        QVERIFY(!fence.accepts(second, a));
        QVERIFY(!fence.isCurrentContext(a));
        // Passing a context makes it current without starting a request, whereas the call without
        // one leaves no context current.
        fence.invalidate(b);
        QVERIFY(fence.isCurrentContext(b));
    }
};

// Supplies a main without a GUI application. The moc include after it is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestPlaybackControlPolicies)
#include "tst_playback_control_policies.moc"
