/*
 * Runs the refresher against a fake clock and a fake device, so delays and reply times become
 * exact steps and no test waits in real time. A track enters through the music provider, as a
 * library model or as a realtime message; the refresher waits its delay, asks the device, and the
 * outcome is read back from the provider, the refresher or the screen controller. Two data tables
 * first pin down the static predicates that decide whether to read and whether to merge. Each
 * timed test sets up the device before it plays a track, and only then advances the clock.
 */
#include "app_streaming_services.h"
#include "fake_clock.h"
#include "fake_player_song_actions.h"
#include "presentation/screens/music/music_screen_controller.h"
#include "presentation/screens/music/player_audio_metadata_refresher.h"
#include "providers/music_provider.h"
#include <QTest>

// The now-playing page's background reads: a library track's missing audio
// parameters (once per track, only for the same song) and the QQ Music app's
// quality of the current song (late answers dropped).
class TestPlayerAudioMetadataRefresher : public QObject {
    Q_OBJECT

    struct Rig {
        // Declaration order matters: the clock is built before the objects constructed from it,
        // and the refresher, declared last, is destroyed first, while everything it points to
        // still exists.
        AppStreamingServices services;
        FakeClock clock;
        MusicProvider music{clock};
        FakePlayerSongActions device{clock};
        MusicScreenController screen;
        PlayerAudioMetadataRefresher refresher{clock};
        // All wiring is done before a track is played, so no change is missed. The setters receive
        // addresses of members, so a Rig has to stay where it was built and must not be copied or
        // moved.
        Rig() {
            music.setPlaybackHooks(services.hooks());
            device.streaming = &services.registry;
            screen.setMusic(&music);
            screen.setActions(&device);
            refresher.setMusic(&music);
            refresher.setActions(&device);
            refresher.setLink(&device.link);
            refresher.setScreen(&screen);
        }
        // The mid goes into both title and path, so two mids make two different songs. Without a
        // quality argument the label is sent as an empty string, which leaves the track without a
        // badge of its own.
        void playQq(const QString& mid, const QString& quality = {}) {
            music.handleRealtimeMessage(QStringLiteral(R"({"type":"hirdPartyMusicType","metadata_key_source":"com.vessany.qqmusic",)"
                                                       R"("title":"晴天 %1","artist":"周杰伦","songPath":"external_com.vessany.qqmusic:%1",)"
                                                       R"("qualityLabel":"%2"})")
                                            .arg(mid, quality));
        }
    };

