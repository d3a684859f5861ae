/*
 * Drives the transport, button-state and volume logic behind the music player's controls against
 * fakes, with no device and no real waiting. A transport test presses a button on the controller,
 * moves the fake clock or releases a held answer, then checks which commands went out and what the
 * provider or the feedback log shows. The volume tests push values in through a fake source or
 * plain setters and read back labels, ranges and the changes asked for. Qt Test runs each function
 * ending in _data first and then its partner once per row, so the columns fetched must match those
 * declared in name and type.
 */
#include "app_streaming_services.h"
#include "fake_clock.h"
#include "fake_player_controls.h"
#include "presentation/screens/music/player_control_button_state.h"
#include "presentation/screens/music/player_transport_controller.h"
#include "presentation/screens/music/player_volume_controller.h"
#include "providers/music_provider.h"
#include <QCoroSignal>
#include <QSignalSpy>
#include <QTest>

using CommandAnswers = QList<std::pair<int, bool>>;

namespace {
// A player volume the test sets; every change the row asks for is recorded.
class FakeVolumeSource : public PlayerVolumeSource {
public:
    QString volume, limit;
    // Pairs of raw value and send flag, in call order. Recording a change leaves volume as it was,
    // so a second step in the same test starts again from the last reported value.
    QList<QPair<double, bool>> sets;
    int refreshes = 0;
    // Adjusting is allowed until a test replaces this map. Replacing it emits nothing, so a
    // controller finds out by asking checkCanAdjust again.
    QVariantMap verdict{{"canAdjust", true}};
    QVariantMap checkCanAdjust() const override { return verdict; }
    QString currentVolume() const override { return volume; }
    QString maxVolumeLimit() const override { return limit; }
    bool linear() const override { return false; }
    void setVolume(double raw, bool send) override { sets << qMakePair(raw, send); }
    void refresh() override { ++refreshes; }
    // Both values are stored before the signal goes out, so a listener that reads them back sees
    // the new volume together with its new limit.
    void report(const QString& v, const QString& l) {
        volume = v;
        limit = l;
        emit volumeChanged();
    }
};

// Holds command answers back until the test releases them, in any order.
class CommandGate : public QObject {
    Q_OBJECT
signals:
    // The value carried here becomes the result of the waiting command: true for accepted, false
    // for refused.
    void released(bool ok);
};

// Wires one controller to its fakes. Member order matters: the clock comes first because the
// provider and controller are built on it, and the controller comes last so that it is destroyed
// while everything it was handed still exists.
struct TransportFixture {
    FakeClock clock;
    MusicProvider music{clock};
    // Gates sit behind pointers because a suspended command waits on the address of its gate. When
    // a second press makes the vector grow, the pointers move but the gates stay where they are.
    std::vector<std::unique_ptr<CommandGate>> gates;  // one per held command
    FakeCurrentPlayerLink link;
    FakePlayerTransportCommands commands;
    // An alias for the link's own flag, so link has to be declared above it. Writing f.connected
    // changes what the controller's link holds.
    bool& connected = link.connected;
    bool holdPlayPause = false;
    // Commands in the order they were issued, noted before any answer, so a held or refused
    // command is listed too.
    QStringList sent;
    QList<std::pair<PlayerTransportController::Feedback, QString>> shown;
    std::unique_ptr<PlayerTransportController> controller;

