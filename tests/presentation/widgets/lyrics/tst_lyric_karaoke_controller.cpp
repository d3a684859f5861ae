/*
 * Runs the karaoke controller against a scripted lyric source and a fake clock, with no real
 * player involved. Table tests check the static helpers directly, while the other tests share a
 * fixture that puts a streaming song on the player and connects the controller to a page. A test
 * first scripts the next reply, then triggers an action, then waits until the request shows up in
 * the source's call list, and last moves the clock so that the reply arrives. That order matters,
 * because the busy state can be observed only between the request and the clock step.
 */
#include "kugou_playing_song.h"
#include "lyric_playback_fixture.h"
#include "presentation/widgets/lyrics/lyric_karaoke_controller.h"
#include "test_metatypes.h"
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>


// The lyrics page's karaoke: which song the player is asked about, the rows
// and level limits the sheet shows, the mode switch and the level change with
// their refusals, late replies for another song, and the re-reads of a state
// that still says it is switching.
namespace {
// Builds a full state reply that counts as success, since its code is 0. Tests vary only the song,
// mode, switching flag and level. The limits stay at 0.1 and 0.8, so a level of 0.75 has less than
// a whole tenth left above it.
QJsonObject karaokeReply(const QString& id, const QString& mode = QStringLiteral("original"), bool switching = false,
                         double volume = 0.5) {
    return {{"code", 0},
            {"source_package", "com.vessany.kugouhifi"},
            {"song_id", id},
            {"availability", "available"},
            {"supported_modes", QJsonArray{"original", "guide_vocal", "instrumental"}},
            {"effective_mode", mode},
            {"switching", switching},
            {"guide_vocal_volume_adjustable", true},
            {"guide_vocal_volume", volume},
            {"guide_vocal_volume_min", 0.1},
            {"guide_vocal_volume_max", 0.8}};
}

// The base fixture supplies the page, player, source and clock; this one attaches the controller
// to the page but does not start it, so a test can script replies before the first read.
struct KaraokeFixture : LyricsPageFixture {
    LyricKaraokeController karaoke;

    KaraokeFixture() { karaoke.setPage(&page); }
    // Replaces whatever plays by a streaming song. The local track is cleared, and the song info
    // and active package are set, within one apply call, so the change belongs to a single update
    // of the playback rules.
    void playStreaming(const QString& id) {
        music.apply([&](PlaybackRules& r) {
            r.state().track.currentMusic.reset();
            r.state().app.thirdPartyMusicInfo = KugouPlayingSong::info(id);
            r.setActivePlaybackPackageName(QStringLiteral("com.vessany.kugouhifi"));
        });
    }
    // The page opened on a streaming song whose karaoke is available.
    void openOn(const QString& id, const QString& mode = QStringLiteral("original")) {
        // The reply has to be in place before start, because starting on a streaming song already
        // asks for its state.
        source.karaokeStateReply = karaokeReply(id, mode);
        playStreaming(id);
        karaoke.start();
        clock.advance(100);
        QVERIFY(QTest::qWaitFor([&] { return karaoke.available(); }, 5000));
        // Forgets the opening state read, so that the call counts in the tests begin at zero.
        source.karaokeCalls.clear();
    }
};
}  // namespace

