/*
 * Runs FullscreenPlayerController with a real MusicProvider, a fake clock, a fake link and a
 * command recorder, and checks what is sent to the player and what the user is told. A call on the
 * controller either adds words to the recorder's list or sends nothing, and messages come back
 * through the feedback signal, which Fixture reads out. Each test that needs the controller builds
 * its own Fixture, so no state passes from row to row. The recorder's accept flag has to be set
 * before the call it should affect. The layout tests at the end use no controller and check
 * computed sizes only.
 */
#include "fake_clock.h"
#include "fake_player_controls.h"
#include "presentation/screens/music/fullscreen/fullscreen_player_controller.h"
#include "presentation/screens/music/fullscreen/fullscreen_player_layout.h"
#include "providers/music_provider.h"
#include <QSignalSpy>
#include <QTest>

namespace {
using Key = PlayerRemoteCommands::Key;

// Remote commands that record what was sent and answer as the test says.
class RecordingRemoteCommands : public PlayerRemoteCommands {
public:
    // Holds the commands in call order, refused ones included, so comparing the whole list also
    // proves that no further command went out. The two status reads, standbyTimerStatus and
    // currentPlayingMusic, add nothing to it.
    QStringList sent;
    bool accept = true;
    // Left empty, it plays a player whose timer status cannot be read.
    std::optional<StandbyTimerStatus> timerStatus;
    // Has three states: -1 before any call, empty after a call that switches the timer off,
    // otherwise the delay in milliseconds.
    std::optional<qint64> timerSetMs = -1;  // -1: never set
    std::optional<CurrentPlaylistItem> playing;

    // None of these coroutines waits for anything, and QCoro starts a task at once, so the result
    // is ready when the call returns. That lets the command tests compare right after calling the
    // controller.
    QCoro::Task<Outcome<>> sendKey(Key key) override {
        // Indexed by the numeric value of Key, so the words must stand in the order of the
        // enumerators, one for each.
        static const char* const names[] = {"up", "down", "left", "right", "ok", "home", "back"};
        co_return answer(names[int(key)]);
    }
    QCoro::Task<Outcome<>> screenOff() override { co_return answer("screenOff"); }
    QCoro::Task<Outcome<>> standby() override { co_return answer("standby"); }
    QCoro::Task<Outcome<>> restart() override { co_return answer("restart"); }
    QCoro::Task<std::optional<StandbyTimerStatus>> standbyTimerStatus() override { co_return timerStatus; }
    QCoro::Task<Outcome<>> setStandbyTimer(std::optional<std::chrono::milliseconds> delay) override {
        // Stored before answer() decides, so a refused attempt leaves its delay here too.
        timerSetMs = delay ? std::optional<qint64>(delay->count()) : std::nullopt;
        co_return answer("timer");
    }
    QCoro::Task<> disconnectDevice() override {
        // Bypasses answer() because disconnecting has no outcome to report; accept has no effect
        // on it.
        sent << "disconnect";
        co_return;
    }
    QCoro::Task<std::optional<CurrentPlaylistItem>> currentPlayingMusic() override { co_return playing; }

private:
    // Records first and decides afterwards, which is why a refused command still appears in sent.
    Outcome<> answer(const QString& what) {
        sent << what;
        return accept ? Outcome<>() : Outcome<>(Failure{OutcomeKind::Refused, "no"});
    }
};

// The order of the members matters, since they are built from top to bottom and destroyed in
// reverse. The clock must exist before music, which is constructed with it. The controller stands
// below the objects whose pointers it is given, so it is destroyed before them. The spy comes last
// because it needs a live controller to connect to.
struct Fixture {
    FakeClock clock;
    MusicProvider music{clock};
    RecordingRemoteCommands commands;
    FakeCurrentPlayerLink link;
    FullscreenPlayerController controller;
    QSignalSpy feedback{&controller, &FullscreenPlayerController::feedback};

    Fixture() {
        controller.setMusic(&music);
        controller.setCommands(&commands);
        controller.setLink(&link);
        // The fallback texts are set from outside as properties, so the titles and artists
        // expected in songLines_data must match these strings exactly.
        controller.setProperty("noMusicText", "No music playing");
        controller.setProperty("unknownSongText", "Unknown Song");
        controller.setProperty("unknownArtistText", "Unknown Artist");
    }
    // Argument 1 of the newest feedback signal is the message key and argument 2 the list of its
    // values. Without a signal both helpers return empty values, which is how a row expects
    // silence.
    QString lastKey() const { return feedback.isEmpty() ? QString() : feedback.last().at(1).toString(); }
    QVariantList lastArguments() const { return feedback.isEmpty() ? QVariantList() : feedback.last().at(2).toList(); }
};
}  // namespace

