/*
 * Checks how the playback state reacts to user commands and device reports arriving in awkward
 * orders, with all time taken from a FakeClock. The playback tests build a fresh clock and
 * provider, install the app's hooks, then change state mostly through apply(), which hands a
 * PlaybackRules to a lambda; results are read back from the provider, its state() or its reads().
 * Outcomes often hang on how long ago something happened or when a request left, so the order of
 * clock.advance() and apply() calls is part of each case.
 */
#include "app_streaming_services.h"
#include "data/models/library/music_model.h"
#include "data/models/playback/now_playing_snapshot.h"
#include "data/models/streaming/third_party_music_info.h"
#include "fake_clock.h"
#include "providers/music_provider.h"
#include <QSignalSpy>
#include <QTest>

namespace {
// Name and title get the same text and the artist is fixed, so tracks differ just by title, path
// and duration unless a test sets more. The default of 200'000 ms matches the duration that the
// progress reports and snapshots here carry.
MusicModel libraryTrack(const QString& title, const QString& path, qint64 durationMs = 200'000) {
    MusicModel m;
    m.name = title;
    m.title = title;
    m.artist = QStringLiteral("Artist");
    m.path = path;
    m.duration = durationMs;
    return m;
}

// A local-player snapshot whose request left 40 ms before now and came back now.
NowPlayingSnapshot localSnapshot(const FakeClock& clock, qint64 positionMs, qint64 requestStartedAt) {
    // The response time is read from the clock during this call, so advance the clock first and
    // build the snapshot afterwards. mediaId and songPath name the same file; a test that wants
    // another track has to change both.
    NowPlayingSnapshot s;
    s.serviceInstanceId = QStringLiteral("svc");
    s.controlContextId = QStringLiteral("ctx");
    s.hasActivePlayback = true;
    s.packageName = QStringLiteral("com.vessany.vsnplayer");
    s.sourceKind = QStringLiteral("local");
    s.mediaId = QStringLiteral("/music/song.flac");
    s.songPath = QStringLiteral("/music/song.flac");
    s.title = QStringLiteral("Song");
    s.positionMs = positionMs;
    s.durationMs = 200'000;
    s.isPlaying = true;
    s.speed = 1.0;
    s.clientRequestStartedAtElapsedMs = requestStartedAt;
    s.clientResponseReceivedAtElapsedMs = clock.nowMs();
    return s;
}
}  // namespace

// Qt Test runs the private slots as test functions; a slot ending in _data fills the table for the
// slot of the same name, which then runs once per row. Keep the two names in step, or QFETCH finds
// no data.
class TestMusicProvider : public QObject {
    Q_OBJECT
private slots:
    // The user paused and the device accepted; its echoes of "playing" are
    // dropped for 800 ms, an echo of the requested state ends the lock.
    void commandLockKeepsTheUserCommand_data() {
        // The first two columns are parallel lists: entry i of one gives the time after the press,
        // entry i of the other the playing flag reported then. They must have equal length, as the
        // loop indexes both with the size of the first.
        QTest::addColumn<QList<qint64>>("reportAtMs");
        QTest::addColumn<QList<bool>>("reportPlaying");
        QTest::addColumn<bool>("playing");
        QTest::newRow("differing echo at 799 ms") << QList<qint64>{799} << QList<bool>{true} << false;
        // Together with the row above this pins the edge: the lock still holds at 799 ms and has
        // ended at exactly 800 ms.
        QTest::newRow("differing report at 800 ms") << QList<qint64>{800} << QList<bool>{true} << true;
        // The report at 100 ms agrees with the pause and ends the lock, so the differing one at
        // 200 ms is believed although 800 ms have not passed.
        QTest::newRow("equal echo unlocks at once") << QList<qint64>{100, 200} << QList<bool>{false, true} << true;
    }
    void commandLockKeepsTheUserCommand() {
        QFETCH(QList<qint64>, reportAtMs);
        QFETCH(QList<bool>, reportPlaying);
        QFETCH(bool, playing);
        FakeClock clock;
        MusicProvider provider(clock);
        provider.setPlaybackHooks(appPlaybackHookSet());
        // Making a track current also starts it playing, which is what gives the pause below
        // something to change.
        provider.apply([&](PlaybackRules& r) { r.setCurrentPlayingMusic(libraryTrack("A", "/music/a.flac")); });
        const qint64 pressedAt = clock.nowMs();
        provider.apply([&](PlaybackRules& r) { r.setPlayingState(false); });
        for (int i = 0; i < reportAtMs.size(); ++i) {
            // The list holds offsets from the press while advance() takes a step, so the time
            // already passed is subtracted: offsets 100 and 200 become two steps of 100 ms.
            clock.advance(pressedAt + reportAtMs[i] - clock.nowMs());
            provider.apply([&](PlaybackRules& r) {
                r.updateRealTimeProgress(5'000, 200'000, reportPlaying[i], {}, {}, {}, {});
            });
        }
        QCOMPARE(provider.isPlaying(), playing);
        QCOMPARE(provider.currentPositionMs(), 5'000);  // position still taken while the lock holds
    }

    void formatsTime_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "00:00";
        // 65.9 s is cut to 65, not rounded to 66, which gives 1 minute and 5 seconds.
        QTest::newRow("fraction dropped") << 65.9 << "01:05";
        // 6000 / 60 = 100 minutes: there is no hours field, and the minutes simply grow wider.
        QTest::newRow("minutes beyond two digits") << 6000.0 << "100:00";
    }
    void formatsTime() {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(MusicProvider::formatTime(seconds), text);
    }

