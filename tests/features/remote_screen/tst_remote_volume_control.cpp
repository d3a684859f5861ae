/*
 * Runs RemoteVolumeControl on the app's real settings and audio providers, with a fake player at
 * the far end. Pointer calls set a target, the hand-driven clock moves the climb frame by frame,
 * and the resulting levels travel through the providers to the player as commands. Tests therefore
 * use two kinds of waiting: clock advances for the climb and the fade, and real event-loop waits
 * for opening and for commands to arrive. A stage must be started, then opened, before the pointer
 * is used.
 */
#include "api_test_fixture.h"
#include "fake_settings_device.h"
#include "features/remote_screen/presentation/remote_volume_control.h"
#include "providers/device_audio_provider.h"
#include "providers/device_settings_provider.h"
#include "web_socket_service_harness.h"
#include <QSignalSpy>
#include <QTest>

// The remote screen's volume slider over the app's device volume path and a
// fake player: the climb while a press is held, an immediate fall, the
// player's limit and its refusal.
namespace {
// Member order matters: the control takes a reference to api.clock, and the providers take
// references to services declared above them, so those must be built earlier and destroyed later.
struct VolumeStage {
    ApiTestFixture api;
    FakeSettingsDevice device;
    WebSocketServiceHarness ws;
    std::unique_ptr<DeviceSettingsProvider> settings;
    std::unique_ptr<DeviceAudioProvider> audio;
    RemoteVolumeControl control{api.clock};

    // Closes the control while the audio provider it points to is still alive.
    ~VolumeStage() { control.close(); }
    // current counts steps from the bottom of a 64 dB range, so "24" is −40 dB; limit is already
    // in decibels. The providers are created after api.start() because they dereference what it
    // sets up, and the control gets its audio last, once the player's status is filled in.
    bool start(const QString& current = QStringLiteral("24"), const QString& limit = QStringLiteral("0")) {
        if (!api.start()) return false;
        device.install(api.player);
        settings = std::make_unique<DeviceSettingsProvider>(DeviceSettingsProvider::Services{
            *api.clients->deviceSettings, *api.api, ws.service, api.clock});
        settings->setHttpMainConnectionChecker([] { return true; });
        audio = std::make_unique<DeviceAudioProvider>(DeviceAudioProvider::Services{*settings, ws.service, api.clock});
        settings->bindAudioDevice(QStringLiteral("sn:SN-V"));
        device.audioStatus = FakeSettingsDevice::routeStatus("optical", "USB_DAC");
        device.audioStatus.insert("currentVolume", current);
        device.audioStatus.insert("maxVolumeLimit", limit);
        device.audioStatus.insert("canAdjustVolume", true);
        control.setAudio(audio.get());
        return true;
    }
    // Opening is not immediate, so this turns the event loop until the panel is open and returns
    // false after 10 s.
    bool open() {
        control.toggle();
        return QTest::qWaitFor([&] { return control.isOpen(); }, 10000);
    }
    // The slider's y for a level on the full −64 … 0 range.
    static double yFor(double db) { return RemoteVolumeControl::kTrackHeight * (0 - db) / 64; }
    // Advances one frame at a time, as one big jump would not exercise the steps of the climb. A
    // time that is no multiple of the frame is rounded up to a whole one.
    void frames(qint64 ms) {
        for (qint64 t = 0; t < ms; t += RemoteVolumeControl::kFrameMs) api.clock.advance(RemoteVolumeControl::kFrameMs);
    }
    // Keeps the player's order of arrival, so last() is the level it ends on.
    QList<QByteArray> volumeCommands() const {
        QList<QByteArray> out;
        for (const QByteArray& body : FakeSettingsDevice::commandBodies(api.player))
            if (body.contains("changeVolume")) out << body;
        return out;
    }
};
}  // namespace

class TestRemoteVolumeControl : public QObject {
    Q_OBJECT
private slots:
    void aHeldPressClimbsAtFourteenDecibelsASecond() {
        VolumeStage s;
        QVERIFY(s.start());
        QVERIFY(s.open());
        QCOMPARE(s.control.currentVolume(), -40.0);
        s.control.pointerDown(VolumeStage::yFor(-20));
        QVERIFY(s.control.bandVisible());
        // From −40 to −20 at 14 dB a second takes about 1,429 ms. After 1,424 ms the climb has
        // covered 19.936 dB and stands near −20.06; the next frame would overshoot and must stop
        // exactly at −20.
        s.frames(1424);
        QVERIFY2(s.control.currentVolume() < -20, qPrintable(QString::number(s.control.currentVolume())));
        QVERIFY(s.control.currentVolume() > -20.1);
        s.frames(16);
        QCOMPARE(s.control.currentVolume(), -20.0);
        QVERIFY(!s.control.bandVisible());
        s.control.pointerUp(VolumeStage::yFor(-20));
        // Every frame's value went to the one volume path; the player ends at −20.
        QTRY_VERIFY_WITH_TIMEOUT(!s.volumeCommands().isEmpty() && s.volumeCommands().last().contains(R"("volume_value":"-20")"), 10000);
    }