class TestLyricKaraokeController : public QObject {
    Q_OBJECT

private slots:
    // An empty key stands for a track without karaoke identity; the test turns a missing identity
    // into an empty string to compare both with one column.
    void identityOfPlayingSong_data() {
        QTest::addColumn<std::optional<ThirdPartyMusicInfo>>("info");
        QTest::addColumn<QString>("activePackage");
        QTest::addColumn<QString>("key");  // empty: none

        QTest::newRow("Kugou song") << std::optional(KugouPlayingSong::info("K7")) << "com.vessany.kugouhifi"
                                    << "com.vessany.kugouhifi|K7";
        ThirdPartyMusicInfo qq;
        qq.title = QStringLiteral("QQ song");
        qq.metadataKeySource = QStringLiteral("com.vessany.qqmusic");
        // The leading zeros go when the key is built: 00123 becomes 123, so two spellings of the
        // same numeric id give one key.
        qq.songPath = QStringLiteral("qqmusic:song:id:00123");
        QTest::newRow("QQ Music song") << std::optional(qq) << "com.vessany.qqmusic"
                                       << "com.vessany.qqmusic|qqmusic:song:id:123";
        QTest::newRow("library song") << std::optional<ThirdPartyMusicInfo>() << QString() << QString();
    }
    void identityOfPlayingSong() {
        QFETCH(std::optional<ThirdPartyMusicInfo>, info);
        QFETCH(QString, activePackage);
        QFETCH(QString, key);
        LyricPlaybackFixture f;
        // A local song plays first. The library row has no streaming info and stops there, while
        // the other rows replace this song below.
        f.play(QStringLiteral("Blue in Green"));
        if (info)
            f.music.apply([&](PlaybackRules& r) {
                r.state().track.currentMusic.reset();
                r.state().app.thirdPartyMusicInfo = info;
                r.setActivePlaybackPackageName(activePackage);
            });
        const auto identity = LyricKaraokeController::identityOf(f.music);
        QCOMPARE(identity ? identity->key() : QString(), key);
    }

    // QQ Music lists only what it supports; other apps dim the rest.
    void rowsByPackage_data() {
        QTest::addColumn<QString>("package");
        QTest::addColumn<QString>("rows");  // mode:supported
        QTest::newRow("QQ Music") << "com.vessany.QQMusic" << "original:1 instrumental:1";
        QTest::newRow("Kugou") << "com.vessany.kugouhifi" << "original:1 guide_vocal:0 instrumental:1";
    }
    // Both packages get the same two supported modes, so a difference in the rows comes from the
    // package alone. The flag prints as 1 or 0, and the order of the rows is checked as well.
    void rowsByPackage() {
        QFETCH(QString, package);
        QFETCH(QString, rows);
        const AppStreamingServices services;
        KaraokeState state;
        state.sourcePackage = package;
        state.supportedModes = {KaraokeMode::original, KaraokeMode::instrumental};
        QStringList got;
        for (const auto& row : LyricKaraokeController::rowsOf(services.hooks(), state))
            got << KaraokeModeWire::wireValue(row.mode) + u':' + QString::number(row.supported);
        QCOMPARE(got.join(u' '), rows);
    }

    void levelLimits_data() {
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<double>("level");
        QTest::addColumn<double>("asked");
        QTest::addColumn<double>("sent");
        QTest::addColumn<QString>("shown");
        // One step up from 0.75 asks for 0.85, which is above the maximum, so 0.8 is sent. The
        // text still shows the present level, 75%.
        QTest::newRow("plus at 0.75 of 0.8") << 0.1 << 0.8 << 0.75 << 0.85 << 0.8 << "75%";
        // One step down from 0.3 asks for 0.2, below the minimum of 0.3, so the floor itself is
        // sent.
        QTest::newRow("minus at the floor") << 0.3 << 0.6 << 0.3 << 0.2 << 0.3 << "30%";
        // A level between tenths is rounded after the step: 0.44 plus 0.1 is 0.54, sent as 0.5.
        // The display does not round to tenths and keeps 44%.
        QTest::newRow("between tenths") << 0.1 << 0.8 << 0.44 << 0.54 << 0.5 << "44%";
    }
    void levelLimits() {
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(double, level);
        QFETCH(double, asked);
        QFETCH(double, sent);
        QFETCH(QString, shown);
        KaraokeState state;
        state.guideVocalVolumeMin = low;
        state.guideVocalVolumeMax = high;
        state.guideVocalVolume = level;
        // QCOMPARE compares doubles with a small relative tolerance, so the binary error of a
        // value such as 0.8 does not fail the row.
        QCOMPARE(LyricKaraokeController::levelToSend(state, asked), sent);
        QCOMPARE(QString::number(LyricKaraokeController::volumePercentOf(state).shown) + u'%', shown);
    }

