/*
 * Drives the slider model and the volume pill's controller with a fake clock, so ramps, repeats
 * and polls are checked at exact milliseconds without waiting. The slider helper gathers the
 * values the model emits; the pill helper joins the controller to a scripted player that records
 * raw sends, refreshes and mute requests. Tests set the player's fields, act on the model or
 * controller, advance the clock and compare the records. Slider time needs both a clock advance
 * and a call to frame(), while the pill's timers need the clock alone.
 */
#include "fake_clock.h"
#include "presentation/widgets/home_volume_pill_controller.h"
#include "presentation/widgets/horizontal_volume_control_model.h"
#include "presentation/widgets/player_volume_source.h"
#include <QSignalSpy>
#include <functional>
#include <QTest>

namespace {
// A player's volume as the test sets it; every send is recorded as raw.
class ScriptedVolume final : public PlayerVolumeSource {
public:
    // Texts, as the interface returns them; an empty one stands for a value not known yet.
    QString volume, limit;
    bool raw = false;
    QVariantMap verdict{{"canAdjust", true}};
    QList<double> sent;
    int refreshes = 0;
    QString currentVolume() const override { return volume; }
    QString maxVolumeLimit() const override { return limit; }
    bool linear() const override { return raw; }
    // Writes the new volume back and signals it, so a second step starts from the first one's
    // result: 53 goes to 52, then 51.
    void setVolume(double rawVolume, bool send) override {
        if (send) sent << rawVolume;
        volume = QString::number(rawVolume);  // shown at once, as the settings do
        emit volumeChanged();
    }
    void refresh() override { ++refreshes; }
    QVariantMap checkCanAdjust() const override { return verdict; }

    bool muted = false, canToggle = true, pending = false, confirms = true;
    QString key = QStringLiteral("sn:A");
    QList<bool> muteAsks;
    int statusReads = 0;
    std::function<void()> whileMuting;  // runs while the player is asked
    bool musicMuted() const override { return muted; }
    bool canToggleMusicMute() const override { return canToggle; }
    bool musicMutePending() const override { return pending; }
    QString deviceKey() const override { return key; }
    void refreshAudioStatus() override { ++statusReads; }
    // Nothing here suspends and a QCoro task starts at once, so the whole exchange is over when
    // the call returns. The hook runs after the request is noted but before the answer, which lets
    // a test change the pill or player in between. Without confirmation, muted keeps its old
    // value.
    QCoro::Task<bool> setMusicMuted(bool m) override {
        muteAsks << m;
        if (whileMuting) whileMuting();
        if (confirms) muted = m;
        emit volumeChanged();
        co_return confirms;
    }
};

// max is the limit a value may reach and top is the end of the drawn scale, so the limit can lie
// partway along the track. The clock is declared before the model because the model is built with
// it.
struct Slider {
    FakeClock clock;
    HorizontalVolumeControlModel model{clock};
    QList<double> sent;
    Slider(double min, double max, double top, double value) {
        model.setMinValue(min);
        model.setMaxValue(max);
        model.setScaleMaxValue(top);
        model.setValue(value);
        // Connected after the setters, so nothing from the setup lands in sent.
        QObject::connect(&model, &HorizontalVolumeControlModel::changed, [this](double v) { sent << v; });
    }
    // Frames every 16 ms for `ms`.
    void run(qint64 ms) {
        // Time is rounded up to whole frames: run(1000) makes 63 steps, or 1008 ms. The extra
        // frame() at the end lets the model see the last 16 ms.
        for (qint64 t = 0; t < ms; t += 16) {
            model.frame();
            clock.advance(16);
        }
        model.frame();
    }
};

// The player's values are set before setSource(), so the controller finds them on its first look.
// Members are destroyed in reverse, so the controller goes before the source and clock it uses.
struct Pill {
    FakeClock clock;
    ScriptedVolume source;
    HomeVolumePillController pill{clock};
    Pill(const QString& volume, const QString& limit, bool raw) {
        source.volume = volume;
        source.limit = limit;
        source.raw = raw;
        pill.setSource(&source);
    }
};
}  // namespace

