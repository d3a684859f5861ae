/*
 * Checks the controller behind the sound overview without opening a window. The text tests turn
 * JSON into a state and pass it to the static viewOf, so they need no player. The timing tests
 * connect a provider and a controller to a fake player, move the fixture's clock by hand and count
 * the status requests. The last test checks the numbers behind the background rings.
 */
#include "api_test_fixture.h"
#include "data/services/device_api/sound_processing_api.h"
#include "fake_sound_processing_device.h"
#include "presentation/screens/sound/sound_optimization_controller.h"
#include "presentation/screens/sound/sound_overview_background.h"
#include "providers/sound_processing_provider.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

// What the sound overview says for a state, and when it asks the player again.
class TestSoundOptimizationController : public QObject {
    Q_OBJECT

    static SoundProcessingState state(const QByteArray& json) {
        // Keys that a row leaves out take the parser's defaults, so each row names just what it is
        // about. Text that is not valid JSON would give an empty object and so a default state,
        // not an error.
        return SoundProcessingState::fromJson(QJsonDocument::fromJson(json).object());
    }

private slots:
    void titleAndStatus_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("status");
        QTest::newRow("both active, no PEQ")
            << QByteArray(R"({"roomCorrectionActive":true,"toneEqActive":true})") << "Sound processing active"
            << "Applying: Room Acoustics · Tone EQ";
        // Once the PEQ is supported, eqActiveMode decides the name of the EQ in the status, and
        // "Tone EQ" no longer appears.
        QTest::newRow("PEQ in parametric mode")
            << QByteArray(R"({"roomCorrectionActive":true,"toneEqActive":true,"peqSupported":true,"eqActiveMode":"parametric"})")
            << "Sound processing active" << "Applying: Room Acoustics · Parametric EQ";
        QTest::newRow("PEQ in graphic mode") << QByteArray(R"({"toneEqActive":true,"peqSupported":true,"eqActiveMode":"graphic"})")
                                             << "Sound processing active" << "Applying: Graphic EQ";
        // Both a measurement and a bypass are present here, which fixes their order: the
        // measurement's text wins.
        QTest::newRow("measurement beats bypass")
            << QByteArray(R"({"roomMeasurementActive":true,"bypassReason":3,"toneEqActive":true})") << "Sound processing active"
            << "Measurement mode · EQ and FIR bypassed";
        // Title and status are chosen separately. The active flag gives the title, while the
        // bypass reason takes the place of the "Applying" list.
        QTest::newRow("DSD bypass while active") << QByteArray(R"({"bypassReason":3,"toneEqActive":true})")
                                                 << "Sound processing active"
                                                 << "DSD/DoP playback · EQ and FIR temporarily bypassed";
        // The bypass reason is told even when nothing is active.
        QTest::newRow("high rate bypass") << QByteArray(R"({"bypassReason":4})") << "Transparent playback"
                                          << MessageCatalogue().message("soundHighSampleRateBypass");
        // Reason 7 has no text of its own and falls through to the general one.
        QTest::newRow("neither") << QByteArray(R"({"bypassReason":7})") << "Transparent playback"
                                 << "Keep the original sound without applying processing";
    }
    void titleAndStatus() {
        QFETCH(QByteArray, json);
        QFETCH(QString, title);
        QFETCH(QString, status);
        const auto view = SoundOptimizationController::viewOf(state(json), std::nullopt, MessageCatalogue());
        QCOMPARE(view.title, title);
        QCOMPARE(view.status, status);
    }

    void cards_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("roomName");
        QTest::addColumn<QString>("room");
        QTest::addColumn<QString>("toneTitle");
        QTest::addColumn<QString>("tone");
        QTest::addColumn<bool>("toneActive");
        QTest::addColumn<QString>("parametric");
        QTest::addColumn<bool>("parametricActive");
        // The profile name is two spaces: a profile exists, but its name is blank, so the general
        // subtitle is used. The single band at level 1 matches no preset and reads as "Custom".
        QTest::newRow("room on, blank profile name; tone on, custom")
            << QByteArray(R"({"roomCorrectionEnabled":true,"toneEqEnabled":true,"toneEqBands":[1]})") << "  "
            << "Enabled · Low-frequency room optimisation" << "Tone EQ" << "Enabled · Custom" << true << "" << false;
        // Without toneEqBands the state counts as flat, which is the preset "None".
        QTest::newRow("room on with profile; tone on, flat")
            << QByteArray(R"({"roomCorrectionEnabled":true,"toneEqEnabled":true})") << "Study" << "Enabled · Study"
            << "Tone EQ" << "Enabled · None" << true << "" << false;
        // The bands are those of "classical", yet no preset is named because the tone EQ is off.
        QTest::newRow("both off")
            << QByteArray(R"({"toneEqBands":[0,0,0,0,0,0,-3,-3,-3,-4]})") << ""
            << "Reduce bass boom, room modes and left-right imbalance" << "Tone EQ"
            << "Shape the sound to match your listening preference" << false << "" << false;
        // A preset name of one space counts as blank and gives way to the library text. In graphic
        // mode the enabled EQ marks the tone card as active.
        QTest::newRow("PEQ graphic, no preset name")
            << QByteArray(R"({"toneEqEnabled":true,"peqSupported":true,"eqActiveMode":"graphic","eqPresetName":" "})") << ""
            << "Reduce bass boom, room modes and left-right imbalance" << "Graphic EQ" << "Shared device EQ library"
            << true << "Shared device EQ library" << false;
        // The same enabled flag marks the parametric card instead, so at most one of the two is
        // active. The name "Warm " is shown with its trailing space: blankness is tested, but the
        // name is not trimmed.
        QTest::newRow("PEQ parametric, named")
            << QByteArray(R"({"toneEqEnabled":true,"peqSupported":true,"eqActiveMode":"parametric","eqPresetName":"Warm "})")
            << "" << "Reduce bass boom, room modes and left-right imbalance" << "Graphic EQ" << "Shared device EQ library"
            << false << "Warm " << true;
    }
    void cards() {
        QFETCH(QByteArray, json);
        QFETCH(QString, roomName);
        // An empty name in a row means that there is no profile at all, whereas blanks build a
        // profile with a blank name.
        const auto room = roomName.isEmpty() ? std::nullopt
                                             : std::optional(RoomCorrectionProfileSummary{"p", roomName, std::nullopt});
        const auto view = SoundOptimizationController::viewOf(state(json), room, MessageCatalogue());
        QTEST(view.roomSubtitle, "room");
        QTEST(view.toneTitle, "toneTitle");
        QTEST(view.toneSubtitle, "tone");
        QTEST(view.toneActive, "toneActive");
        // The parametric fields matter just for a player with the PEQ, so the other rows' values
        // in these two columns are not compared.
        if (view.peqSupported) {
            QTEST(view.parametricSubtitle, "parametric");
            QTEST(view.parametricActive, "parametricActive");
        }
    }

    // One read at start, then every 2 s only while on top and in front;
    // coming back to the front reads at once.
    void refreshesOnlyWhileVisible() {
        ApiTestFixture api;
        FakeSoundProcessingDevice device;
        QVERIFY(api.start());
        device.install(api.player);
        // The controller keeps a pointer to the provider. Declared in this order, the controller
        // is destroyed first.
        SoundProcessingProvider provider(*api.clients->soundProcessing, api.clock);
        SoundOptimizationController controller(api.clock);
        controller.setSound(&provider);
        const QString status = FakeSoundProcessingDevice::path("/status");
        // Lets the running read finish before the clock moves on. A tick during a read is skipped,
        // so without this the next count might never be reached.
        auto settle = [&] { QTRY_VERIFY(!controller.refreshing()); };

        controller.start();
        QTRY_COMPARE(api.player.requestCount(status), 1);
        settle();
        api.clock.advance(SoundOptimizationController::kRefreshIntervalMs);
        QTRY_COMPARE(api.player.requestCount(status), 2);
        settle();

        // A read starts by notifying at once, so a silent provider means none started.
        QSignalSpy started(&provider, &SoundProcessingProvider::changed);
        // The two conditions are tried one at a time: first in front but not on top, then on top
        // but not in front. Three intervals each leave room for a tick that should not be there.
        controller.setOnTop(false);
        api.clock.advance(3 * SoundOptimizationController::kRefreshIntervalMs);
        // Leaves the foreground before going back on top. The other way round both conditions
        // would hold for a moment and a read would start.
        controller.setInForeground(false);
        controller.setOnTop(true);
        api.clock.advance(3 * SoundOptimizationController::kRefreshIntervalMs);
        QCOMPARE(started.size(), 0);

        // The third request comes without moving the clock, so it is the return to the front that
        // caused it and not a tick.
        controller.setInForeground(true);
        QTRY_COMPARE(api.player.requestCount(status), 3);
        settle();
        // The provider's changes show at once.
        device.status["toneEqActive"] = true;
        // Changing the device's map alone tells the controller nothing. One more tick makes it
        // read the new value.
        api.clock.advance(SoundOptimizationController::kRefreshIntervalMs);
        QTRY_VERIFY(controller.processingActive());
        settle();

        // Back on top (a wizard or an editor closed over it): read at once, not at the next tick.
        controller.setOnTop(false);
        device.status["toneEqActive"] = false;
        const int before = api.player.requestCount(status);
        controller.setOnTop(true);
        // The clock stands still here too, so the extra request can only come from going back on
        // top.
        QTRY_COMPARE(api.player.requestCount(status), before + 1);
        QTRY_VERIFY(!controller.processingActive());
    }

    // A tick that comes while a read runs is skipped.
    void oneGuardedReadAtOnce() {
        ApiTestFixture api;
        QVERIFY(api.start());
        // The route never answers, which keeps the first read running for the whole test.
        api.player.setRoute("GET", FakeSoundProcessingDevice::path("/status"), FakeReply::hang());
        SoundProcessingProvider provider(*api.clients->soundProcessing, api.clock);
        SoundOptimizationController controller(api.clock);
        controller.setSound(&provider);
        controller.start();
        QTRY_COMPARE(api.player.requestCount(FakeSoundProcessingDevice::path("/status")), 1);
        // Attached after the first read has begun, so that its own start notice is not counted.
        QSignalSpy started(&provider, &SoundProcessingProvider::changed);
        api.clock.advance(SoundOptimizationController::kRefreshIntervalMs);
        QCOMPARE(started.size(), 0);
        // Still refreshing, so the silence above is due to the running read and not to a
        // controller that has stopped.
        QVERIFY(controller.refreshing());
    }

    void ringsGrowAndFadeOnlyWhileActive() {
        // At rest the radii follow a fixed row of 82 plus 58 per ring, so the fourth is 256. The
        // phase of 0.7 plays no part in it.
        const auto still = SoundOverviewBackground::rings(false, 0.7, 400, 800);
        QCOMPARE(still.size(), 4);
        QCOMPARE(still.at(3).radius, 82.0 + 58 * 3);
        // While active there are five rings. Ring 0 at phase 0.1 has a radius of 0.1 * 800 * 0.55
        // + 34 = 78.
        const auto moving = SoundOverviewBackground::rings(true, 0.1, 400, 800);
        QCOMPARE(moving.size(), 5);
        QCOMPARE(moving.at(0).radius, 0.1 * 800 * 0.55 + 34);
        // The expected 0.5 fits rings spaced a fifth of a cycle apart: 0.1 + 2 / 5. The sine is 1
        // there, so the opacity is at its peak of 0.18. A small tolerance absorbs rounding in the
        // sum.
        QVERIFY(qAbs(moving.at(2).opacity - std::sin(0.5 * M_PI) * 0.18) < 1e-9);
    }
};

QTEST_GUILESS_MAIN(TestSoundOptimizationController)
#include "tst_sound_optimization_controller.moc"
