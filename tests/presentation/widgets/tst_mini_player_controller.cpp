/*
 * Runs MiniPlayerController against a real MusicProvider and ToastUtils on a fake clock, with
 * fakes for the device link, the transport commands and the cover artwork. A Rig owns these parts
 * and hands the controller pointers to them, so a test can swap a fake's behaviour after
 * construction and the next press sees it. Most tests set the playback state and the reply, run a
 * controller task to its end with QCoro::waitFor, then check the sent commands, the playing state
 * and the toasts or snack bars. Tests about late answers hold a fake back on a PaletteGate and
 * release it by hand.
 */
#include "fake_clock.h"
#include "fake_player_controls.h"
#include "presentation/widgets/mini_player_controller.h"
#include "providers/music_provider.h"
#include "providers/toast_utils.h"
#include <QCoroSignal>
#include <QSignalSpy>
#include <QTest>
#include <stdexcept>

namespace {
// Reject is a command that completes with false, Throw one that fails with an exception; the
// controller words the two failures differently.
enum class Reply { Accept, Reject, Throw };

// Holds coroutines back until a test emits released. One emission wakes every coroutine waiting at
// that moment, and an emission nobody waits for is lost, so the call under test must have reached
// its co_await first.
class PaletteGate : public QObject {
    Q_OBJECT
signals:
    void released();
};

// The controller over a real playback state, with commands that answer as told.
struct Rig {
    // Declared first because music and toasts are built from it, and members are initialised in
    // declaration order.
    FakeClock clock;
    MusicProvider music{clock};
    ToastUtils toasts{clock};
    FakeCurrentPlayerLink link;
    FakePlayerTransportCommands commands;
    FakeCoverArtworkSource artwork;
    // An alias into the link, so rig.ready = false changes what the controller sees. It has to
    // follow link.
    bool& ready = link.ready;
    Reply reply = Reply::Accept;
    QStringList sent;
    QStringList paletteRequests;
    QHash<QString, QColor> paletteColors;
    PaletteGate gate;
    // Declared last so that it is destroyed first, while the objects its Deps point to still
    // exist.
    std::unique_ptr<MiniPlayerController> controller;

    // The Deps pointers and the lambdas' this refer to this very Rig, so it must stay at one
    // address for its whole life.
    Rig() {
        MiniPlayerController::Deps deps;
        deps.music = &music;
        deps.toasts = &toasts;
        link.baseUrl = QStringLiteral("http://127.0.0.9:5000");
        artwork.exists = [](const QString&) { return false; };
        // A coroutine lambda reads its captures through the lambda object, which therefore has to
        // outlive a suspended call; keeping it in commands does that. The parameters are taken by
        // value for the same reason.
        commands.pause = [this](QString source, QString, QString path) -> QCoro::Task<bool> {
            sent << "pause " + source + " " + path;
            co_return answer();
        };
        commands.play = [this](QString, QString path, int trackId, PlayMusicOptions) -> QCoro::Task<bool> {
            sent << QString("play %1 %2").arg(path).arg(trackId);
            co_return answer();
        };
        commands.skip = [this](bool, QString source, QString) -> QCoro::Task<bool> {
            sent << "next " + source;
            co_return answer();
        };
        // The key is recorded before the wait, so a test can see which covers were asked for while
        // none has answered. The colour is looked up after the release, and a key without one
        // gives nullopt, the failed extraction.
        artwork.palette = [this](QString, QString key) -> QCoro::Task<std::optional<QList<QColor>>> {
            paletteRequests << key;
            co_await qCoro(&gate, &PaletteGate::released);
            if (!paletteColors.contains(key)) co_return std::nullopt;
            co_return QList<QColor>{paletteColors.value(key)};
        };
        deps.link = &link;
        deps.commands = &commands;
        deps.artwork = &artwork;
        controller = std::make_unique<MiniPlayerController>(deps);
    }
    // Called inside the coroutines, so the exception is kept in the task and rethrown where the
    // controller awaits it, as a real failed request would be.
    bool answer() const {
        if (reply == Reply::Throw) throw std::runtime_error("socket closed");
        return reply == Reply::Accept;
    }
    void playLocal(bool playing) {
        MusicModel track;
        track.title = "Song";
        track.artist = "Singer";
        track.path = "/m/a.flac";
        music.setCurrentPlayingMusic(track);
        music.setPlayingState(playing);
    }
    // Feeds a track through the message parser, as the device does. The two-argument arg() fills
    // both places in one pass, so a title containing %2 stays as it is. The values go into the
    // JSON unescaped and must not hold quotes or backslashes.
    void appTrack(const QString& title, const QString& art) {
        music.handleRealtimeMessage(QString(R"({"type":"hirdPartyMusicType","metadata_key_source":"com.vessany.qqmusic",)"
                                            R"("title":"%1","artist":"A","metadata_key_art":"%2"})").arg(title, art));
    }
};
}  // namespace
// Lets Reply travel through the test table in a QVariant. The macro specialises a Qt template, so
// it stands outside the unnamed namespace.
Q_DECLARE_METATYPE(Reply)