    void lettingGoStopsTheClimbWhereItIs() {
        VolumeStage s;
        QVERIFY(s.start());
        QVERIFY(s.open());
        s.control.pointerDown(VolumeStage::yFor(-20));
        s.frames(500);
        s.control.pointerUp(VolumeStage::yFor(-20));
        const double reached = s.control.currentVolume();
        // Half a second at 14 dB a second is 7 dB, from −40 to −33. The margin of 0.3 dB, about 21
        // ms of climb, covers the rounding up to whole frames. Releasing over −20 must not jump
        // there.
        QVERIFY2(qAbs(reached + 33) < 0.3, qPrintable(QString::number(reached)));
        // The band fades out, and nothing climbs any more.
        QVERIFY(s.control.bandFading());
        s.api.clock.advance(RemoteVolumeControl::kBandFadeMs);
        QVERIFY(!s.control.bandFading());
        s.frames(500);
        QCOMPARE(s.control.currentVolume(), reached);
    }

    void aPressBelowTakesEffectAtOnce() {
        VolumeStage s;
        QVERIFY(s.start());
        QVERIFY(s.open());
        // Only the way up is slowed: a lower level applies without any frame having passed.
        s.control.pointerDown(VolumeStage::yFor(-50));
        QCOMPARE(s.control.currentVolume(), -50.0);
        s.control.pointerUp(VolumeStage::yFor(-50));
        QTRY_VERIFY_WITH_TIMEOUT(!s.volumeCommands().isEmpty() && s.volumeCommands().last().contains(R"("volume_value":"-50")"), 10000);
    }

    void aDragFollowsTheFingerWhenGradualSlidingIsOff_data() {
        QTest::addColumn<bool>("gradual");
        QTest::addColumn<double>("afterMove");
        QTest::newRow("gradual off: at once") << false << -20.0;
        QTest::newRow("gradual on: climbing") << true << -40.0;
    }
    void aDragFollowsTheFingerWhenGradualSlidingIsOff() {
        QFETCH(bool, gradual);
        QFETCH(double, afterMove);
        VolumeStage s;
        QVERIFY(s.start());
        s.control.setGradualSliding(gradual);
        QVERIFY(s.open());
        // Pressing exactly on the current level changes nothing, so the later values come from the
        // move alone.
        s.control.pointerDown(VolumeStage::yFor(-40));
        // Under 8 pixels it is still a press.
        s.control.pointerMove(VolumeStage::yFor(-40) - 7);
        QVERIFY(!s.control.dragging());
        s.control.pointerMove(VolumeStage::yFor(-20));
        QVERIFY(s.control.dragging());
        // No clock has advanced since the move, so with gradual sliding the level is still where
        // the climb begins.
        QCOMPARE(s.control.currentVolume(), afterMove);
        // Released over a lower level: that level applies.
        s.control.pointerUp(VolumeStage::yFor(-45));
        QCOMPARE(s.control.currentVolume(), -45.0);
    }

    void theLimitIsTheTop() {
        VolumeStage s;
        // "60" alone would be −4 dB, above the limit, so the level is held at −10. The track is
        // rescaled as well: its top now means −10, and that level fills it completely.
        QVERIFY(s.start(QStringLiteral("60"), QStringLiteral("-10")));
        QVERIFY(s.open());
        QCOMPARE(s.control.maxVolume(), -10.0);
        QCOMPARE(s.control.currentVolume(), -10.0);
        QCOMPARE(s.control.volumeAt(0), -10.0);
        QCOMPARE(s.control.fillHeight(-10), RemoteVolumeControl::kTrackHeight);
        s.control.step(1);
        QCOMPARE(s.control.currentVolume(), -10.0);
        s.control.step(-1);
        QCOMPARE(s.control.currentVolume(), -11.0);
    }

    void aPlayerThatRefusesLocalVolumeKeepsItClosed() {
        VolumeStage s;
        QVERIFY(s.start());
        // Set before the toggle, so that the player's refusal is in place when opening is
        // attempted.
        s.device.audioStatus.insert("volumeLockReason", 2);
        QSignalSpy toasts(&s.control, &RemoteVolumeControl::toastRequested);
        s.control.toggle();
        QVERIFY(toasts.wait(10000));
        QVERIFY(toasts.first().at(0).toString().isEmpty());
        QVERIFY(toasts.first().at(1).toString().contains(QStringLiteral("DSD")));
        QVERIFY(!s.control.isOpen());
    }
};

QTEST_MAIN(TestRemoteVolumeControl)
#include "tst_remote_volume_control.moc"