    // Plus at 0.75 (maximum 0.8) asks for 0.8 and shows 80 % once the player agrees.
    void plusSendsTheLimitedLevel() {
        KaraokeFixture f;
        f.openOn("K1", "guide_vocal");
        f.source.karaokeVolumeReply = karaokeReply("K1", "guide_vocal", false, 0.75);
        f.source.karaokeStateReply = karaokeReply("K1", "guide_vocal", false, 0.75);
        // The fixture opened at level 0.5; this read brings in 0.75, the starting point of the
        // step under test.
        f.karaoke.refresh(true);
        f.clock.advance(100);
        QTRY_COMPARE(f.karaoke.volumeText(), QString("75%"));
        QVERIFY(f.karaoke.canIncreaseVolume());
        f.source.karaokeVolumeReply = karaokeReply("K1", "guide_vocal", false, 0.8);
        f.karaoke.increaseVolume();
        QTRY_COMPARE(f.source.karaokeCalls.last(), QString("volume 0.8"));
        // The command has been sent but its reply waits for the clock. Meanwhile the controller is
        // busy and the minus button is off, although 0.75 lies well above the minimum.
        QVERIFY(f.karaoke.busy());
        QVERIFY(!f.karaoke.canDecreaseVolume());
        f.clock.advance(100);
        QTRY_VERIFY(!f.karaoke.busy());
        QCOMPARE(f.karaoke.volumeText(), QString("80%"));
        QVERIFY(!f.karaoke.canIncreaseVolume());
    }

    // A refused switch or level puts the former state back and says so.
    void refusalRestoresFormerState_data() {
        QTest::addColumn<bool>("mode");
        QTest::addColumn<QJsonObject>("reply");
        QTest::newRow("switch, code 1") << true << QJsonObject{{"code", 1}};
        // The code is 0 here, yet the reply names K9 while K1 was asked about, so it counts as a
        // refusal.
        QTest::newRow("switch, other song") << true << karaokeReply("K9", "instrumental");
        // An empty object marks a missing reply and is turned into nullopt in the test.
        QTest::newRow("level, no reply") << false << QJsonObject();
    }
    void refusalRestoresFormerState() {
        QFETCH(bool, mode);
        QFETCH(QJsonObject, reply);
        KaraokeFixture f;
        f.openOn("K1", "guide_vocal");
        // A copy is needed, since the state is compared again after the command has failed.
        const KaraokeState before = *f.karaoke.state();
        QSignalSpy switchFailed(&f.karaoke, &LyricKaraokeController::switchFailed);
        QSignalSpy volumeFailed(&f.karaoke, &LyricKaraokeController::volumeFailed);
        const std::optional<QJsonObject> answer = reply.isEmpty() ? std::nullopt : std::optional(reply);
        if (mode) {
            f.source.karaokeModeReply = answer;
            f.karaoke.selectMode("instrumental");
        } else {
            f.source.karaokeVolumeReply = answer;
            f.karaoke.increaseVolume();
        }
        QTRY_VERIFY(f.karaoke.busy());
        // Nothing else starts while the first command runs.
        f.karaoke.selectMode("original");
        f.karaoke.decreaseVolume();
        QCOMPARE(f.source.karaokeCalls.size(), 1);
        f.clock.advance(100);
        // Waits on the sum of both signals, so that exactly one failure of either kind passes; the
        // next check tells which kind it was.
        QTRY_COMPARE(switchFailed.size() + volumeFailed.size(), 1);
        QCOMPARE(switchFailed.size(), mode ? 1 : 0);
        QCOMPARE(*f.karaoke.state(), before);
        QVERIFY(!f.karaoke.busy());
    }