class TestMiniPlayerController : public QObject {
    Q_OBJECT
private slots:
    // The playing state flips only when the command is accepted. In "pause refused keeps playing"
    // the player starts playing, pause is sent and answers false, so playingAfter is still true
    // and the bar shows a toast. With shell actions on, a refusal becomes a snack bar and an
    // exception shows nothing.
    void playPause_data() {
        QTest::addColumn<bool>("shell");
        QTest::addColumn<bool>("wasPlaying");
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("playingAfter");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("snack");
        QTest::newRow("pause accepted") << false << true << Reply::Accept << "pause" << false << "" << false;
        QTest::newRow("play accepted") << false << false << Reply::Accept << "play" << true << "" << false;
        QTest::newRow("pause refused keeps playing") << false << true << Reply::Reject << "pause" << true
                                                     << "Play failed, please check device connection" << false;
        QTest::newRow("play throws") << false << false << Reply::Throw << "play" << false
                                     << "WebSocket error: socket closed" << false;
        QTest::newRow("shell: refused") << true << true << Reply::Reject << "pause" << true << "" << true;
        QTest::newRow("shell: throws silently") << true << false << Reply::Throw << "play" << false << "" << false;
    }
    void playPause() {
        QFETCH(bool, shell);
        QFETCH(bool, wasPlaying);
        QFETCH(Reply, reply);
        QFETCH(QString, command);
        QFETCH(bool, playingAfter);
        QFETCH(QString, toast);
        QFETCH(bool, snack);
        Rig rig;
        rig.playLocal(wasPlaying);
        rig.reply = reply;
        rig.controller->setShellActions(shell);
        QSignalSpy snacks(rig.controller.get(), &MiniPlayerController::snackBarRequested);
        QCoro::waitFor(rig.controller->playPauseTask());
        QCOMPARE(rig.sent.size(), 1);
        QVERIFY2(rig.sent.first().startsWith(command), qPrintable(rig.sent.first()));
        QCOMPARE(rig.music.isPlaying(), playingAfter);
        // An empty toast column demands that no toast was shown at all, not merely a different
        // one.
        QCOMPARE(rig.toasts.messages(), toast.isEmpty() ? QStringList() : QStringList{toast});
        QCOMPARE(snacks.size(), snack ? 1 : 0);
        if (snack) QCOMPARE(snacks.first().at(1).toBool(), false);  // red, not the connection colour
    }

    // Two quick presses: the first pause is refused only after the second was
    // accepted. The state stays paused, as the player is.
    void anOlderRefusedPressLeavesTheNewerOne() {
        Rig rig;
        rig.playLocal(true);
        PaletteGate firstAnswer;
        int calls = 0;
        // Replaces the Rig's fake after the controller was built; this works because the
        // controller holds a pointer to commands.
        rig.commands.pause = [&](QString, QString, QString) -> QCoro::Task<bool> {
            if (++calls == 1) {
                co_await qCoro(&firstAnswer, &PaletteGate::released);
                co_return false;
            }
            co_return true;
        };
        // A QCoro task starts running at the call, so the first pause is already waiting on
        // firstAnswer when the second press begins.
        auto first = rig.controller->playPauseTask();
        QCoro::waitFor(rig.controller->playPauseTask());
        QVERIFY(!rig.music.isPlaying());
        emit firstAnswer.released();
        QCoro::waitFor(std::move(first));
        // Counts pauses alone: the second press also sent pause, so an unanswered first press had
        // not yet changed the state.
        QCOMPARE(calls, 2);
        QVERIFY(!rig.music.isPlaying());
    }

    void unusableDeviceSendsNothing_data() {
        QTest::addColumn<bool>("shell");
        QTest::addColumn<bool>("next");
        QTest::newRow("bar play/pause") << false << false;
        QTest::newRow("bar next") << false << true;
        QTest::newRow("shell play/pause") << true << false;
        QTest::newRow("shell next") << true << true;
    }
    void unusableDeviceSendsNothing() {
        QFETCH(bool, shell);
        QFETCH(bool, next);
        Rig rig;
        rig.playLocal(true);
        rig.ready = false;
        rig.controller->setShellActions(shell);
        QSignalSpy snacks(rig.controller.get(), &MiniPlayerController::snackBarRequested);
        // The conditional evaluates one branch, so a single task is started.
        QCoro::waitFor(next ? rig.controller->nextTask() : rig.controller->playPauseTask());
        QVERIFY(rig.sent.isEmpty());
        QVERIFY(rig.music.isPlaying());
        if (shell) {
            QCOMPARE(snacks.size(), 1);
            QCOMPARE(snacks.first().at(1).toBool(), true);  // orange
        } else {
            QCOMPARE(rig.toasts.messages(), QStringList{"Device not connected, please connect first"});
        }
    }