class TestFullscreenPlayerController : public QObject {
    Q_OBJECT

private slots:
    void songLines_data() {
        QTest::addColumn<QString>("localTitle");
        QTest::addColumn<QString>("localArtist");
        QTest::addColumn<bool>("app");
        QTest::addColumn<QString>("appTitle");
        QTest::addColumn<QString>("appArtist");
        QTest::addColumn<QString>("appAlbumArtist");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<bool>("hasTrack");
        QTest::newRow("nothing plays") << "" << "" << false << "" << "" << "" << "No music playing" << "---" << false;
        QTest::newRow("a local track") << "So What" << "Miles Davis" << false << "" << "" << "" << "So What"
                                       << "Miles Davis" << true;
        // A missing artist is named differently by source: a local track falls back to the unknown
        // artist text, an app track to "---" as in the next row.
        QTest::newRow("a local track without artist") << "So What" << "" << false << "" << "" << "" << "So What"
                                                      << "Unknown Artist" << true;
        QTest::newRow("an app track without a title") << "" << "" << true << "" << "" << "" << "Unknown Song" << "---"
                                                      << true;
        QTest::newRow("an app track's album artist") << "" << "" << true << "Hello" << "" << "Adele" << "Hello"
                                                     << "Adele" << true;
    }
    void songLines() {
        QFETCH(QString, localTitle);
        QFETCH(QString, localArtist);
        QFETCH(bool, app);
        QFETCH(QString, appTitle);
        QFETCH(QString, appArtist);
        QFETCH(QString, appAlbumArtist);
        Fixture f;
        if (!localTitle.isEmpty()) {
            MusicModel track;
            track.title = localTitle;
            // An empty column leaves the field untouched instead of assigning an empty string, so
            // these rows test a value that was never set. The app branch below does the same.
            if (!localArtist.isEmpty()) track.artist = localArtist;
            track.path = "/music/a.flac";
            f.music.setCurrentPlayingMusic(track);
        }
        if (app) {
            ThirdPartyMusicInfo info;
            if (!appTitle.isEmpty()) info.title = appTitle;
            if (!appArtist.isEmpty()) info.artist = appArtist;
            if (!appAlbumArtist.isEmpty()) info.albumArtist = appAlbumArtist;
            // The info is stored even when all its fields are unset. That is what makes hasTrack
            // true in the row without a title, where the title falls back to the unknown song
            // text.
            f.music.apply([&](PlaybackRules& r) { r.state().app.thirdPartyMusicInfo = info; });
        }
        QTEST(f.controller.title(), "title");
        QTEST(f.controller.artist(), "artist");
        QTEST(f.controller.hasTrack(), "hasTrack");
    }