    TransportFixture() {
        // The text is taken by value so that it lives in the coroutine frame across the wait. The
        // closure must outlive that wait as well, which holds because the command lambdas below
        // keep copies of it inside the commands member.
        auto answer = [this](QString what) -> QCoro::Task<bool> {
            sent << what;
            // Without the hold the task finishes during the call itself, so tests that leave the
            // flag off see the result as soon as the press returns.
            if (!holdPlayPause) co_return true;
            gates.push_back(std::make_unique<CommandGate>());
            // Each held command waits on the gate just added, so gate 0 belongs to the first press
            // and gate 1 to the second. Tests rely on this to answer them out of order.
            const bool ok = co_await qCoro(gates.back().get(), &CommandGate::released);
            co_return ok;
        };
        commands.pause = [answer](QString, QString, QString) { return answer(QStringLiteral("pause")); };
        commands.play = [answer](QString, QString, int, PlayMusicOptions) { return answer(QStringLiteral("play")); };
        commands.skip = [this](bool next, QString, QString) -> QCoro::Task<bool> {
            sent << (next ? QStringLiteral("next") : QStringLiteral("previous"));
            co_return true;
        };
        commands.playMode = [this](int mode, QString package) -> QCoro::Task<bool> {
            sent << QStringLiteral("mode %1 %2").arg(mode).arg(package);
            co_return true;
        };
        controller = std::make_unique<PlayerTransportController>(clock);
        controller->setMusic(&music);
        controller->setCommands(&commands);
        controller->setLink(&link);
        // The controller is also the context object, so the connection ends with it and the lambda
        // cannot write to shown afterwards.
        QObject::connect(controller.get(), &PlayerTransportController::feedback, controller.get(),
                         [this](PlayerTransportController::Feedback kind, const QString& key, const QVariantList&) {
                             shown.append({kind, key});
                         });
    }
};
}  // namespace

// Tests build their controllers as locals, so no clock time, skip guard or volume carries over
// from one row to the next.
class TestPlayerSections : public QObject {
    Q_OBJECT
private slots:
    void skipTapsAreSingleFlightWithAGap_data() {
        QTest::addColumn<QList<qint64>>("tapGapsMs");  // time before each tap
        QTest::addColumn<int>("nextsSent");
        QTest::newRow("three fast taps") << QList<qint64>{0, 50, 50} << 1;
        QTest::newRow("tap during the 1.5 s wait") << QList<qint64>{0, 1400} << 1;
        // The gaps add up: the second tap lands at 1999 ms, which is 1500 ms of wait plus 499 ms
        // and so 1 ms too early. The next row lands at exactly 2000 ms and counts, so the 500 ms
        // bound is inclusive.
        QTest::newRow("tap 499 ms after the wait") << QList<qint64>{0, 1999} << 1;
        QTest::newRow("tap 500 ms after the wait") << QList<qint64>{0, 2000} << 2;
    }
    void skipTapsAreSingleFlightWithAGap() {
        QFETCH(QList<qint64>, tapGapsMs);
        QFETCH(int, nextsSent);
        TransportFixture f;
        for (qint64 gap : tapGapsMs) {
            f.clock.advance(gap);
            f.controller->next();
        }
        // Gives an ignored tap time to surface. If early taps were queued instead of dropped,
        // their late commands would raise the count checked next.
        f.clock.advance(5000);
        QCOMPARE(f.sent.count(QStringLiteral("next")), nextsSent);
    }

    // With now-playing v2 the skip holds the next tap until two polls in a row
    // show the change (and 1.5 s have passed), or 4 s at most. The polls
    // compare against the snapshot from before the command.
    void skipWaitsForTwoConfirmingPolls_data() {
        QTest::addColumn<qint64>("changedFromMs");  // the player shows the new track from then on; -1 never
        QTest::addColumn<qint64>("flickerAtMs");    // one poll in between still shows the old one; -1 none
        QTest::addColumn<qint64>("heldForMs");      // the skip ends then; the next tap counts 500 ms later
        QTest::newRow("confirmed at once: the 1.5 s floor") << qint64(0) << qint64(-1) << qint64(1500);
        // Polls at 2000 and 2250 ms both show the new track, so the second one ends the hold.
        QTest::newRow("confirmed late") << qint64(2000) << qint64(-1) << qint64(2250);
        // The poll at 2000 ms confirms, the one at 2250 ms shows the old track and resets the
        // count, and those at 2500 and 2750 ms confirm in a row, so the hold ends at 2750 ms.
        QTest::newRow("a stale poll restarts the count") << qint64(2000) << qint64(2250) << qint64(2750);
        QTest::newRow("never confirmed: the 4 s cap") << qint64(-1) << qint64(-1) << qint64(4000);
    }
    void skipWaitsForTwoConfirmingPolls() {
        QFETCH(qint64, changedFromMs);
        QFETCH(qint64, flickerAtMs);
        QFETCH(qint64, heldForMs);
        TransportFixture f;
        f.link.nowPlayingV2 = true;
        NowPlayingSnapshot before;
        before.serviceInstanceId = QStringLiteral("svc");
        before.snapshotRevision = 4;
        before.hasActivePlayback = before.isPlaying = true;
        before.title = QStringLiteral("Blue in Green");
        f.link.snapshot = before;
        const qint64 pressedAt = f.clock.nowMs();
        // Answers by the time since the press. The flicker is matched by equality, so it shows up
        // only if a poll falls on exactly that millisecond; the rows depend on polls 250 ms apart.
        f.link.poll = [&]() -> std::optional<NowPlayingSnapshot> {
            const qint64 at = f.clock.nowMs() - pressedAt;
            if (changedFromMs < 0 || at < changedFromMs || at == flickerAtMs) return before;
            NowPlayingSnapshot after = before;
            after.snapshotRevision = 5;
            after.title = QStringLiteral("So What");
            return after;
        };
        f.controller->next();
        QCOMPARE(f.sent, QStringList{"next"});
        QVERIFY(f.link.reads >= 1);  // polled at once, not after a blind wait
        // For the 1500 ms row this tap comes at 1999 ms and is dropped; the one 1 ms later goes
        // through. The dropped tap therefore must not restart the 500 ms gap.
        f.clock.advance(heldForMs + 499);
        f.controller->next();
        QCOMPARE(f.sent.count("next"), 1);
        f.clock.advance(1);
        f.controller->next();
        QCOMPARE(f.sent.count("next"), 2);
    }