    // A switch answered after the song changed changes nothing and says nothing.
    void replyForAnotherSongIsDropped() {
        KaraokeFixture f;
        f.openOn("K1");
        QSignalSpy failed(&f.karaoke, &LyricKaraokeController::switchFailed);
        // For the same song this code would raise switchFailed, so the silence checked at the end
        // comes from the song change.
        f.source.karaokeModeReply = QJsonObject{{"code", 1}};
        f.karaoke.selectMode("guide_vocal");
        QTRY_COMPARE(f.source.karaokeCalls.size(), 1);
        f.source.karaokeStateReply = std::nullopt;  // the next song has no karaoke
        f.playStreaming("K2");
        // The old song's karaoke is gone at once, before the clock moves or the new song's state
        // is answered.
        QVERIFY(!f.karaoke.available());
        f.clock.advance(100);
        QTRY_COMPARE(f.source.karaokeCalls.size(), 2);  // the new song's state was asked for
        f.clock.advance(100);
        // Lets events already queued run, because the checks below expect nothing to happen and
        // would otherwise pass too early.
        QTest::qWait(0);
        QVERIFY(!f.karaoke.state());
        QCOMPARE(failed.size(), 0);
    }

    // A player still switching is asked again after 1 s, three times at most.
    void switchingIsReadAgainThreeTimes() {
        KaraokeFixture f;
        f.openOn("K1");
        // Both the answer to the switch and the later state reads report switching, so the
        // controller cannot settle by itself.
        f.source.karaokeModeReply = karaokeReply("K1", "guide_vocal", true);
        f.source.karaokeStateReply = karaokeReply("K1", "guide_vocal", true);
        f.karaoke.selectMode("guide_vocal");
        f.clock.advance(100);
        QTRY_VERIFY(f.karaoke.rereadPending());
        QVERIFY(f.karaoke.busy());
        // Each round moves the clock by one re-read interval, sees one more state request, then
        // delivers its reply. That reply still says switching and leads to the next round, until
        // the third.
        for (int i = 1; i <= 3; ++i) {
            f.clock.advance(LyricKaraokeController::kSwitchingRereadMs);
            QTRY_COMPARE(f.source.karaokeCalls.count(QStringLiteral("state com.vessany.kugouhifi|K1")), i);
            f.clock.advance(100);
            QTest::qWait(0);
        }
        QVERIFY(!f.karaoke.rereadPending());
        // Five seconds would hold several more intervals, yet the count stays at 3. The controller
        // remains busy, as the player has not reported an end to the switch.
        f.clock.advance(5000);
        QCOMPARE(f.source.karaokeCalls.count(QStringLiteral("state com.vessany.kugouhifi|K1")), 3);
        QVERIFY(f.karaoke.busy());
        // Settled: a later re-read brings the button back.
        f.source.karaokeStateReply = karaokeReply("K1", "guide_vocal", false);
        // Leaving and re-entering the foreground causes a fresh read even though the automatic
        // re-reads are used up.
        f.karaoke.setInForeground(false);
        f.karaoke.setInForeground(true);
        f.clock.advance(100);
        QTRY_VERIFY(!f.karaoke.busy());
        QCOMPARE(f.karaoke.effectiveModeWire(), QString("guide_vocal"));
    }

    // Opening the sheet while the same song's state is being read sends no
    // second request; the sheet opens once that read ends.
    void openingWaitsForTheStateUnderWay() {
        KaraokeFixture f;
        f.source.karaokeStateReply = karaokeReply("K1");
        f.playStreaming("K1");
        f.karaoke.start();
        // The first state read is now sent but unanswered, which is the moment at which the sheet
        // is asked for.
        QTRY_COMPARE(f.source.karaokeCalls.size(), 1);
        QSignalSpy sheet(&f.karaoke, &LyricKaraokeController::sheetRequested);
        f.karaoke.showControls();
        QTest::qWait(0);
        QCOMPARE(f.source.karaokeCalls.size(), 1);
        f.clock.advance(100);
        QTRY_COMPARE(sheet.size(), 1);
        QCOMPARE(f.source.karaokeCalls.size(), 1);
    }
};

// Needs only a QCoreApplication, so no display is required. The include below brings in the moc
// output, which a Q_OBJECT class defined in a .cpp file depends on.
QTEST_GUILESS_MAIN(TestLyricKaraokeController)
#include "tst_lyric_karaoke_controller.moc"
