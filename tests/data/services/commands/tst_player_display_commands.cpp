/*
 * Checks how a display switch is ordered against the Back key, the clock and an earlier switch
 * that is still unanswered. Each test sends one display command first, because what the second one
 * does depends on it. The display commands are built on the remote-key commands as well as the
 * transport, so a switch can press a key of its own before its request. The second command runs as
 * a detached coroutine, which lets the test look at the player's requests between clock steps.
 */
#include "command_session_fixture.h"
#include "data/services/commands/player_display_commands.h"
#include "data/services/commands/remote_key_commands.h"
#include <QTest>

namespace {
// A body that is not JSON or has no target gives an empty string, so a malformed request fails the
// comparison.
QString displayTarget(const RecordedRequest& r) { return QJsonDocument::fromJson(r.body).object().value("target").toString(); }
}  // namespace

class TestPlayerDisplayCommands : public QObject {
    Q_OBJECT
private slots:
    // Leaving art lyrics: without the transient feature the page is a
    // screensaver that Back wakes, and the switch follows 150 ms later.
    void leavingArtLyricsWakesTheScreenFirst_data() {
        QTest::addColumn<QStringList>("features");
        QTest::addColumn<int>("backKeys");
        QTest::newRow("without the transient feature") << QStringList{} << 1;
        QTest::newRow("with it") << QStringList{"httpPlayerDisplayTransientArtLyricsV1"} << 0;
    }
    void leavingArtLyricsWakesTheScreenFirst() {
        QFETCH(QStringList, features);
        QFETCH(int, backKeys);
        CommandSessionFixture f;
        QVERIFY(f.connect(features));
        f.player.setRoute("POST", "/player/display", FakeReply::json(R"({"code":200})"));
        f.player.setRoute("POST", "/remote/key", FakeReply::json(R"({"code":200})"));
        RemoteKeyCommands keys(*f.transport);
        PlayerDisplayCommands display(*f.transport, keys);
        // Art lyrics must be up first, through the same display object, or the next switch would
        // not count as leaving them.
        QVERIFY(f.await(display.showDevicePlayerDisplay(DevicePlayerDisplayMode::artLyrics)));
        bool done = false, shown = false;
        [](PlayerDisplayCommands* d, bool* ok, bool* fin) -> QCoro::Task<> {
            *ok = (co_await d->showDevicePlayerDisplay(DevicePlayerDisplayMode::spectrum)).ok();
            *fin = true;
        }(&display, &shown, &done);
        // With the feature declared the clock is never moved, so a stray pause would leave the
        // switch unfinished and fail the check for done.
        if (backKeys) {
            QTRY_COMPARE(f.player.requestCount("/remote/key"), 1);
            QCOMPARE(f.player.requests("/remote/key")[0].body, QByteArray(R"({"type":"system_key","key":"back"})"));
            QVERIFY(f.settle());
            QCOMPARE(f.player.requestCount("/player/display"), 1);  // still waiting for the screen to wake
            // The pause runs from the key's answer, read after the player has it: time moves on once it is set.
            QTRY_COMPARE(f.clock.nextDueMs(), f.clock.nowMs() + PlayerDisplayCommands::kBackKeySettleMs);
            f.clock.advance(PlayerDisplayCommands::kBackKeySettleMs);
        }
        QTRY_VERIFY(done);
        QVERIFY(shown);
        QCOMPARE(f.player.requestCount("/remote/key"), backKeys);
        const auto displays = f.player.requests("/player/display");
        // Index 0 is the art lyrics request, index 1 the switch under test.
        QCOMPARE(displays.size(), 2);
        QCOMPARE(displayTarget(displays[1]), QString("spectrum"));
        QCOMPARE(display.lastPlayerDisplayMode(), std::optional(DevicePlayerDisplayMode::spectrum));
    }

    void aVuStyleBehindAHungRequestFailsBusyAndIsNeverSent() {
        CommandSessionFixture f;
        QVERIFY(f.connect());
        // The unanswered request keeps the display busy, so the VU command has to wait behind it.
        f.player.setRoute("POST", "/player/display", FakeReply::hang());
        RemoteKeyCommands keys(*f.transport);
        PlayerDisplayCommands display(*f.transport, keys);
        [](PlayerDisplayCommands* d) -> QCoro::Task<> {
            co_await d->showDevicePlayerDisplay(DevicePlayerDisplayMode::lyrics);
        }(&display);
        QTRY_COMPARE(f.player.requestCount("/player/display"), 1);
        // Taken while the device is connected, and checked before it is dereferenced for the
        // command below.
        const auto binding = display.captureVuDisplayDeviceBinding();
        QVERIFY(binding.has_value());
        // Passed by value, yet this copy reports the cancellation later on, so copies of a token
        // share one state.
        CancelToken token;
        std::optional<PlayerDisplayCommandResult> vu;
        [](PlayerDisplayCommands* d, VuDisplayDeviceBinding b, CancelToken t,
           std::optional<PlayerDisplayCommandResult>* out) -> QCoro::Task<> {
            *out = co_await d->showDeviceVuDisplayCommand("needle", b, t);
        }(&display, *binding, token, &vu);
        // One millisecond before the deadline there must be no result; the single step after it
        // lands exactly on the deadline and must bring the failure.
        f.clock.advance(PlayerDisplayCommands::kVuDeadlineMs - 1);
        QVERIFY(f.settle());
        QVERIFY(!vu.has_value());
        f.clock.advance(1);
        QTRY_VERIFY(vu.has_value());
        QCOMPARE(vu->status, PlayerDisplayCommandStatus::failed);
        QCOMPARE(vu->errorCode, std::optional<QString>("DEVICE_BUSY"));
        QVERIFY(token.isCancelled());
        // The hung request gives up on its own time-outs; the VU turn then sends nothing.
        for (int i = 0; i < 20; ++i) {
            // Small steps with a settle after each let a timer that is set by one step's work fall
            // due in a later step, which a single jump would miss.
            f.clock.advance(1'000);
            QVERIFY(f.settle());
        }
        QVERIFY(f.settle());
        QCOMPARE(f.player.requestCount("/player/display"), 1);
    }
};

QTEST_GUILESS_MAIN(TestPlayerDisplayCommands)
#include "tst_player_display_commands.moc"