    void skipWithoutDeviceToastsAndFreesTheGuard() {
        TransportFixture f;
        f.connected = false;
        f.controller->next();
        QVERIFY(f.sent.isEmpty());
        // value(0) gives a default pair when nothing was shown, so a missing toast ends in a
        // failed comparison or the key check below instead of an out-of-range access.
        QCOMPARE(f.shown.value(0).first, PlayerTransportController::Feedback::toast);
        QCOMPARE(f.shown.value(0).second, QStringLiteral("deviceNotConnectedError"));
        f.connected = true;
        // 500 ms is enough here, against 2000 ms after a skip that was sent: with no command
        // issued there is no 1.5 s wait, just the gap between taps.
        f.clock.advance(500);
        f.controller->next();
        QCOMPARE(f.sent, QStringList{"next"});
    }

    void nextPlayMode_data() {
        QTest::addColumn<int>("current");
        QTest::addColumn<QList<int>>("supported");
        QTest::addColumn<bool>("kugou");
        QTest::addColumn<int>("next");
        for (int mode = 0; mode < 4; ++mode)
            QTest::addRow("cycle %d", mode) << mode << QList<int>{} << false << (mode + 1) % 4;
        // A mode outside 0 to 3 goes to 0; plain modulo arithmetic would turn 7 into (7 + 1) % 4 =
        // 0 as well, so this row cannot tell the two apart.
        QTest::newRow("unknown mode restarts") << 7 << QList<int>{} << false << 0;
        QTest::newRow("kugou 1 to 2") << 1 << QList<int>{} << true << 2;
        QTest::newRow("kugou 3 to 1") << 3 << QList<int>{} << true << 1;
        // The kugou cycle is 1, 2, 3 and back to 1, without 0. A current 0 is taken as 1, so the
        // next mode is 2 and not 1.
        QTest::newRow("kugou sequential counts as 1") << 0 << QList<int>{} << true << 2;
        // The repeated 1 must not trap the cycle: stepping by position from the first 1 would land
        // on the second 1 and stay there. The expected results fit the distinct modes in ascending
        // order, 1 then 3.
        QTest::newRow("supported 3,1,1 from 1") << 1 << QList<int>{3, 1, 1} << false << 3;
        QTest::newRow("supported 3,1,1 from 3") << 3 << QList<int>{3, 1, 1} << false << 1;
        // Mode 2 is not in the list, so the cycle restarts at 1, the lowest supported mode, and
        // not at 3, the first one listed.
        QTest::newRow("unsupported current") << 2 << QList<int>{3, 1, 1} << false << 1;
    }
    void nextPlayMode() {
        QFETCH(int, current);
        QFETCH(QList<int>, supported);
        QFETCH(bool, kugou);
        QFETCH(int, next);
        // Kept in a named local because service is a reference obtained through its registry and
        // is still used in the comparison below.
        const AppStreamingServices services;
        const StreamingPlaybackHooks& service =
            services.registry.playbackHooks(kugou ? QStringLiteral("com.vessany.kugouhifi") : QString());
        QCOMPARE(PlayerControlButtonState::nextPlayMode(current, supported, service), next);
    }

