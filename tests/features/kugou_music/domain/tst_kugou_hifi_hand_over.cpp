/*
 * Drives a MusicProvider through Kugou hand-overs and checks the state it ends in. Input comes in
 * two ways: apply() runs PlaybackRules calls for what the app does, and handleRealtimeMessage()
 * takes JSON frames for what the device reports. Each test builds its own FakeClock and provider
 * and installs the app's playback hooks before the first input. Time is moved with
 * clock.advance(), so the age of a guard or a remembered favourite is exact to the millisecond.
 */
#include "features/kugou_music/domain/kugou_track_identity.h"
#include "app_streaming_services.h"
#include "fake_clock.h"
#include "providers/music_provider.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

namespace {
const QString kKugou = QStringLiteral("com.vessany.kugouhifi");

// Builds one device frame as compact JSON around a fixed track of 200,000 ms. The type goes in as
// given, and the title follows from the id: 123 gives "Song 123", which some previews below use
// for the same track.
QString kugouFrame(const QString& type, const QString& songId, const QJsonObject& extra = {}) {
    QJsonObject o{{"type", type},
                  {"metadata_key_source", kKugou},
                  {"songId", songId},
                  {"title", "Song " + songId},
                  {"artist", "Singer"},
                  {"format", "flac"},
                  {"bitDepth", 24},
                  {"duration", 200'000}};
    // insert() replaces a key that is already there, so extra can override a default as well as
    // add fields such as collect or isPending.
    for (auto it = extra.begin(); it != extra.end(); ++it) o.insert(it.key(), it.value());
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}
}  // namespace

class TestKugouHifiHandOver : public QObject {
    Q_OBJECT
private slots:
    void handOverShowsTheChosenTrackPaused() {
        FakeClock clock;
        MusicProvider provider(clock);
        provider.setPlaybackHooks(appPlaybackHookSet());
        provider.apply([&](PlaybackRules& r) { r.previewHandOverTrack("123", "  ", "Singer", "Album", QString()); });
        QVERIFY(!provider.state().app.thirdPartyMusicInfo.has_value());  // a blank title shows nothing

        // Created after the blank preview, so the count covers the second preview alone.
        QSignalSpy changed(&provider, &MusicProvider::changed);
        // The id arrives padded and must come out trimmed in songPath; the blank artist must end
        // up as no value, not as an empty string.
        provider.apply([&](PlaybackRules& r) {
            r.previewHandOverTrack(" 123 ", "Song", " ", "Album", QString(), 200'000);
        });
        // Several fields change in this one apply(), yet listeners hear a single signal.
        QCOMPARE(changed.count(), 1);
        const auto& info = provider.state().app.thirdPartyMusicInfo;
        QCOMPARE(info->songPath, std::optional<QString>("external_com.vessany.kugouhifi:123"));
        QVERIFY(!info->artist.has_value());
        QVERIFY(!provider.isPlaying());
        // The preview takes milliseconds and the provider answers in seconds: 200,000 becomes
        // 200.0.
        QCOMPARE(provider.totalDuration(), 200.0);
        QCOMPARE(provider.activePlaybackPackageText(), kKugou);
        // The preview itself arms the window. The clock has not moved since, so nowMs() still
        // gives the arming time.
        QCOMPARE(provider.state().handOver.transitionUntil, std::optional<qint64>(clock.nowMs() + 4'000));
    }

    // Inside the 4 s window a paused progress sample at the very start is the
    // device still switching; later, or further in, the pause is real.
    void transientPauseInsideTheWindow_data() {
        QTest::addColumn<qint64>("afterMs");
        QTest::addColumn<qint64>("positionMs");
        QTest::addColumn<bool>("playing");
        QTest::newRow("1 s, at 1,500 ms") << qint64(1'000) << qint64(1'500) << true;
        QTest::newRow("1 s, at 1,501 ms") << qint64(1'000) << qint64(1'501) << false;
        // Position 0 is as early as can be, so here it is the closed window that makes the pause
        // count.
        QTest::newRow("5 s, at 0 ms") << qint64(5'000) << qint64(0) << false;
    }
    void transientPauseInsideTheWindow() {
        QFETCH(qint64, afterMs);
        QFETCH(qint64, positionMs);
        QFETCH(bool, playing);
        FakeClock clock;
        MusicProvider provider(clock);
        provider.setPlaybackHooks(appPlaybackHookSet());
        provider.apply([&](PlaybackRules& r) {
            r.previewHandOverTrack("123", "Song 123", "Singer", "Album", QString(), 200'000);
        });
        // Playback has to be on first, or the paused sample would have nothing to stop. This local
        // change leaves the transition window open, unlike the play report in
        // playReportEndsBothGuards.
        provider.apply([&](PlaybackRules& r) { r.setPlayingState(true); });  // the user's play, echoed back later
        clock.advance(afterMs);
        provider.apply([&](PlaybackRules& r) {
            r.updateRealTimeProgress(positionMs, 200'000, false, {}, {}, kKugou, {});
        });
        QCOMPARE(provider.isPlaying(), playing);
    }

    // A pending device-player frame starts the 15 s guard: device pauses are
    // ignored and the transport may not pause while it holds.
    void pendingFrameGuardsTheFirstPlay_data() {
        QTest::addColumn<qint64>("afterMs");
        QTest::addColumn<bool>("awaiting");
        QTest::newRow("15 s still counts") << qint64(15'000) << true;
        QTest::newRow("after 15 s") << qint64(15'001) << false;
    }
    void pendingFrameGuardsTheFirstPlay() {
        QFETCH(qint64, afterMs);
        QFETCH(bool, awaiting);
        FakeClock clock;
        MusicProvider provider(clock);
        provider.setPlaybackHooks(appPlaybackHookSet());
        // The buffering state marks the frame as pending, and the guard's age counts from here:
        // the clock stands still until advance().
        provider.handleRealtimeMessage(kugouFrame("hirdPartyMusicTypeVSN", "123", {{"playbackState", "buffering"}}));
        QVERIFY(provider.state().handOver.pending);
        QVERIFY(!provider.reads().shouldBlockHandOverPauseCommand(kKugou));  // nothing plays yet
        provider.apply([&](PlaybackRules& r) { r.setPlayingState(true); });
        clock.advance(afterMs);
        QCOMPARE(provider.reads().isHandOverAwaitingConfirmation(), awaiting);
        // With an empty package name the answer has to follow awaiting too.
        QCOMPARE(provider.reads().shouldBlockHandOverPauseCommand(QString()), awaiting);
        // The device reports a pause. While the guard holds, playback stays on; at 15,001 ms the
        // pause takes effect. Both outcomes equal awaiting, so one column serves all these checks.
        provider.handleRealtimeMessage(R"({"type":"typePausePlayback","isPlaying":false})");
        QCOMPARE(provider.isPlaying(), awaiting);
    }

    void playReportEndsBothGuards() {
        FakeClock clock;
        MusicProvider provider(clock);
        provider.setPlaybackHooks(appPlaybackHookSet());
        // The guards are set by different routes: this frame marks the hand-over as pending, the
        // preview below arms transitionUntil. One play report must clear both, or a later real
        // pause could still be taken for part of the hand-over.
        provider.handleRealtimeMessage(kugouFrame("hirdPartyMusicTypeVSN", "123", {{"isPending", "yes"}}));
        provider.apply([&](PlaybackRules& r) {
            r.previewHandOverTrack("123", "Song 123", "Singer", "Album", QString());
        });
        provider.handleRealtimeMessage(R"({"type":"typePausePlayback","isPlaying":true})");
        QVERIFY(provider.isPlaying());
        QVERIFY(!provider.state().handOver.pending);
        QVERIFY(!provider.state().handOver.transitionUntil.has_value());
    }

    // The app's favourite wins over the device's echo for 300 s.
    void favouriteSnapshotWinsOverFrames_data() {
        QTest::addColumn<qint64>("afterMs");
        QTest::addColumn<bool>("shown");
        QTest::newRow("4 min 59 s") << qint64(299'000) << true;
        // The end is exclusive here: at exactly 300,000 ms the frame wins, whereas the 4 s and 15
        // s guards still hold at their last millisecond.
        QTest::newRow("5 min") << qint64(300'000) << false;
    }
    void favouriteSnapshotWinsOverFrames() {
        QFETCH(qint64, afterMs);
        QFETCH(bool, shown);
        FakeClock clock;
        MusicProvider provider(clock);
        provider.setPlaybackHooks(appPlaybackHookSet());
        // The padded id must still match the frame's plain 123 later on.
        provider.apply([&](PlaybackRules& r) { r.updateHandOverFavoriteStatus(true, " 123 "); });  // not current yet: only remembered
        QVERIFY(!provider.state().app.thirdPartyMusicInfo.has_value());
        clock.advance(afterMs);
        // collect comes as the number 0, which reads as false. The app said true, so the value
        // shows which side won: true at 299 s, false at 300 s.
        provider.handleRealtimeMessage(kugouFrame("hirdPartyMusicType", "123", {{"collect", 0}}));
        QCOMPARE(provider.state().app.thirdPartyMusicInfo->collect, std::optional<bool>(shown));
    }

    // A rollback names the value that failed, the value to return to and the song. It takes effect
    // while the failed value is still the latest one.
    void rollbackOnlyUndoesTheFailedValue() {
        FakeClock clock;
        MusicProvider provider(clock);
        provider.setPlaybackHooks(appPlaybackHookSet());
        // Frame and app write the id in different case, kg123 and KG123, and must still mean the
        // same song.
        provider.handleRealtimeMessage(kugouFrame("hirdPartyMusicType", "kg123", {{"collect", false}}));
        provider.apply([&](PlaybackRules& r) { r.updateHandOverFavoriteStatus(true, "KG123"); });
        QCOMPARE(provider.state().app.thirdPartyMusicInfo->collect, std::optional<bool>(true));
        QVERIFY(provider.apply([&](PlaybackRules& r) { return r.rollbackHandOverFavoriteStatus(true, false, "KG123"); }));
        QCOMPARE(provider.state().app.thirdPartyMusicInfo->collect, std::optional<bool>(false));
        // The snapshot has to go as well, or it would keep overriding the device's frames with the
        // value just undone.
        QCOMPARE(provider.state().handOver.favoriteSnapshots.size(), 0);

        // Two updates in a row, true and then false: when the first one is reported as failed, the
        // newer false must stand.
        provider.apply([&](PlaybackRules& r) { r.updateHandOverFavoriteStatus(true, "KG123"); });
        provider.apply([&](PlaybackRules& r) { r.updateHandOverFavoriteStatus(false, "KG123"); });
        // collect reads false whether or not the rollback runs, so the returned false is what
        // shows that nothing was undone.
        QVERIFY(!provider.apply([&](PlaybackRules& r) { return r.rollbackHandOverFavoriteStatus(true, false, "KG123"); }));
        QCOMPARE(provider.state().app.thirdPartyMusicInfo->collect, std::optional<bool>(false));
    }

    // Title, singer and album are equal in both previews, so the ids have to tell the tracks
    // apart. Matching by title would keep the favourite that the first preview sets with its last
    // argument.
    void differentSongIdsAreDifferentSongs() {
        FakeClock clock;
        MusicProvider provider(clock);
        provider.setPlaybackHooks(appPlaybackHookSet());
        provider.apply([&](PlaybackRules& r) {
            r.previewHandOverTrack("123", "Same", "Singer", "Album", QString(), 200'000, true);
        });
        provider.apply([&](PlaybackRules& r) { r.previewHandOverTrack("456", "Same", "Singer", "Album", QString()); });
        // Nothing of 123 (its favourite) carries over to 456.
        QVERIFY(!provider.state().app.thirdPartyMusicInfo->collect.has_value());
        QCOMPARE(KugouTrackIdentity::songId(*provider.state().app.thirdPartyMusicInfo), std::optional<QString>("456"));
    }
};

QTEST_GUILESS_MAIN(TestKugouHifiHandOver)
#include "tst_kugou_hifi_hand_over.moc"