class TestHomeVolumeControls : public QObject {
    Q_OBJECT
private slots:
    void aPressAboveRampsAt14PerSecond() {
        Slider s(0, 64, 64, 10);
        // press() takes the place on the track as a ratio and the pointer's position in pixels;
        // the pixels matter only for telling a drag from a press.
        QVERIFY(s.model.press(s.model.ratioOf(40), 100));
        QVERIFY(s.sent.isEmpty());  // no jump
        QCOMPARE(s.model.interactionTarget(), 40.0);
        s.run(1000);
        s.model.release(s.model.ratioOf(40));
        // 1008 ms at 14 a second adds about 14.1 to 10, hence the tolerance round 24. Releasing
        // stops the climb there, well short of 40.
        QVERIFY2(qAbs(s.model.displayVolume() - 24) < 0.5, qPrintable(QString::number(s.model.displayVolume())));
        QCOMPARE(s.sent.last(), s.model.displayVolume());
        QVERIFY(!s.model.ramping());
    }

    void aReleaseBeforeTheSecondFrameSendsNothing() {
        Slider s(0, 64, 64, 10);
        QVERIFY(s.model.press(s.model.ratioOf(40), 100));
        s.model.frame();  // the first frame only records the time
        s.clock.advance(10);
        // Released 10 ms after the first frame, before any frame could measure elapsed time, so
        // the later frame() must not move the value either.
        s.model.release(s.model.ratioOf(40));
        s.model.frame();
        QVERIFY(s.sent.isEmpty());
        QCOMPARE(s.model.displayVolume(), 10.0);
    }