    void playModePressWritesOnlyAfterTheDeviceAccepts() {
        TransportFixture f;
        f.music.setPlayMode(3);
        f.controller->togglePlayMode();
        // Mode 3 wraps to 0. The blank at the end separates the mode from the package, which
        // arrives empty here, so it belongs to the expected text.
        QCOMPARE(f.sent, QStringList{"mode 0 "});
        // The fake accepts during the call, so the provider already holds the new mode without an
        // event loop run, and the icon follows it.
        QCOMPARE(f.music.playMode(), 0);
        QCOMPARE(f.controller->playModeIcon(), QStringLiteral("assets/images/svg/icon_player_mode_sequence.svg"));
    }

    // Overlapping presses: an older press's failure must not undo a newer success.
    void playPauseRollbackOnlyForTheNewestPress_data() {
        // Ids index the gates, so a row has to use 0, 1 and so on without holes; the number of
        // distinct ids is also the number of presses made.
        QTest::addColumn<CommandAnswers>("answers");  // press id, accepted, in answer order
        QTest::addColumn<bool>("playingAfter");
        QTest::newRow("single refused pause rolls back") << CommandAnswers{{0, false}} << true;
        // Press 1 is accepted and playback counts as paused; the refusal of press 0 then arrives
        // late and must not set it back to playing.
        QTest::newRow("older refusal after newer success keeps it")
            << CommandAnswers{{1, true}, {0, false}} << false;
        QTest::newRow("newer refusal rolls back") << CommandAnswers{{0, true}, {1, false}} << true;
    }
    void playPauseRollbackOnlyForTheNewestPress() {
        QFETCH(CommandAnswers, answers);
        QFETCH(bool, playingAfter);
        TransportFixture f;
        f.music.setPlayingState(true);
        f.holdPlayPause = true;
        QSet<int> presses;
        for (const auto& [id, ok] : answers) presses.insert(id);
        for (int i = 0; i < presses.size(); ++i) f.controller->playPause();
        // Every press sends pause, also the second one: while the first is unanswered, it does not
        // turn the next press into a play.
        QCOMPARE(f.sent.count(QStringLiteral("pause")), presses.size());
        for (const auto& [id, ok] : answers) {
            emit f.gates.at(id)->released(ok);
            // Lets work queued by this answer run before the next gate is released, so the answers
            // take effect in the order of the row.
            QCoreApplication::processEvents();
        }
        QCOMPARE(f.music.isPlaying(), playingAfter);
        // Checked without a condition because each row holds one refusal. The error is shown even
        // when that refusal is too old to change the playing state.
        QVERIFY(f.shown.contains({PlayerTransportController::Feedback::errorSnackBar, QStringLiteral("playFailed")}));
    }