    // An impossible position is dropped without a notification; a small
    // overshoot is clamped to the duration.
    void progressReportsAreClampedOrDropped() {
        FakeClock clock;
        MusicProvider provider(clock);
        provider.setPlaybackHooks(appPlaybackHookSet());
        provider.apply([&](PlaybackRules& r) {
            r.setCurrentPlayingMusic(libraryTrack("A", "/music/a.flac", 200'000));
        });
        // Attached after the track is set, so the notification from that setup does not count
        // towards the zero expected below.
        QSignalSpy changed(&provider, &MusicProvider::changed);
        // 3'000'000 ms is fifteen times the duration, so the whole report is refused and the
        // position stays at its start.
        provider.apply([&](PlaybackRules& r) { r.updateRealTimeProgress(3'000'000, 200'000, true, {}, {}, {}, {}); });
        QCOMPARE(changed.count(), 0);
        QCOMPARE(provider.currentPosition(), 0.0);
        // 204'000 ms is only 4 s past the end, so it is accepted and cut to 200'000 ms, or 200 s =
        // 3 min 20 s.
        provider.apply([&](PlaybackRules& r) { r.updateRealTimeProgress(204'000, 200'000, true, {}, {}, {}, {}); });
        QCOMPARE(provider.currentTimeFormatted(), QStringLiteral("03:20"));
        QCOMPARE(provider.totalTimeFormatted(), QStringLiteral("03:20"));
    }

    // The 1 s tick stops at the end without pausing while the device still
    // reports progress itself; without recent reports it completes the song.
    void tickAtTrackEnd_data() {
        QTest::addColumn<qint64>("reportedPositionMs");
        QTest::addColumn<bool>("playingAfter");
        // The qint64 casts are needed: Qt Test wants a value of exactly the column's type, and a
        // plain literal would be an int. The two rows show that a report 2 s old counts as recent
        // and one 10 s old does not; they do not fix the limit between them.
        QTest::newRow("end reached 2 s after a report") << qint64(198'000) << true;
        QTest::newRow("end reached 10 s after a report") << qint64(190'000) << false;
    }
    void tickAtTrackEnd() {
        QFETCH(qint64, reportedPositionMs);
        QFETCH(bool, playingAfter);
        FakeClock clock;
        MusicProvider provider(clock);
        provider.setPlaybackHooks(appPlaybackHookSet());
        provider.apply([&](PlaybackRules& r) {
            r.setCurrentPlayingMusic(libraryTrack("A", "/music/a.flac", 200'000));
        });
        provider.apply([&](PlaybackRules& r) {
            r.updateRealTimeProgress(reportedPositionMs, 200'000, true, {}, {}, {}, {});
        });
        // Lets exactly the remaining playing time pass, for example 2'000 ms from 198'000. No
        // report follows, so reaching the end has to come from elapsed time alone.
        clock.advance(200'000 - reportedPositionMs);
        QCOMPARE(provider.currentPosition(), 200.0);
        QCOMPARE(provider.isPlaying(), playingAfter);
        // The tick stops in both rows, even where the song still counts as playing; the device's
        // next report is then what moves the state on.
        QVERIFY(!provider.isProgressTimerRunning());
    }

    // After a seek on the timeline, samples far from the target are refused
    // for 5 s, and a sample whose request left before the seek always is.
    void seekRefusesStaleSamples_data() {
        QTest::addColumn<qint64>("afterSeekMs");
        QTest::addColumn<qint64>("positionMs");
        QTest::addColumn<bool>("requestBeforeSeek");
        QTest::addColumn<bool>("applied");
        // The seek goes to 90'000 ms, so 1 s later playback should be near 91'000. A sample of
        // 20'000 is far from that and is taken for the old position.
        QTest::newRow("far off 1 s later") << qint64(1000) << qint64(20'000) << false << false;
        QTest::newRow("far off 5 s later") << qint64(5000) << qint64(20'000) << false << true;
        QTest::newRow("near target 1 s later") << qint64(1000) << qint64(91'200) << false << true;
        // The position is exactly the predicted 91'000 ms, so only the request's start, 10 ms
        // before the seek, can cause the refusal.
        QTest::newRow("near target, request left before") << qint64(1000) << qint64(91'000) << true << false;
    }
    void seekRefusesStaleSamples() {
        QFETCH(qint64, afterSeekMs);
        QFETCH(qint64, positionMs);
        QFETCH(bool, requestBeforeSeek);
        QFETCH(bool, applied);
        FakeClock clock;
        MusicProvider provider(clock);
        provider.setPlaybackHooks(appPlaybackHookSet());
        // This first snapshot gives the provider a running local song at 10 s, so that the seek
        // has something to move away from.
        QVERIFY(provider.apply([&](PlaybackRules& r) { return r.applyNowPlayingV2Contract(localSnapshot(clock, 10'000, clock.nowMs() - 40), std::nullopt); }));
        provider.apply([&](PlaybackRules& r) {
            r.updateRealTimeProgress(10'000, 200'000, true, {}, {}, QStringLiteral("com.vessany.vsnplayer"), {}, true);
        });
        QCOMPARE(provider.progressTimerIntervalMs(), MusicProvider::kFastTickMs);
        const qint64 seekAt = clock.nowMs();
        // setCurrentPosition() takes seconds while the pending target is kept in milliseconds,
        // hence 90 here and 90'000 in the check.
        provider.apply([&](PlaybackRules& r) { r.setCurrentPosition(90); });
        QCOMPARE(provider.state().timeline.pendingSeekTargetMs, 90'000);
        clock.advance(afterSeekMs);
        // An ordinary request leaves 40 ms before now, which is after the seek in these rows: with
        // 1'000 ms passed it leaves at seekAt + 960.
        const qint64 requestStart = requestBeforeSeek ? seekAt - 10 : clock.nowMs() - 40;
        // The call returns true in the refused rows as well, so its result does not tell whether
        // the position was taken.
        QVERIFY(provider.apply([&](PlaybackRules& r) { return r.applyNowPlayingV2Contract(localSnapshot(clock, positionMs, requestStart), std::nullopt); }));
        // The pending target doubles as the marker of the outcome: an applied sample clears it, a
        // refused one leaves it waiting.
        QCOMPARE(!provider.state().timeline.pendingSeekTargetMs.has_value(), applied);
        // An applied sample may be blended into the running prediction by up to 250 ms.
        const qint64 expected = applied ? positionMs + 20 : 90'000 + afterSeekMs;
        // An applied sample is expected 20 ms further on, half of its 40 ms round trip: 91'200
        // becomes 91'220. A refused one must leave the prediction running from the target, 90'000
        // + 1'000 = 91'000, so just 30 ms of slack is allowed there.
        QVERIFY2(std::llabs(provider.currentPositionMs() - expected) <= (applied ? 250 : 30),
                 qPrintable(QString::number(provider.currentPositionMs())));
    }

    // The user started B; a poll still naming A is a late answer for 4 s.
    void lateLocalAnswerIsIgnoredForFourSeconds_data() {
        QTest::addColumn<qint64>("answerAfterMs");
        QTest::addColumn<QString>("current");
        QTest::newRow("1 s later") << qint64(1000) << "B";
        // The window includes its end: an answer at exactly 4'000 ms is still ignored.
        QTest::newRow("at 4 s") << qint64(4000) << "B";
        QTest::newRow("5 s later") << qint64(5000) << "A";
    }
    void lateLocalAnswerIsIgnoredForFourSeconds() {
        QFETCH(qint64, answerAfterMs);
        QFETCH(QString, current);
        FakeClock clock;
        MusicProvider provider(clock);
        provider.setPlaybackHooks(appPlaybackHookSet());
        provider.apply([&](PlaybackRules& r) { r.setCurrentPlayingMusic(libraryTrack("B", "/music/b.flac")); });
        clock.advance(answerAfterMs);
        provider.apply([&](PlaybackRules& r) {
            // The request left 50 ms before now, well after B was started. A fresh request alone
            // is therefore not enough to get A accepted inside the window.
            r.syncCurrentPlayingMusicFromHttp(libraryTrack("A", "/music/a.flac"), clock.nowMs() - 50);
        });
        QCOMPARE(provider.state().track.currentMusic->displayTitle(), current);
        QVERIFY(provider.isPlaying());
    }

    // While a streaming app plays, an old local answer does not push it
    // aside; once the device's own player takes over, the answer is adopted.
    void localAnswerAgainstActiveApp() {
        FakeClock clock;
        MusicProvider provider(clock);
        provider.setPlaybackHooks(appPlaybackHookSet());
        QVERIFY(provider.apply([&](PlaybackRules& r) { return r.syncThirdPartyPlaybackSnapshotFromHttp(
            QStringLiteral("Album"), QStringLiteral("Singer"), std::nullopt, 180'000, QStringLiteral("12345"), {},
            QStringLiteral("com.vessany.vsncloudmusic"), QStringLiteral("Cloud Song")); }));
        QCOMPARE(provider.state().app.activePlaybackPackageName, QStringLiteral("com.vessany.vsncloudmusic"));
        // An app's track has no file, so its control path is built as "external_", the package, a
        // colon and the media id.
        QCOMPARE(provider.reads().controlSongPath(), QStringLiteral("external_com.vessany.vsncloudmusic:12345"));
        // 20 s is far beyond the four seconds in which a late local answer is ignored, so the
        // refusal below must come from the active app.
        clock.advance(20'000);
        provider.apply([&](PlaybackRules& r) {
            r.syncCurrentPlayingMusicFromHttp(libraryTrack("Local", "/music/local.flac"), clock.nowMs());
        });
        QVERIFY(!provider.hasCurrentMusic());
        QCOMPARE(provider.currentTitle(), QStringLiteral("Cloud Song"));

        provider.apply([&](PlaybackRules& r) {
            // Naming the device's own player as the source is what lets go of the streaming app.
            r.prepareForAuthoritativeHttpPlaybackSource({}, {}, {}, QStringLiteral("com.vessany.vsnplayer"), {});
        });
        provider.apply([&](PlaybackRules& r) {
            // The same answer as before, at the same clock reading; only the preparation above
            // makes it acceptable now.
            r.syncCurrentPlayingMusicFromHttp(libraryTrack("Local", "/music/local.flac"), clock.nowMs());
        });
        QVERIFY(!provider.hasThirdPartyMusic());
        QCOMPARE(provider.currentTitle(), QStringLiteral("Local"));
        QCOMPARE(provider.reads().controlMetadataKeySource(), QStringLiteral("com.vessany.vsnplayer"));
    }

    // The heart set at monotonic 10,000 survives answers whose request left
    // before it; a newer answer, or one without a start, wins.
    void favouriteOverrideByRequestStart_data() {
        QTest::addColumn<qint64>("laterMs");
        QTest::addColumn<qint64>("requestStart");
        QTest::addColumn<qint64>("favourite");
        // The clock starts at 10'000 and the heart is set at that reading, so a request from 9'500
        // could not have known about it and the heart stays.
        QTest::newRow("request before the heart") << qint64(500) << qint64(9'500) << qint64(1);
        QTest::newRow("request after the heart") << qint64(500) << qint64(10'200) << qint64(0);
        // A start of 0 means unknown, and is not treated as a time before the heart; otherwise
        // such an answer could not win.
        QTest::newRow("request start unknown") << qint64(500) << qint64(0) << qint64(0);
        // Same request start as the first row, so only the age of the override makes the
        // difference.
        QTest::newRow("override expired after 61 s") << qint64(61'000) << qint64(9'500) << qint64(0);
    }
    void favouriteOverrideByRequestStart() {
        QFETCH(qint64, laterMs);
        QFETCH(qint64, requestStart);
        QFETCH(qint64, favourite);
        FakeClock clock(10'000);
        MusicProvider provider(clock);
        provider.setPlaybackHooks(appPlaybackHookSet());
        MusicModel track = libraryTrack("A", "/music/a.flac");
        // The track stays a non-favourite in this variable and is passed again below as the
        // device's answer, which contradicts the heart.
        track.isFavorite = 0;
        provider.apply([&](PlaybackRules& r) { r.setCurrentPlayingMusic(track); });
        provider.apply([&](PlaybackRules& r) { r.updateCurrentMusicFavoriteStatus(true, 10'000); });
        QCOMPARE(provider.state().track.currentMusic->isFavorite, 1);
        clock.advance(laterMs);
        provider.apply([&](PlaybackRules& r) { r.updateCurrentMusicAudioMetadata(track, requestStart); });
        QCOMPARE(provider.state().track.currentMusic->isFavorite, favourite);
    }

    // The same for a streaming app's track: the heart its service's answer set holds against a
    // poll asked before it.
    void appFavouriteOverrideByRequestStart_data() { favouriteOverrideByRequestStart_data(); }
    void appFavouriteOverrideByRequestStart() {
        QFETCH(qint64, laterMs);
        QFETCH(qint64, requestStart);
        QFETCH(qint64, favourite);
        FakeClock clock(10'000);
        MusicProvider provider(clock);
        provider.setPlaybackHooks(appPlaybackHookSet());
        const QString package = QStringLiteral("com.vessany.vsncloudmusic");
        // Plays the part of one device poll: the liked flag travels in the song record, startedAt
        // is when the request left. Everything else stays the same, so repeated polls describe one
        // track and not a change of song.
        const auto poll = [&](bool liked, qint64 startedAt) {
            // Designated initializers have to follow the order in which MusicModel declares its
            // members, so keep that order when adding one.
            const MusicModel song{.isFavorite = liked ? 1 : 0,
                                  .name = QStringLiteral("Cloud Song"),
                                  .path = QStringLiteral("external_com.vessany.vsncloudmusic:12345"),
                                  .title = QStringLiteral("Cloud Song"),
                                  .sourcePlatform = package,
                                  .sourceId = QStringLiteral("12345")};
            return provider.apply([&](PlaybackRules& r) {
                return r.syncThirdPartyPlaybackSnapshotFromHttp(QStringLiteral("Album"), QStringLiteral("Singer"), song,
                                                                180'000, QStringLiteral("12345"), {}, package,
                                                                QStringLiteral("Cloud Song"), startedAt);
            });
        };
        // Goes through thirdPartyMusicInfo without a check, so call it only after a poll has
        // filled that in.
        const auto collect = [&] { return provider.state().app.thirdPartyMusicInfo->collect; };
        QVERIFY(poll(false, 9'000));
        QCOMPARE(collect(), std::optional<bool>(false));
        provider.updateThirdPartyMusicFavoriteStatus(true, 10'000);
        QCOMPARE(collect(), std::optional<bool>(true));
        clock.advance(laterMs);
        QVERIFY(poll(false, requestStart));
        // The shared table holds the flag as a qint64 of 0 or 1, while the app's track keeps an
        // optional bool.
        QCOMPARE(collect(), std::optional<bool>(favourite == 1));
    }

    // Song lists highlight the playing entry: the current record itself
    // wins, look-alikes are ambiguous, other CUE tracks of the file are not it.
    void findsThePlayingLibraryEntry() {
        FakeClock clock;
        MusicProvider provider(clock);
        provider.setPlaybackHooks(appPlaybackHookSet());
        MusicModel current = libraryTrack("Four", "/music/album.cue#track=4");
        current.id = 7;
        current.trackId = 4;
        current.isCue = QStringLiteral("1");
        // A copy that differs in its id alone, so path, title and track number cannot tell it from
        // the current record.
        MusicModel lookAlike = current;
        lookAlike.id = 8;
        MusicModel trackThree = libraryTrack("Three", "/music/album.cue#track=3");
        trackThree.trackId = 3;
        trackThree.isCue = QStringLiteral("1");
        provider.apply([&](PlaybackRules& r) { r.setCurrentPlayingMusic(current); });

        QVERIFY(!provider.reads().isMusicPlaying(trackThree));
        // A differing id does not rule a record out here; the index search below is stricter,
        // since it has to choose one entry.
        QVERIFY(provider.reads().isMusicPlaying(lookAlike));
        // The look-alike comes first at index 1, yet the record with the current id at index 2 is
        // chosen.
        QCOMPARE(provider.reads().findCurrentLibraryMusicIndex({trackThree, lookAlike, current}), 2);
        // Two equally good look-alikes without the real record give -1 instead of the first hit,
        // so no wrong row is highlighted.
        QCOMPARE(provider.reads().findCurrentLibraryMusicIndex({trackThree, lookAlike, lookAlike}), -1);
        QCOMPARE(provider.reads().findCurrentLibraryMusicIndex({trackThree}), -1);
        // An empty artist does not prevent a match, and the title is compared without regard to
        // case.
        QVERIFY(provider.reads().isCurrentSongMatch(QString(), QStringLiteral("four")));
        // Artist and title both fit; the extra "123" is enough to turn the match down.
        QVERIFY(!provider.reads().isCurrentSongMatch(QStringLiteral("Artist"), QStringLiteral("Four"), QStringLiteral("123")));
    }

    // What a version-2 snapshot writes besides the timeline.
    void appliesSnapshotContract_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("active");
        QTest::addColumn<int>("playMode");
        QTest::addColumn<QString>("localPath");
        QTest::addColumn<QString>("controlPackage");
        const QString player = QStringLiteral("com.vessany.vsnplayer");
        QTest::newRow("local, active") << "local" << true << 3 << "/music/song.flac" << player;
        // An inactive snapshot still delivers its play mode, 3, but its song path does not replace
        // the one from the earlier snapshot.
        QTest::newRow("local, stopped keeps the last path") << "local" << false << 3 << "/music/old.flac" << player;
        // An airplay source leaves the mode at 1, empties the local path and puts its own kind in
        // place of the package.
        QTest::newRow("airplay keeps the play mode") << "airplay" << true << 1 << "" << "airplay";
    }
    void appliesSnapshotContract() {
        QFETCH(QString, kind);
        QFETCH(bool, active);
        QFETCH(int, playMode);
        QFETCH(QString, localPath);
        QFETCH(QString, controlPackage);
        FakeClock clock;
        MusicProvider provider(clock);
        provider.setPlaybackHooks(appPlaybackHookSet());
        provider.apply([&](PlaybackRules& r) { r.setPlayMode(1); });
        NowPlayingSnapshot first = localSnapshot(clock, 1000, clock.nowMs() - 40);
        // The first snapshot names a different file, so that a kept path and a newly written one
        // can be told apart.
        first.songPath = first.mediaId = QStringLiteral("/music/old.flac");
        QVERIFY(provider.apply([&](PlaybackRules& r) { return r.applyNowPlayingV2Contract(first, std::nullopt); }));
        // Set once more because the first snapshot may have written a mode of its own; the
        // comparison needs a known 1 before the second one.
        provider.apply([&](PlaybackRules& r) { r.setPlayMode(1); });
        NowPlayingSnapshot next = localSnapshot(clock, 2000, clock.nowMs() - 40);
        // Only the kind changes: the snapshot still carries the player's package and a file path,
        // so the airplay row shows that the kind decides over both.
        next.sourceKind = kind;
        next.hasActivePlayback = active;
        next.playMode = 3;
        next.outputFormat = QStringLiteral(" flac ");
        next.outputSampleRate = 96'000;
        QVERIFY(provider.apply([&](PlaybackRules& r) { return r.applyNowPlayingV2Contract(next, std::nullopt); }));
        // No configure call was made in this test, so applying a snapshot is enough to switch
        // version 2 on.
        QVERIFY(provider.httpNowPlayingV2Enabled());
        QCOMPARE(provider.hasActivePlayback(), active);
        QCOMPARE(provider.playMode(), playMode);
        QCOMPARE(provider.state().contract.nowPlayingLocalPath, localPath);
        QCOMPARE(provider.state().contract.nowPlayingControlPackage, controlPackage);
        QCOMPARE(provider.outputFormat(), QStringLiteral("FLAC"));
        QCOMPARE(provider.outputSampleRate(), 96'000);
    }

    // A disconnect forgets the tracks but not the device's play mode or its
    // v2 contract; a cleared queue says "paused" explicitly.
    void resetAndQueueClear_data() {
        QTest::addColumn<bool>("queueCleared");
        // Three states matter: empty says nothing was stated about playing, false is a definite
        // pause. isPlaying() is false for both, so the optional has to be compared itself.
        QTest::addColumn<std::optional<bool>>("explicitPlaying");
        QTest::newRow("reset") << false << std::optional<bool>();
        QTest::newRow("queue cleared") << true << std::optional<bool>(false);
    }
    void resetAndQueueClear() {
        QFETCH(bool, queueCleared);
        QFETCH(std::optional<bool>, explicitPlaying);
        FakeClock clock;
        MusicProvider provider(clock);
        provider.setPlaybackHooks(appPlaybackHookSet());
        provider.apply([&](PlaybackRules& r) { r.configureHttpNowPlayingV2(true); });
        provider.apply([&](PlaybackRules& r) { r.setPlayMode(2); });
        provider.apply([&](PlaybackRules& r) { r.setCurrentPlayingMusic(libraryTrack("A", "/music/a.flac")); });
        // The error separates the two paths: reset() drops it, while clearing the queue leaves it
        // in place, which is why its presence is compared with queueCleared.
        provider.apply([&](PlaybackRules& r) { r.setError(QStringLiteral("boom")); });
        if (queueCleared)
            provider.apply([&](PlaybackRules& r) { r.clearPlaybackAfterPlaylistClear(); });
        else
            provider.apply([&](PlaybackRules& r) { r.reset(); });
        QVERIFY(!provider.hasCurrentMusic());
        QVERIFY(!provider.hasThirdPartyMusic());
        QVERIFY(!provider.isPlaying());
        QCOMPARE(provider.state().track.explicitPlayingState, explicitPlaying);
        QCOMPARE(provider.state().track.errorMessage.has_value(), queueCleared);
        QCOMPARE(provider.playMode(), 2);
        QVERIFY(provider.httpNowPlayingV2Enabled());
        QCOMPARE(provider.totalDuration(), 0.0);
        QVERIFY(!provider.isProgressTimerRunning());
    }

    // Notifications only on a real change.
    void notifiesOnlyOnRealChange() {
        FakeClock clock;
        MusicProvider provider(clock);
        provider.setPlaybackHooks(appPlaybackHookSet());
        QSignalSpy changed(&provider, &MusicProvider::changed);
        // Neither 4 nor -1 may cause a notification; the modes 1 to 3 used by other tests do take
        // effect.
        provider.apply([&](PlaybackRules& r) { r.setPlayMode(4); });
        provider.apply([&](PlaybackRules& r) { r.setPlayMode(-1); });
        QCOMPARE(changed.count(), 0);
        provider.apply([&](PlaybackRules& r) { r.configureHttpNowPlayingV2(true); });
        provider.apply([&](PlaybackRules& r) { r.configureHttpNowPlayingV2(true); });
        QCOMPARE(changed.count(), 1);
        // The format is trimmed and put in upper case before it is compared, so the later "FLAC"
        // equals the stored value and the count stays at 2.
        provider.apply([&](PlaybackRules& r) { r.updateOutputAudioInfo(24, 2, QStringLiteral(" flac "), 96'000); });
        QCOMPARE(provider.outputFormat(), QStringLiteral("FLAC"));
        provider.apply([&](PlaybackRules& r) { r.updateOutputAudioInfo(24, 2, QStringLiteral("FLAC"), 96'000); });
        QCOMPARE(changed.count(), 2);
        provider.apply([&](PlaybackRules& r) { r.syncInactivePlaybackFromHttp(QStringLiteral("idle")); });
        // The count is captured, not fixed, because the point is just that repeating the same
        // inactive report adds nothing.
        const int afterInactive = changed.count();
        provider.apply([&](PlaybackRules& r) { r.syncInactivePlaybackFromHttp(QStringLiteral("idle")); });
        QCOMPARE(changed.count(), afterInactive);
        provider.apply([&](PlaybackRules& r) { r.updateCurrentMusicFavoriteStatus(true); });  // no current track
        QCOMPARE(changed.count(), afterInactive);
    }
};

// Provides a main() with a QCoreApplication, so the tests need no display. The .moc include has to
// stay, because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestMusicProvider)
#include "tst_music_provider.moc"