    // Only the bit depth is left unset, which by itself makes the track need a refresh. The path
    // follows the title: "Naima" becomes "/m/Naima.flac".
    static MusicModel flacWithoutBitDepth(const QString& title = QStringLiteral("Naima")) {
        MusicModel m;
        m.name = title;
        m.title = title;
        m.artist = QStringLiteral("John Coltrane");
        m.path = QStringLiteral("/m/") + title + QStringLiteral(".flac");
        m.format = QStringLiteral("FLAC");
        m.sampleRate = 44100;
        m.channels = 2;
        return m;
    }
    // Format, rate and channels equal those of the model above, so a bit depth of 24 found on the
    // track later can only have come from this answer.
    static CurrentPlaylistItem answerFor(const QString& title, const QString& artist, const QString& path) {
        CurrentPlaylistItem item;
        item.name = title;
        item.title = title;
        item.artist = artist;
        item.musicPath = path;
        item.format = QStringLiteral("FLAC");
        item.sampleRate = 44100;
        item.channels = 2;
        item.bitDepth = 24;
        return item;
    }

private slots:
    void needsRefresh_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<qint64>("rate");
        QTest::addColumn<qint64>("channels");
        QTest::addColumn<qint64>("bits");
        QTest::addColumn<bool>("needs");
        QTest::newRow("complete") << "flac" << qint64(44100) << qint64(2) << qint64(16) << false;
        // A bit depth that is present but 0 counts as missing, just like one that was never set.
        QTest::newRow("no bit depth") << "flac" << qint64(44100) << qint64(2) << qint64(0) << true;
        // Two spaces rather than an empty string: a format of nothing but whitespace is treated as
        // absent.
        QTest::newRow("blank format") << "  " << qint64(44100) << qint64(2) << qint64(16) << true;
        QTest::newRow("no rate") << "flac" << qint64(0) << qint64(2) << qint64(16) << true;
    }
    void needsRefresh() {
        QFETCH(QString, format);
        QFETCH(qint64, rate);
        QFETCH(qint64, channels);
        QFETCH(qint64, bits);
        QFETCH(bool, needs);
        MusicModel m;
        m.format = format;
        m.sampleRate = rate;
        m.channels = channels;
        m.bitDepth = bits;
        QCOMPARE(PlayerAudioMetadataRefresher::needsAudioMetadataRefresh(m), needs);
    }

    void sameSong_data() {
        QTest::addColumn<QString>("fetchedTitle");
        QTest::addColumn<QString>("fetchedArtist");
        QTest::addColumn<QString>("fetchedPath");
        QTest::addColumn<QString>("currentArtist");
        QTest::addColumn<bool>("same");
        // "/M/naima.FLAC" matches "/m/naima.flac", so paths compare without regard to case, and a
        // path match decides alone even though title and artist both differ.
        QTest::newRow("same path") << "Other" << "Other" << "/M/naima.FLAC" << "Coltrane" << true;
        QTest::newRow("same title, other artist") << "Naima" << "Miles" << "/x.flac" << "Coltrane" << false;
        // With different paths the titles decide, trimmed and case-insensitive (" naima " equals
        // "Naima"), and two empty artists count as agreement.
        QTest::newRow("same title, no artist on either side") << " naima " << "" << "/x.flac" << "" << true;
        QTest::newRow("other title") << "So What" << "Coltrane" << "/x.flac" << "Coltrane" << false;
    }
    void sameSong() {
        QFETCH(QString, fetchedTitle);
        QFETCH(QString, fetchedArtist);
        QFETCH(QString, fetchedPath);
        QFETCH(QString, currentArtist);
        QFETCH(bool, same);
        MusicModel current;
        current.name = current.path = QStringLiteral("/m/naima.flac");
        current.title = QStringLiteral("Naima");
        current.artist = currentArtist;
        MusicModel fetched;
        fetched.name = fetched.path = fetchedPath;
        fetched.title = fetchedTitle;
        fetched.artist = fetchedArtist;
        QCOMPARE(PlayerAudioMetadataRefresher::isSameAudioMetadataSong(current, fetched), same);
    }

    // One read per track, 300 ms after it came in; merged only when the device names the same song.
    void refreshesOncePerTrackAndMergesSameSong_data() {
        QTest::addColumn<QString>("answerTitle");
        QTest::addColumn<bool>("merged");
        QTest::newRow("same song") << "Naima" << true;
        QTest::newRow("another song") << "So What" << false;
    }
    void refreshesOncePerTrackAndMergesSameSong() {
        QFETCH(QString, answerTitle);
        QFETCH(bool, merged);
        Rig rig;
        // The path is built from the answer's title, so in the "So What" row both path and title
        // disagree with the playing track and nothing is left to match on.
        rig.device.currentAnswers = {answerFor(answerTitle, QStringLiteral("John Coltrane"), QStringLiteral("/m/") + answerTitle + ".flac")};
        rig.music.setCurrentPlayingMusic(flacWithoutBitDepth());
        // Stops one millisecond short of the delay, so the single step below shows that the read
        // starts exactly when the delay is over.
        rig.clock.advance(PlayerAudioMetadataRefresher::kMetadataDelayMs - 1);
        QCOMPARE(rig.device.currentCalls, 0);
        rig.clock.advance(1);
        QCOMPARE(rig.device.currentCalls, 1);
        rig.clock.advance(rig.device.replyMs);
        QCOMPARE(rig.music.state().track.currentMusic->bitDepth.value_or(0) == 24, merged);
        // The same track again: not asked twice.
        rig.music.setPlayingState(true);
        // This model lacks its bit depth again, so it would qualify for another read; only the
        // memory of having asked holds it back. In the "another song" row this also shows that a
        // rejected answer uses up the track's one read.
        rig.music.setCurrentPlayingMusic(flacWithoutBitDepth());
        rig.clock.advance(1000);
        QCOMPARE(rig.device.currentCalls, 1);
        QVERIFY(!rig.refresher.isRefreshingAudioMetadata());
    }

    void noReadWhileDisconnected() {
        Rig rig;
        rig.device.connected = false;
        rig.music.setCurrentPlayingMusic(flacWithoutBitDepth());
        rig.clock.advance(1000);
        QCOMPARE(rig.device.currentCalls, 0);
    }

    // Switching songs while the first answer travels drops that answer.
    void qqAnswerOfAnEarlierSongIsDropped() {
        Rig rig;
        // The answers are handed out in call order: "master_tape" belongs to the first song and
        // "hq" to the second.
        rig.device.qualityAnswers = {QStringLiteral("master_tape"), QStringLiteral("hq")};
        rig.playQq(QStringLiteral("001AAA"));
        rig.clock.advance(PlayerAudioMetadataRefresher::kQualityDelayMs);
        QCOMPARE(rig.device.qualityCalls, 1);
        // The first read has been sent but its reply has not arrived, so the song changes while
        // that answer is under way.
        rig.playQq(QStringLiteral("002BBB"));
        rig.clock.advance(rig.device.replyMs);  // the first answer arrives, for a song no longer shown
        QVERIFY(!rig.refresher.askedQuality());
        QVERIFY(rig.screen.serviceBadgeType() != QString("masterTape"));
        // The sum is enough even for a delay that starts only now, followed by the whole reply
        // time.
        rig.clock.advance(PlayerAudioMetadataRefresher::kQualityDelayMs + rig.device.replyMs);
        QCOMPARE(rig.device.qualityCalls, 2);
        QCOMPARE(rig.refresher.askedQuality(), std::optional<QString>("hq"));
        // The expected identity is computed by the registry from the current track, so this
        // comparison follows the identity format if it changes; the check below makes sure it
        // names the second song.
        QCOMPARE(rig.refresher.askedQualityIdentity(),
                 rig.services.registry.quality(QStringLiteral("com.vessany.qqmusic"))
                     .currentSongIdentity(*rig.music.state().app.thirdPartyMusicInfo));
        QVERIFY(rig.refresher.askedQualityIdentity().contains("002BBB"));
        QCOMPARE(rig.screen.serviceBadgeType(), QString("hq"));  // the fetched key comes first
    }

    // A track whose own label already gives a badge is not asked for, unless the quality sheet closed.
    void qqOwnLabelSkipsTheReadUnlessForced() {
        Rig rig;
        rig.device.qualityAnswers = {QStringLiteral("dolby")};
        rig.playQq(QStringLiteral("003CCC"), QStringLiteral("SQ"));
        // qqFailureChangesNothing sees its read happen within the same 1000 ms, so a count of zero
        // here means the read was skipped, not that it is still waiting.
        rig.clock.advance(1000);
        QCOMPARE(rig.device.qualityCalls, 0);
        rig.refresher.forceCurrentSongQualityRefresh();
        rig.clock.advance(PlayerAudioMetadataRefresher::kQualityDelayMs + rig.device.replyMs);
        QCOMPARE(rig.device.qualityCalls, 1);
        QCOMPARE(rig.refresher.askedQuality(), std::optional<QString>("dolby"));
    }

    // A failed read leaves the state as it was.
    void qqFailureChangesNothing() {
        Rig rig;
        rig.device.qualityAnswers = {std::nullopt};
        rig.playQq(QStringLiteral("004DDD"));
        rig.clock.advance(1000);
        // The count proves that the read really ran, so the empty quality below comes from the
        // missing result and not from a read that never started.
        QCOMPARE(rig.device.qualityCalls, 1);
        QVERIFY(!rig.refresher.askedQuality());
    }
};

QTEST_GUILESS_MAIN(TestPlayerAudioMetadataRefresher)
#include "tst_player_audio_metadata_refresher.moc"