    void buttonEnableRules_data() {
        QTest::addColumn<PlayerControlButtonState>("state");
        QTest::addColumn<bool>("playPause");
        QTest::addColumn<bool>("skip");
        QTest::addColumn<bool>("playMode");
        QTest::addColumn<bool>("queue");
        QTest::addColumn<double>("opacity");
        PlayerControlButtonState empty;
        QTest::newRow("nothing playing") << empty << false << false << false << false << 0.3;
        PlayerControlButtonState dlna{.hasTrack = true, .isDlnaOrAirPlay = true};
        QTest::newRow("dlna") << dlna << false << false << false << false << 0.3;
        // AirPlay sets both flags, so the rules must look at isAirPlay before the shared flag
        // switches everything off as in the dlna row.
        PlayerControlButtonState airplay{.hasTrack = true, .isDlnaOrAirPlay = true, .isAirPlay = true};
        QTest::newRow("airplay keeps play and skips, not mode or queue") << airplay << true << true << false << false << 1.0;
        PlayerControlButtonState local{.hasTrack = true, .isLocalSource = true};
        QTest::newRow("local track") << local << true << true << true << true << 1.0;
        // Only the pause button goes dark. The skips, mode and queue stay enabled and the opacity
        // stays 1.0, so opacity does not follow a single forbidden action.
        PlayerControlButtonState noPause{.hasTrack = true, .isLocalSource = true, .isPlaying = true,
                                         .hasNowPlayingCapabilities = true, .canPause = false};
        QTest::newRow("v2 forbids pause") << noPause << false << true << true << true << 1.0;
    }
    void buttonEnableRules() {
        QFETCH(PlayerControlButtonState, state);
        QFETCH(bool, playPause);
        QFETCH(bool, skip);
        QFETCH(bool, playMode);
        QFETCH(bool, queue);
        QFETCH(double, opacity);
        QCOMPARE(state.playPauseEnabled(), playPause);
        QCOMPARE(state.skipEnabled(true), skip);
        QCOMPARE(state.playModeEnabled(), playMode);
        QCOMPARE(state.queueEnabled(), queue);
        QCOMPARE(state.controlOpacity(), opacity);
    }

    // With a source the row follows the player's volume and sends its changes there.
    void volumeFollowsAndDrivesItsSource_data() {
        QTest::addColumn<QString>("volume");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("step");
        QTest::addColumn<QList<double>>("sent");
        // The raw scale starts 64 below zero dB: 40 - 64 = -24, and one step up sends raw 41.
        QTest::newRow("plus at raw 40") << "40" << "0" << "-24db" << 1 << QList<double>{41};
        QTest::newRow("minus at raw 40") << "40" << "0" << "-24db" << -1 << QList<double>{39};
        // A limit of -10 dB caps the raw value at 64 - 10 = 54, so a plus from 54 has nowhere to
        // go and no change may reach the source.
        QTest::newRow("plus at the limit sends nothing") << "54" << "-10" << "-10db" << 1 << QList<double>{};
        QTest::newRow("minus at silence sends nothing") << "0" << "0" << "-64db" << -1 << QList<double>{};
        // An empty volume is treated as raw 0, which shows as -64db, so the first plus sends 1.
        QTest::newRow("unknown volume: plus from the bottom") << "" << "" << "-64db" << 1 << QList<double>{1};
    }
    void volumeFollowsAndDrivesItsSource() {
        QFETCH(QString, volume);
        QFETCH(QString, limit);
        QFETCH(QString, label);
        QFETCH(int, step);
        QFETCH(QList<double>, sent);
        FakeVolumeSource source;
        PlayerVolumeController row;
        row.setSource(&source);
        QCOMPARE(source.refreshes, 1);  // a row that appears reads the volume again
        source.report(volume, limit);
        QCOMPARE(row.label(), label);
        row.step(step);
        QList<double> raws;
        // as_const keeps the range loop from detaching the Qt list. A key step has to be sent to
        // the player at once, so each recorded flag must be true.
        for (const auto& [raw, send] : std::as_const(source.sets)) {
            QVERIFY(send);
            raws << raw;
        }
        QCOMPARE(raws, sent);
    }

    void volumeSliderShowsWhileDraggingAndSendsOnRelease() {
        FakeVolumeSource source;
        PlayerVolumeController row;
        row.setSource(&source);
        source.report("40", "0");
        row.choose(-30.5, false);
        row.choose(-32, true);
        // The slider works in dB and the source in raw values: -30.5 + 64 = 33.5 while dragging,
        // with the half kept, and -32 + 64 = 32 on release. Only the release carries the send
        // flag.
        QCOMPARE(source.sets, (QList<QPair<double, bool>>{{33.5, false}, {32, true}}));
    }