    void keysAndTheirRefusals_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QVariantList>("arguments");
        // An accepted key gives no message at all: lastKey() and lastArguments() stay empty.
        QTest::newRow("up") << "up" << true << QStringList{"up"} << "" << QVariantList{};
        // The direction message carries the pressed word as its argument, while home and back have
        // messages of their own without arguments.
        QTest::newRow("ok refused") << "ok" << false << QStringList{"ok"} << "sendDirectionCommandFailed"
                                    << QVariantList{"ok"};
        QTest::newRow("home refused") << "home" << false << QStringList{"home"} << "sendHomeCommandFailed" << QVariantList{};
        QTest::newRow("back refused") << "back" << false << QStringList{"back"} << "sendBackCommandFailed" << QVariantList{};
        // accept is true here, so the failure message comes from the controller not knowing the
        // word, not from a refusal.
        QTest::newRow("an unknown word sends nothing") << "menu" << true << QStringList{} << "sendDirectionCommandFailed"
                                                       << QVariantList{"menu"};
    }
    void keysAndTheirRefusals() {
        QFETCH(QString, word);
        QFETCH(bool, accept);
        Fixture f;
        f.commands.accept = accept;
        f.controller.pressKey(word);
        QTEST(f.commands.sent, "sent");
        QTEST(f.lastKey(), "message");
        QTEST(f.lastArguments(), "arguments");
    }

    void nothingIsSentWithoutAPlayer() {
        Fixture f;
        // The recorder would still accept commands, so the empty list at the end shows that the
        // controller looks at the link before it sends.
        f.link.connected = false;
        QSignalSpy disconnected(&f.controller, &FullscreenPlayerController::disconnectedSheetRequested);
        QSignalSpy management(&f.controller, &FullscreenPlayerController::managementSheetRequested);
        f.controller.pressKey("up");
        QCOMPARE(f.lastKey(), QString("deviceNotConnectedError"));
        f.controller.pressPower();
        // Without a connection the power button asks for the disconnected sheet in place of the
        // management sheet.
        QCOMPARE(disconnected.size(), 1);
        QCOMPARE(management.size(), 0);
        QVERIFY(f.commands.sent.isEmpty());
    }

    void powerActions_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QString>("toast");
        QTest::newRow("screen off, no question") << "screenOff" << false << true << QStringList{"screenOff"}
                                                 << "screenOffSuccess";
        QTest::newRow("screen off refused") << "screenOff" << false << false << QStringList{"screenOff"}
                                            << "screenOffFailed";
        // The disconnect must come after the accepted command, and it is left out when the command
        // is refused, as the next row shows. Restart follows the same order.
        QTest::newRow("standby confirmed lets go of the player")
            << "standby" << true << true << QStringList{"standby", "disconnect"} << "toastShutdownCommandSent";
        QTest::newRow("standby refused keeps the player") << "standby" << true << false << QStringList{"standby"}
                                                          << "toastShutdownCommandFailed";
        // accept is true, so the empty list and the missing toast come from the dismissed question
        // alone.
        QTest::newRow("standby dismissed") << "standby" << false << true << QStringList{} << "";
        QTest::newRow("restart confirmed") << "restart" << true << true << QStringList{"restart", "disconnect"}
                                           << "toastRestartCommandSent";
        QTest::newRow("restart dismissed") << "restart" << false << true << QStringList{} << "";
    }
    void powerActions() {
        QFETCH(QString, action);
        QFETCH(bool, confirmed);
        QFETCH(bool, accept);
        Fixture f;
        f.commands.accept = accept;
        QSignalSpy asked(&f.controller, &FullscreenPlayerController::confirmationRequested);
        f.controller.pressPower();
        f.controller.chooseAction(action);
        // screenOff is sent directly from chooseAction, so its confirmed column is never read.
        // Standby and restart first raise confirmationRequested and send only from confirmAction.
        if (action != u"screenOff") {
            QCOMPARE(asked.size(), 1);
            QVERIFY(f.commands.sent.isEmpty());  // nothing before the answer
            f.controller.confirmAction(action, confirmed);
        } else {
            QCOMPARE(asked.size(), 0);
        }
        QTEST(f.commands.sent, "sent");
        QTEST(f.lastKey(), "toast");
    }

    void standbyTimer_data() {
        QTest::addColumn<bool>("known");
        QTest::addColumn<bool>("active");
        QTest::addColumn<qint64>("delayMs");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<qint64>("sentMs");  // 0: switched off
        QTest::addColumn<QString>("toast");
        QTest::newRow("off, then 30 minutes") << true << false << qint64(0) << "none" << "minutes30" << qint64(1'800'000)
                                              << "standbyTimerSetSuccess";
        // 2'700'000 ms is 45 minutes, which matches no preset, so the sheet shows "none" although
        // the timer is running.
        QTest::newRow("45 minutes is no preset") << true << true << qint64(2'700'000) << "none" << "hour1"
                                                 << qint64(3'600'000) << "standbyTimerSetSuccess";
        // 3'600'000 ms is 60 minutes and maps to "hour1". Choosing "none" then sends an empty
        // delay and has a toast of its own.
        QTest::newRow("an hour, switched off") << true << true << qint64(3'600'000) << "hour1" << "none" << qint64(0)
                                               << "standbyTimerCancelled";
        // No status has been read before on this new controller, so the last known preset is still
        // "none". The sheet opens all the same.
        QTest::newRow("unreadable keeps the last known") << false << false << qint64(0) << "none" << "hours2"
                                                         << qint64(7'200'000) << "standbyTimerSetSuccess";
    }
    void standbyTimer() {
        QFETCH(bool, known);
        QFETCH(bool, active);
        QFETCH(qint64, delayMs);
        QFETCH(QString, choice);
        QFETCH(qint64, sentMs);
        Fixture f;
        if (known) f.commands.timerStatus = StandbyTimerStatus{active, delayMs};
        QSignalSpy sheet(&f.controller, &FullscreenPlayerController::standbyTimerSheetRequested);
        f.controller.chooseAction("timer");
        QCOMPARE(sheet.size(), 1);
        QTEST(sheet.last().at(0).toString(), "shown");
        f.controller.chooseStandbyTimer(choice);
        // An empty delay, meaning switched off, turns into 0. If no call had been made, the
        // initial -1 would remain and the comparison would fail.
        QCOMPARE(f.commands.timerSetMs.value_or(0), sentMs);
        QTEST(f.lastKey(), "toast");
        // The accepted choice becomes the preset without the status being read again: timerStatus
        // still holds the old value.
        QCOMPARE(f.controller.standbyTimerPreset(), choice);
    }

    void aRefusedTimerKeepsThePreset() {
        Fixture f;
        f.commands.timerStatus = StandbyTimerStatus{true, 1'800'000};
        f.controller.chooseAction("timer");
        // Turned off only after the status was read: 1'800'000 ms has already given "minutes30",
        // and the refused "hours2" must not replace it.
        f.commands.accept = false;
        f.controller.chooseStandbyTimer("hours2");
        QCOMPARE(f.lastKey(), QString("standbyTimerSetFailed"));
        QCOMPARE(f.controller.standbyTimerPreset(), QString("minutes30"));
    }

    void openingAdoptsWhatThePlayerPlays() {
        Fixture f;
        CurrentPlaylistItem item;
        item.title = "Freddie Freeloader";
        item.musicPath = "/music/kind_of_blue/02.flac";
        f.commands.playing = item;
        f.controller.refreshOnOpen();
        // Keeps the event loop running until the title matches or the time runs out, so the test
        // does not depend on refreshOnOpen finishing before it returns.
        QTRY_COMPARE(f.controller.title(), QString("Freddie Freeloader"));
        // Leaves the test on failure, which protects the dereference in the next line.
        QVERIFY(f.music.state().track.currentMusic);
        QCOMPARE(f.music.state().track.currentMusic->path, QString("/music/kind_of_blue/02.flac"));
    }

    void layouts_data() {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<bool>("tablet");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("column");
        QTest::newRow("phone") << QSizeF(402, 900) << false << false << 1.0 << 402.0;
        // Below 402 the scale is the width divided by 402, here about 0.896, and the column takes
        // the full 360.
        QTest::newRow("narrow phone scales down") << QSizeF(360, 700) << false << false << 360.0 / 402 << 360.0;
        // The last width before the switch: the column stays at 402 with scale 1 and does not grow
        // with the window. One more pixel gives a tablet with scale 1.15 and a column of 480.
        QTest::newRow("599 wide is still a phone") << QSizeF(599, 900) << false << false << 1.0 << 402.0;
        QTest::newRow("600 wide is a tablet") << QSizeF(600, 900) << true << false << 1.15 << 480.0;
        // Each of the two columns comes to (1056 - 48) / 2 = 504.
        QTest::newRow("wide tablet, two columns") << QSizeF(1180, 820) << true << true << 1.15 << (1056.0 - 48) / 2;
    }
    void layouts() {
        QFETCH(QSizeF, size);
        QFETCH(double, scale);
        QFETCH(double, column);
        const FullscreenPlayerLayout l = FullscreenPlayerLayout::compute(size.width(), size.height());
        QTEST(l.tablet, "tablet");
        QTEST(l.landscape, "landscape");
        QCOMPARE(l.scale, scale);
        QCOMPARE(l.columnWidth, column);
        QVERIFY(l.touchpadSize > 0);
        // Checked for every row: the touchpad must fit into its column whatever the window size.
        QVERIFY(l.touchpadSize <= l.columnWidth);
    }

    void thePhoneTouchpadKeepsItsMinimumOnShortWindows() {
        // Same width as the phone row but less than half its height; the touchpad must not shrink
        // below 180.
        const FullscreenPlayerLayout l = FullscreenPlayerLayout::compute(402, 400);
        QCOMPARE(l.touchpadSize, 180.0);
    }
};

QTEST_GUILESS_MAIN(TestFullscreenPlayerController)
#include "tst_fullscreen_player_controller.moc"