    void nextFailures() {
        Rig rig;
        rig.playLocal(true);
        rig.reply = Reply::Reject;
        QCoro::waitFor(rig.controller->nextTask());
        QCOMPARE(rig.toasts.messages(), QStringList{"Play failed, please check device connection"});
        QVERIFY(rig.music.isPlaying());  // no state change: the next track arrives from the device
    }

    void linesAndButtonsFollowThePlayer() {
        Rig rig;
        QCOMPARE(rig.controller->titleText(), QString("Nothing Playing"));
        QVERIFY(rig.controller->artistText().isEmpty());
        QVERIFY(!rig.controller->hasContent());
        QVERIFY(!rig.controller->nextEnabled());
        rig.controller->setCanSkipNext(true);
        rig.controller->setTitle("Host");
        QVERIFY(rig.controller->nextEnabled());  // a host title alone enables the buttons
        rig.controller->setTitle("");
        rig.appTrack("", "");
        QCOMPARE(rig.controller->titleText(), QString("Unknown Song"));  // the catalogue's, like "Nothing Playing"
        QVERIFY(rig.controller->hasContent());
    }

    // A device cover URL that changes only its timestamp keeps the loaded picture.
    void realtimeArtworkIdentity() {
        Rig rig;
        const QString first = "http://127.0.0.9:5000/c/media_art_cover_third_party_100.jpg";
        rig.appTrack("R", first);
        QVERIFY(rig.controller->coverSources().value(0).contains("third_party_100"));
        // Created after the first cover, so that its change is not counted.
        QSignalSpy covers(rig.controller.get(), &MiniPlayerController::coverChanged);
        rig.appTrack("R", "http://127.0.0.9:5000/c/media_art_cover_third_party_200.jpg");
        QCOMPARE(covers.size(), 0);
        QCOMPARE(rig.controller->realtimeCacheUrl(), first);
        // The URL again differs only in its timestamp; the new title is what makes this a new
        // cover.
        rig.appTrack("Other", "http://127.0.0.9:5000/c/media_art_cover_third_party_300.jpg");
        QCOMPARE(covers.size(), 1);
        QVERIFY(rig.controller->coverSources().value(0).contains("third_party_300"));
    }

    // Only the latest cover's palette lands; a failed extraction keeps the colour.
    void externalBackgroundDropsStaleResults() {
        Rig rig;
        rig.controller->setExternalSource(true);
        rig.paletteColors = {{"widget:http://x/a.jpg", QColor(200, 0, 0)}, {"widget:http://x/b.jpg", QColor(0, 0, 200)}};
        rig.controller->setArtworkUrl("http://x/a.jpg");
        // Lets the request for a.jpg go out before b.jpg replaces it; the check below needs both
        // keys, in this order.
        QCoreApplication::processEvents();
        rig.controller->setArtworkUrl("http://x/b.jpg");
        QCoreApplication::processEvents();
        QCOMPARE(rig.paletteRequests, (QStringList{"widget:http://x/a.jpg", "widget:http://x/b.jpg"}));
        // Wakes both extractions at once. Red for a.jpg arrives although b.jpg is current, and
        // must not end up as the background.
        emit rig.gate.released();
        QCoreApplication::processEvents();
        QCOMPARE(rig.controller->dynamicBackground(), MiniPlayerRules::blendWithDarkOverlay(QColor(0, 0, 200)));
        QCOMPARE(rig.controller->effectiveBackground(), rig.controller->dynamicBackground());
        QCOMPARE(rig.controller->primaryColor(), QColor(Qt::white));

        rig.controller->setArtworkUrl("http://x/none.jpg");  // no colours: the previous one stays
        QCoreApplication::processEvents();
        // The earlier emission is spent; this third request waits for one of its own.
        emit rig.gate.released();
        QCoreApplication::processEvents();
        QCOMPARE(rig.controller->dynamicBackground(), MiniPlayerRules::blendWithDarkOverlay(QColor(0, 0, 200)));

        rig.controller->setBackgroundColor(QColor("#F2F4F7"));  // the host's colour wins
        QCOMPARE(rig.controller->primaryColor(), QColor(Qt::black));
    }
};

QTEST_GUILESS_MAIN(TestMiniPlayerController)
#include "tst_mini_player_controller.moc"