    // An arrow key or wheel notch moves a unit at once, either way, never past the limit.
    void aStepMovesAUnitAtOnce_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("units");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QList<double>>("sent");
        QTest::newRow("up") << 10.0 << 1.0 << true << QList<double>{11};
        QTest::newRow("down") << 10.0 << -1.0 << true << QList<double>{9};
        // The scale goes on to 64, so it is the limit of 48 that stops this step, not the end of
        // the track.
        QTest::newRow("up at the limit") << 48.0 << 1.0 << true << QList<double>{};
        QTest::newRow("down at the bottom") << 0.0 << -1.0 << true << QList<double>{};
        QTest::newRow("refused") << 10.0 << 1.0 << false << QList<double>{};
    }
    void aStepMovesAUnitAtOnce() {
        QFETCH(double, value);
        QFETCH(double, units);
        QFETCH(bool, allowed);
        Slider s(0, 48, 64, value);
        s.model.setChangeAllowed(allowed);
        s.model.step(units);
        QTEST(s.sent, "sent");
        // Gradual raising is left on here, yet a step up does not start a ramp.
        QVERIFY(!s.model.ramping());
        s.run(500);  // nothing follows
        QTEST(s.sent, "sent");
    }

    void lowerIsAtOnceAndTheLimitHolds_data() {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QList<double>>("sent");
        // Halfway along a scale from -64 to 0 is -32. Frames and the release after the press must
        // not send it again.
        QTest::newRow("below: once, at once") << 0.5 << QList<double>{-32};
        // The far right is 0 dB, cut to the limit of -10. The slider already stands at -10, and
        // the press still sends it once.
        QTest::newRow("far right in dB yields the limit -10") << 1.0 << QList<double>{-10};
    }
    void lowerIsAtOnceAndTheLimitHolds() {
        QFETCH(double, ratio);
        Slider s(-64, -10, 0, -10);
        QVERIFY(s.model.press(ratio, 0));
        s.run(100);
        s.model.release(ratio);
        QTEST(s.sent, "sent");
    }

    void aDragStartsAfter8Pixels() {
        Slider s(0, 64, 64, 32);
        s.model.setGradualEnabled(false);
        QVERIFY(s.model.press(s.model.ratioOf(32), 100));
        s.sent.clear();  // a press sets the value under it at once
        // The pointer went down at 100, so 107 is 7 pixels away and ignored though the ratio has
        // changed; 108 makes it 8 and sends 50.
        s.model.move(s.model.ratioOf(50), 107);  // still a press
        QVERIFY(s.sent.isEmpty());
        s.model.move(s.model.ratioOf(50), 108);
        QCOMPARE(s.sent, QList<double>{50});
    }

    void aRefusedPressChangesNothing() {
        Slider s(0, 64, 64, 32);
        QSignalSpy starts(&s.model, &HorizontalVolumeControlModel::interactionStarted);
        s.model.setChangeAllowed(false);
        QVERIFY(!s.model.press(0.1, 0));
        // The start of an interaction is announced even when the press is then refused.
        QCOMPARE(starts.size(), 1);
        QVERIFY(!s.model.pressed());
        QVERIFY(s.sent.isEmpty());
    }

    void aHoldRampsToTheLimitAndStopsWhereReleased() {
        Slider s(0, 40, 64, 30);
        s.model.startHold(40);
        s.run(500);
        s.model.stopHold();
        const double reached = s.model.displayVolume();
        // The hold has gained more than 5 but not reached its target of 40, so the later run would
        // show any ramp still going.
        QVERIFY(reached > 35 && reached < 40);
        s.run(500);
        QCOMPARE(s.model.displayVolume(), reached);
    }

    // The owner's values do not move a held slider; once released it shows the last one.
    void anOwnersValueShowsOnceThePressEnds() {
        Slider s(0, 64, 64, 10);
        QVERIFY(s.model.press(s.model.ratioOf(40), 0));
        s.run(1000);
        s.model.setValue(23);  // the player keeps whole steps of the climb
        // The climb stands near 24.1; a value below 23.5 would mean that the owner's 23 had got
        // through during the press.
        QVERIFY(s.model.displayVolume() > 23.5);
        s.model.release(s.model.ratioOf(40));
        QCOMPARE(s.model.displayVolume(), 23.0);
    }

    void pillSteps_data() {
        QTest::addColumn<QString>("volume");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<bool>("raw");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QList<double>>("sent");  // raw, after two presses
        // Raw 53 reads as -11 dB, so raw 64 is 0 dB and the limit of -10 dB is raw 54. The first
        // plus sends 54 and the second has no room.
        QTest::newRow("dB: plus reaches the limit once") << "53" << "-10" << false << 1 << "-11dB" << QList<double>{54};
        // The limit is still given in dB in raw mode, so -10 again allows 54.
        QTest::newRow("raw mode shows the raw number") << "53" << "-10" << true << 1 << "53" << QList<double>{54};
        QTest::newRow("minus") << "53" << "-10" << false << -1 << "-11dB" << QList<double>{52, 51};
        // Without a limit a plus might go too far, so it is refused, while a minus can only lower
        // the volume and goes through.
        QTest::newRow("unknown limit: no plus") << "53" << "" << false << 1 << "-11dB" << QList<double>{};
        QTest::newRow("unknown limit: minus goes") << "53" << "" << false << -1 << "-11dB" << QList<double>{52, 51};
        QTest::newRow("unknown volume: nothing") << "" << "0" << true << 1 << "0" << QList<double>{};
    }
    void pillSteps() {
        QFETCH(QString, volume);
        QFETCH(QString, limit);
        QFETCH(bool, raw);
        QFETCH(int, direction);
        Pill p(volume, limit, raw);
        QTEST(p.pill.label(), "label");
        // Counted after setup, so only refreshes caused by the two steps are compared.
        const int refreshesBefore = p.source.refreshes;
        p.pill.step(direction);
        p.pill.step(direction);
        QTEST(p.source.sent, "sent");
        // While unknown, every attempt asks the player again.
        QCOMPARE(p.source.refreshes > refreshesBefore, !p.pill.volumeKnown());
    }

    void aRefusalToastsOncePerInteraction() {
        Pill p("40", "0", true);
        QSignalSpy toasts(&p.pill, &HomeVolumePillController::toastRequested);
        p.source.verdict = {{"canAdjust", false}, {"message", "Volume locked"}};
        p.pill.beginInteraction();
        QVERIFY(!p.pill.canAdjust());
        // The second question falls in the same interaction, so it is refused again but adds no
        // toast.
        QVERIFY(!p.pill.canAdjust());
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.at(0).at(0).toString(), QString("Volume locked"));
        p.pill.step(-1);  // a step is an interaction of its own
        QCOMPARE(toasts.size(), 2);
        QVERIFY(p.source.sent.isEmpty());
        // Not read yet is no refusal.
        p.source.verdict = {{"canAdjust", false}, {"message", "无法获取音量"}};
        // Only the message differs from the locked verdict, so that text decides: the step goes
        // through and 40 becomes 39.
        p.pill.step(-1);
        QCOMPARE(p.source.sent, QList<double>{39});
    }

    void aHeldMinusRepeatsEvery180ms() {
        Pill p("40", "0", true);
        p.pill.startRepeat(-1);
        // The first step comes with the press itself; the 180 ms wait applies to those after it.
        QCOMPARE(p.source.sent, QList<double>{39});
        p.clock.advance(179);
        QCOMPARE(p.source.sent.size(), 1);
        p.clock.advance(1);
        p.clock.advance(180);
        QCOMPARE(p.source.sent, (QList<double>{39, 38, 37}));
        p.pill.stopRepeat();
        // More than five periods pass after the stop without another send.
        p.clock.advance(1000);
        QCOMPARE(p.source.sent.size(), 3);
    }

    void aMuteFailureToastsOnlyWhileThePillShowsThatPlayer_data() {
        QTest::addColumn<bool>("confirms");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<int>("toasts");
        QTest::newRow("confirmed") << true << "" << 0;
        QTest::newRow("not confirmed") << false << "" << 1;
        QTest::newRow("not confirmed, pill closed meanwhile") << false << "close" << 0;
        QTest::newRow("not confirmed, another player meanwhile") << false << "switch" << 0;
    }
    void aMuteFailureToastsOnlyWhileThePillShowsThatPlayer() {
        QFETCH(bool, confirms);
        QFETCH(QString, meanwhile);
        Pill p("40", "0", true);
        p.pill.setMuteActive(true);
        QSignalSpy toasts(&p.pill, &HomeVolumePillController::toastRequested);
        p.source.confirms = confirms;
        p.source.whileMuting = [&] {
            // Closing the pill during the request makes the result nobody's concern, so the
            // failure stays silent.
            if (meanwhile == "close") p.pill.setMuteActive(false);
            // A different device key by the time the answer comes means that the failure belongs
            // to a player no longer shown.
            if (meanwhile == "switch") p.source.key = "sn:B";
        };
        p.pill.toggleMute();
        QCOMPARE(p.source.muteAsks, QList<bool>{true});
        // The pill shows the player's own state: an unconfirmed request leaves it unmuted.
        QCOMPARE(p.pill.musicMuted(), confirms);
        QTEST(int(toasts.size()), "toasts");
        if (!toasts.isEmpty()) QCOMPARE(toasts.at(0), (QVariantList{"operationFailed", true}));
    }

    void muteIsUsableOnlyWhileActive() {
        Pill p("40", "0", true);
        QVERIFY(!p.pill.muteEnabled());
        QVERIFY(p.pill.muteDimmed());
        // Asking while inactive is dropped before it reaches the player.
        p.pill.toggleMute();
        QVERIFY(p.source.muteAsks.isEmpty());
        p.pill.setMuteActive(true);
        QVERIFY(p.pill.muteEnabled() && !p.pill.muteDimmed());
        // A change under way: not usable, but not drawn dim either.
        p.source.canToggle = false;
        // canToggle is false as well, so it is the pending change that keeps the button from being
        // dimmed.
        p.source.pending = true;
        QVERIFY(!p.pill.muteEnabled() && !p.pill.muteDimmed());
    }

    void theMuteStateIsReadEvery2sWhileActive() {
        Pill p("40", "0", true);
        p.clock.advance(5000);
        QCOMPARE(p.source.statusReads, 0);
        p.pill.setMuteActive(true);
        QCOMPARE(p.source.statusReads, 1);  // at once, not 2 s later
        p.clock.advance(1999);
        QCOMPARE(p.source.statusReads, 1);
        p.clock.advance(1);
        QCOMPARE(p.source.statusReads, 2);
        p.source.pending = true;  // a change under way reads for itself
        // A read falls due in this time and is skipped, not put off.
        p.clock.advance(2000);
        QCOMPARE(p.source.statusReads, 2);
        // Pending is cleared first, so the silence that follows is due to the pill being inactive.
        p.source.pending = false;
        p.pill.setMuteActive(false);
        p.clock.advance(10000);
        QCOMPARE(p.source.statusReads, 2);
    }
};

// No window or event waiting is involved: the fake clock drives the timers.
QTEST_GUILESS_MAIN(TestHomeVolumeControls)
#include "tst_home_volume_controls.moc"