    // A locked output refuses the keys and the slider alike and says why once
    // per press; a state not read yet lets the change through.
    void volumeRefusals_data() {
        QTest::addColumn<QVariantMap>("verdict");
        QTest::addColumn<QVariantList>("toast");
        QTest::addColumn<int>("sets");
        QTest::newRow("the player's reason") << QVariantMap{{"canAdjust", false}, {"message", "当前 DSD 输出方式"}}
                                             << QVariantList{"当前 DSD 输出方式", false} << 0;
        QTest::newRow("no reason: the page's own text")
            << QVariantMap{{"canAdjust", false}} << QVariantList{"errorAudioPassthroughMode", true} << 0;
        // This verdict has the same shape as the first row, and the message text alone marks it as
        // not read yet. The two changes are one from the held key and one from the single step.
        QTest::newRow("not read yet") << QVariantMap{{"canAdjust", false}, {"message", "无法获取音频输出口信息，请稍后再试"}}
                                      << QVariantList{} << 2;
    }
    void volumeRefusals() {
        QFETCH(QVariantMap, verdict);
        QFETCH(QVariantList, toast);
        QFETCH(int, sets);
        FakeVolumeSource source;
        PlayerVolumeController volume;
        volume.setProperty("refusalFallbackKey", "errorAudioPassthroughMode");
        volume.setSource(&source);
        source.report("40", "0");
        // Set after the source is attached and without a signal, so the row has to ask for the
        // verdict when pressed and not rely on an earlier one.
        source.verdict = verdict;
        QSignalSpy toasts(&volume, &PlayerVolumeController::toastRequested);
        // One slider press asks many times.
        volume.beginInteraction();
        const bool allowed = volume.canAdjust();
        // Asking again within the same press must give the same answer and add no second toast.
        QCOMPARE(volume.canAdjust(), allowed);
        QCOMPARE(toasts.size(), toast.isEmpty() ? 0 : 1);
        if (!toast.isEmpty()) QCOMPARE(toasts.at(0), toast);
        // A key is a press of its own; a refused one neither steps on release nor holds.
        volume.pressStep(1);
        volume.releaseStep();
        volume.step(-1);
        // Three presses make three toasts: the slider, the held key and the single step. Releasing
        // the refused key adds none.
        QCOMPARE(toasts.size(), toast.isEmpty() ? 0 : 3);
        QCOMPARE(int(source.sets.size()), sets);
    }

    void volumeRange_data() {
        QTest::addColumn<bool>("linear");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<QString>("label");
        QTest::addColumn<double>("rawAfterPlus");
        // Raw 60 lies above the cap of 54, so the label is held at -10db. The -1 means that no
        // step is possible; it lies outside the raw range and cannot be mistaken for a volume.
        QTest::newRow("dB, limit -10, at the top") << false << "60" << "-10" << -64.0 << -10.0 << "-10db" << -1.0;
        QTest::newRow("dB, below the limit") << false << "40" << "-10" << -64.0 << -10.0 << "-24db" << 41.0;
        // The limit is given in dB in linear mode too, so -10 becomes a maximum of 64 - 10 = 54,
        // while the label shows the raw number.
        QTest::newRow("linear, limit -10") << true << "20" << "-10" << 0.0 << 54.0 << "20" << 21.0;
        // Text that is not a number counts as raw 0, and an empty limit leaves the full range up
        // to 0 dB.
        QTest::newRow("dB, not a number") << false << "loud" << "" << -64.0 << 0.0 << "-64db" << 1.0;
        QTest::newRow("linear, not a number") << true << "loud" << "" << 0.0 << 64.0 << "0" << 1.0;
        QTest::newRow("dB, unknown volume") << false << "" << "0" << -64.0 << 0.0 << "-64db" << 1.0;
    }
    void volumeRange() {
        QFETCH(bool, linear);
        QFETCH(QString, current);
        QFETCH(QString, limit);
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        QFETCH(QString, label);
        QFETCH(double, rawAfterPlus);
        PlayerVolumeController volume;
        volume.setLinear(linear);
        volume.setCurrentVolume(current);
        volume.setMaxVolumeLimit(limit);
        QCOMPARE(volume.minimum(), minimum);
        QCOMPARE(volume.maximum(), maximum);
        QCOMPARE(volume.label(), label);
        QCOMPARE(volume.rawAfterStep(+1), rawAfterPlus);
    }
};

// Supplies a QCoreApplication without a GUI, which processEvents needs. The moc include after it
// is required because classes with Q_OBJECT are defined in a source file; without it the gate's
// signal and the test slots would have no meta-object code.
QTEST_GUILESS_MAIN(TestPlayerSections)
#include "tst_player_sections.moc"
