/*
 * Presses the controls of the mini player and the now-playing page by mouse, wheel and keyboard,
 * and reads the fake player's log to see what each one sent. Player sets up the routes and turns
 * the log into lists of actions and volumes; connectAndPlay() and openNowPlaying() bring the app
 * to a playing track and a page at rest. The usual course is to clear the log, act, wait for the
 * command, then wait for the app's own state to follow, because the next press depends on that
 * state. The fake player is declared before the stage so that it outlives the app.
 */
#include "data/services/session/device_session.h"
#include "fake_clock.h"
#include "fake_device_routes.h"
#include "fake_player.h"
#include "focus_walk.h"
#include "my_app.h"
#include "presentation/navigation/player_navigator.h"
#include "presentation/screens/devices/device_screen_gateways.h"
#include "presentation/screens/devices/devices_services.h"
#include "presentation/screens/music/player_transport_controller.h"
#include "presentation/widgets/app_clock.h"
#include "providers/music_provider.h"
#include "providers/toast_utils.h"
#include "qml_item_search.h"
#include "qml_screen_stage.h"
#include "quick_items.h"
#include "screen_capture.h"
#include <QCoroTask>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QRegularExpression>
#include <QQuickWindow>
#include <QTest>
#include <QWheelEvent>
#include <optional>

// The real shell, mini player and now-playing page over the real root, whose
// session is connected to a loopback fake player that reports what current
// players report. Each control is pressed as a user presses it and its
// request is looked for in the player's log.
namespace {
// The track stands at 60 s of 200 s, so the progress bar starts at 30 percent. The favourite test
// edits this text by replacing exact fragments; changing the spacing or order of the track or the
// play modes makes those replacements miss, which that test checks for.
const QByteArray kSnapshot =
    R"({"code":1,"serviceInstanceId":"svc","snapshotRevision":3,"controlContextId":"ctx-7",)"
    R"("source":{"packageName":"com.vessany.vsnplayer","kind":"local"},"active":true,)"
    R"("capabilities":{"canPlay":true,"canPause":true,"canNext":true,"canPrevious":true,"canSeek":true,)"
    R"("canChangePlayMode":true,"canBrowseQueue":true,"supportedPlayModes":[0,1,2]},)"
    R"("track":{"title":"Blue in Green","artist":"Miles Davis","path":"/music/kind_of_blue/03.flac"},)"
    R"("playback":{"isPlaying":true,"positionMs":60000,"durationMs":200000}})";


QQuickItem* findShownItem(QQuickItem* from, const QString& name) { return QmlItemSearch::find(from, name); }
}  // namespace

// Nothing is shared between tests or rows: each starts its own Player and its own stage. The
// static helpers take the window or app as an argument and keep no state.
class TestScreenControlsWire : public QObject {
    Q_OBJECT

    struct Player {
        FakePlayer fake;
        // Read by the command handler at each request, so a test can set it halfway through. It
        // affects the action "next" and no other.
        bool refuseNext = false;

        // Returns false when the server does not start. With `v2` the player announces the
        // now-playing feature and serves the snapshot; without it the features object is empty and
        // the test has to supply the track. The command handler captures `this`, so a Player must
        // stay where it was created and not be copied or moved.
        bool start(bool v2) {
            if (!fake.start()) return false;
            // The text is spliced into the capabilities reply as it stands, so it has to be a
            // complete JSON object, even when empty.
            const QByteArray features = v2 ? R"({"httpNowPlayingV2":true})" : "{}";
            fake.setRoute("GET", "/service/connection", FakeReply::json(R"({"code":1,"sn":"SN-W","deviceName":"Den"})"));
            fake.setRoute("GET", "/service/ping", FakeReply::json(R"({"code":200})"));
            fake.setRoute("GET", "/service/capabilities",
                          FakeReply::json(R"({"code":200,"sn":"SN-W","phoneIp":"127.0.0.1","features":)" + features + "}"));
            if (v2) fake.setRoute("GET", "/music/now_playing/v2", FakeReply::json(kSnapshot));
            fake.setRoute("GET", "/music/current_playlist/current_playing",
                          FakeReply::json(FakeDeviceRoutes::currentPlaylist(2, 2)));
            // The raw volume is 40 on a scale of 64 steps, and the page shows it as 40 - 64 = -24
            // dB. The volume checks in both tests that read it start from this number.
            fake.setRoute("GET", "/settings/audio/status",
                          FakeReply::json(R"({"code":200,"data":{"currentVolume":"40","maxVolumeLimit":"0",)"
                                          R"("currentAudioOutput":"rca"}})"));
            fake.setRoute("POST", "/settings/command", FakeReply::json(R"({"code":200,"data":true})"));
            // No play-mode route: its 404 can come back while a row's app is torn down,
            // and must not resume into clients already gone.
            fake.setRouteHandler("GET", "/music/command", [this](const RecordedRequest& r) {
                // A refusal is an ordinary reply with code 0, so the request is still logged and
                // actions() still counts it.
                if (refuseNext && r.queryValue("action") == "next")
                    return FakeReply::json(R"({"code":0,"message":"device busy"})");
                // The reply repeats the request's own requestId, so each answer can be matched to
                // the command that caused it.
                return FakeReply::json(QJsonDocument(QJsonObject{{"code", 200},
                                                                 {"message", "success"},
                                                                 {"requestId", r.queryValue("requestId")},
                                                                 {"data", true}})
                                           .toJson(QJsonDocument::Compact));
            });
            fake.setDefaultReply(FakeReply::json(R"({"code":200,"status":"success"})"));
            return true;
        }
        // The music commands received since the last clearLog(), by action.
        QStringList actions() const {
            // The order is that of arrival and repeats are kept, so comparing the whole list also
            // shows that one press did not send two commands.
            QStringList out;
            for (const RecordedRequest& r : fake.requests("/music/command")) out << r.queryValue("action");
            return out;
        }
        // The volume values sent since the last clearLog().
        QStringList volumes() const {
            QStringList out;
            for (const RecordedRequest& r : fake.requests("/settings/command")) {
                // A body that is not a JSON object parses to an empty one and is passed over.
                // volume_value has to be a JSON string: toString() gives an empty string for a
                // number, which would show up as an empty entry.
                const QJsonObject body = QJsonDocument::fromJson(r.body).object();
                if (body.value("operate").toString() == "changeVolume") out << body.value("volume_value").toString();
            }
            return out;
        }
    };

    // QVERIFY2 returns from this helper alone. A missing or disabled control marks the test as
    // failed, but the caller runs on to its next line.
    static void click(QQuickWindow* window, QQuickItem* item) {
        QVERIFY2(item, "no such control");
        QVERIFY2(item->isEnabled(), qPrintable(item->objectName() + " is disabled"));
        // The second argument of pointIn is a fraction of the item's width: 0 is the left edge,
        // 0.5 the middle, 1 the right edge.
        QTest::mouseClick(window, Qt::LeftButton, {}, QmlItemSearch::pointIn(item, 0.5));
    }
    // Qt counts 120 units of angle for one wheel notch, so 3 notches give 360; a positive number
    // turns the wheel up. The event lives on the stack, which is fine because sendEvent delivers
    // it before returning and does not take it over.
    static void wheel(QQuickWindow* window, QQuickItem* item, int notches) {
        const QPointF at = QmlItemSearch::pointIn(item, 0.5);
        QWheelEvent event(at, window->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(window, &event);
    }
    // The ends are fractions of the item's width. The way is covered in four equal moves, so that
    // the item sees a drag and not a jump: from 0.3 to 0.75 the pointer passes 0.4125, 0.525 and
    // 0.6375, and the release falls on the last point.
    static void drag(QQuickWindow* window, QQuickItem* item, double fromX, double toX) {
        QTest::mousePress(window, Qt::LeftButton, {}, QmlItemSearch::pointIn(item, fromX));
        for (int i = 1; i <= 4; ++i) QTest::mouseMove(window, QmlItemSearch::pointIn(item, fromX + (toX - fromX) * i / 4));
        QTest::mouseRelease(window, Qt::LeftButton, {}, QmlItemSearch::pointIn(item, toX));
    }

    // The now-playing page opened over the shell and come to rest at the top; none if it never did.
    static QQuickItem* openNowPlaying(MyApp& app, QQuickWindow* window) {
        // Two waits, because the page exists before it has arrived: first until it can be found,
        // then until its top lies within half a pixel of the window's top. Both give up after 15
        // seconds and return null.
        QQuickItem* content = window->contentItem();
        app.playerNavigator().openNowPlaying(findShownItem(content, "shell"));
        if (!QTest::qWaitFor([&] { return findShownItem(content, "music-screen") != nullptr; }, 15'000)) return nullptr;
        QQuickItem* page = findShownItem(content, "music-screen");
        if (!QTest::qWaitFor([&] { return qAbs(page->mapToScene(QPointF(0, 0)).y()) < 0.5; }, 15'000)) return nullptr;
        return page;
    }

    // The root's session connected to `player`, a track playing.
    static bool connectAndPlay(MyApp& app, Player& player) {
        // Both a refused connection and one without a result end here, before a track is set on a
        // session that is not there.
        if (QmlItemSearch::awaitTask(app.deviceSession().connectToDeviceByIp(player.fake.host())) != std::optional<bool>(true)) return false;
        MusicModel track;
        track.title = "Blue in Green";
        track.artist = "Miles Davis";
        track.path = "/music/kind_of_blue/03.flac";
        app.musicProvider().setCurrentPlayingMusic(track);
        // 60 of 200 seconds puts the seek bar at 30 percent, the position the keyboard test
        // measures its forward step from.
        app.musicProvider().updateRealTimeProgress(60'000, 200'000, true, {}, {}, {}, {});
        app.musicProvider().setPlayingState(true);
        return true;
    }

private slots:
    // The now-playing page with the player's volume, at three sizes and in Arabic.
    void nowPlayingWithItsVolume_data() {
        // The Arabic rows repeat two of the English sizes, so a difference between them comes from
        // the language and not from the layout's width.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("size");
        QTest::newRow("en 1180x820") << "en" << QSize(1180, 820);
        QTest::newRow("en 420x860") << "en" << QSize(420, 860);
        QTest::newRow("en 720x520") << "en" << QSize(720, 520);
        QTest::newRow("ar 1180x820") << "ar" << QSize(1180, 820);
        QTest::newRow("ar 420x860") << "ar" << QSize(420, 860);
    }
    void nowPlayingWithItsVolume() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        Player player;
        QVERIFY(player.start(false));
        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        MyApp& app = stage.app();
        // The language is set before the window is shown, so the page is built mirrored from the
        // start and does not turn round while it is measured.
        app.localeProvider().setLanguageTag(language);
        QQuickWindow* window = stage.show(QmlScreenStage::mirroringShellWindow(0), size);
        QVERIFY2(window, qPrintable(stage.errorString()));
        QVERIFY(connectAndPlay(app, player));
        QQuickItem* page = openNowPlaying(app, window);
        QVERIFY(page);
        QTRY_COMPARE_WITH_TIMEOUT(findShownItem(page, "player-volume-value")->property("text").toString(), QString("-24db"),
                                  5000);
        // The Devices tab's card reads the same volume.
        QCOMPARE(app.devicesServices().nowPlaying()->currentVolume(), QString("40"));
        // The fill grows from the minimum's end: the left one, or the right one in Arabic.
        QQuickItem* slider = findShownItem(page, "player-volume-slider");
        QQuickItem* fill = findShownItem(slider, "horizontal_volume_control_active_track");
        QVERIFY(fill);
        QQuickItem* track = fill->parentItem();
        const double inset = slider->property("inset").toDouble();
        // The fill covers one inset plus its share of the track between the two insets. With a
        // track of 200 and an inset of 10 that is 10 + 180 * 40 / 64 = 122.5.
        QCOMPARE(fill->width(), inset + (track->width() - 2 * inset) * 40.0 / 64);
        const double fillCentre = fill->mapToScene(QPointF(fill->width() / 2, 0)).x();
        const double trackCentre = track->mapToScene(QPointF(track->width() / 2, 0)).x();
        // The fill is narrower than the track, so its centre lies on the side it grows from. In a
        // track of 200, a fill of 122.5 is centred at 61.25 from the left, against the track's
        // 100; mirrored, at 138.75.
        QCOMPARE(fillCentre > trackCentre, language == u"ar");
        const QString name = QStringLiteral("now_playing_volume_%1_%2x%3").arg(language).arg(size.width()).arg(size.height());
        QVERIFY(!ScreenCapture::save(window, name, 600).isEmpty());
    }

    void controlsReachThePlayer_data() {
        QTest::addColumn<bool>("v2");
        QTest::newRow("now-playing v2") << true;
        QTest::newRow("without v2") << false;
    }
    void controlsReachThePlayer() {
        QFETCH(bool, v2);
        Player player;
        QVERIFY(player.start(v2));
        FakeClock fakeClock;  // outlives the now-playing page, whose transport runs on it
        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        MyApp& app = stage.app();
        QQuickWindow* window = stage.show(QmlScreenStage::kShellWindow, QSize(1180, 820));
        QVERIFY2(window, qPrintable(stage.errorString()));
        QCOMPARE(QmlItemSearch::awaitTask(app.deviceSession().connectToDeviceByIp(player.fake.host())), std::optional<bool>(true));
        // The commands are sent once the session counts the player as healthy, so a failure
        // further down is about the control and not about a connection still being set up.
        QTRY_VERIFY_WITH_TIMEOUT(app.deviceSession().isCurrentDeviceHealthy(), 5000);
        if (v2) {
            // The poll fills the snapshot the commands take their control context from.
            QTRY_VERIFY_WITH_TIMEOUT(app.deviceSession().currentDeviceValue().nowPlayingV2.has_value(), 10'000);
        } else {
            // Without the snapshot no poll tells the app what plays, so the same track and
            // position are set by hand and the rest of the test runs alike for both rows.
            MusicModel track;
            track.title = "Blue in Green";
            track.artist = "Miles Davis";
            track.path = "/music/kind_of_blue/03.flac";
            app.musicProvider().setCurrentPlayingMusic(track);
            app.musicProvider().updateRealTimeProgress(60'000, 200'000, true, {}, {}, {}, {});
        }
        app.musicProvider().setPlayingState(true);
        QTRY_VERIFY_WITH_TIMEOUT(app.musicProvider().isPlaying(), 5000);
        QQuickItem* content = window->contentItem();

        // The mini player: pause, play, next.
        QQuickItem* bar = findShownItem(content, "shellMiniPlayer");
        QVERIFY(bar);
        // Both the item and its enabled state are awaited, since click() does not wait: it fails
        // at once on a control that is missing or disabled.
        QTRY_VERIFY(findShownItem(bar, "miniPlayerPlayPause") && findShownItem(bar, "miniPlayerPlayPause")->isEnabled());
        // Once the row is laid out, play/pause sits before next.
        QTRY_VERIFY(QmlItemSearch::pointIn(findShownItem(bar, "miniPlayerPlayPause"), 1).x() <= QmlItemSearch::pointIn(findShownItem(bar, "miniPlayerNext"), 0).x());
        player.fake.clearLog();
        click(window, findShownItem(bar, "miniPlayerPlayPause"));
        QTRY_COMPARE_WITH_TIMEOUT(player.actions(), QStringList{"pause"}, 5000);
        // The same button sends pause or play according to the app's state. Without this wait the
        // second click could still find the track playing and send another pause.
        QTRY_VERIFY_WITH_TIMEOUT(!app.musicProvider().isPlaying(), 5000);
        // The row may lay itself out again after the state change: press where play/pause is now.
        QTRY_VERIFY(findShownItem(bar, "miniPlayerPlayPause")->isEnabled() &&
                    QmlItemSearch::pointIn(findShownItem(bar, "miniPlayerPlayPause"), 1).x() <= QmlItemSearch::pointIn(findShownItem(bar, "miniPlayerNext"), 0).x());
        click(window, findShownItem(bar, "miniPlayerPlayPause"));
        QTRY_VERIFY_WITH_TIMEOUT(player.actions().size() == 2, 5000);
        // A prefix is enough here, because the command that resumes may have a longer name than
        // plain "play".
        QVERIFY2(player.actions().at(1).startsWith("play"), qPrintable(player.actions().join(',')));
        QTRY_VERIFY_WITH_TIMEOUT(app.musicProvider().isPlaying(), 5000);
        click(window, findShownItem(bar, "miniPlayerNext"));
        QTRY_VERIFY_WITH_TIMEOUT(player.actions().contains("next"), 5000);
        // ctx-7 is the control context in kSnapshot. Finding it on the command shows that the id
        // went from the polled snapshot into the request.
        if (v2) QCOMPARE(player.fake.requests("/music/command").last().queryValue("controlContextId"), QString("ctx-7"));

        // The now-playing page, its transport on a clock the test moves.
        QQuickItem* shell = findShownItem(content, "shell");
        // The fake clock is served just while the page is being created, which is when its
        // transport takes up a clock. The optional allows the AppClock to be ended by hand, before
        // the scope closes, so that whatever is created later does not get the test's clock.
        std::optional<AppClock> served(std::in_place, fakeClock);
        app.playerNavigator().openNowPlaying(shell);
        QTRY_VERIFY_WITH_TIMEOUT(findShownItem(content, "music-screen"), 15'000);
        served.reset();
        QQuickItem* page = findShownItem(content, "music-screen");
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(page->mapToScene(QPointF(0, 0)).y()) < 0.5, 15'000);
        QTRY_VERIFY(findShownItem(page, "player-play-pause-button"));
        QQuickItem* section = findShownItem(page, "player-control-buttons-section");  // the slot, then the row in it
        // The slot and the row inside it have the same object name, so the second search starts
        // from the first result. If it finds nothing, the slot itself is asked for the controller.
        QQuickItem* row = findShownItem(section, "player-control-buttons-section");
        // The cast gives null when the property is missing or holds another type, and the check
        // below stops the test there.
        auto* transport = qvariant_cast<PlayerTransportController*>((row ? row : section)->property("controller"));
        QVERIFY(transport);

        player.fake.clearLog();
        click(window, findShownItem(page, "player-play-pause-button"));
        QTRY_COMPARE_WITH_TIMEOUT(player.actions(), QStringList{"pause"}, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!app.musicProvider().isPlaying(), 5000);
        click(window, findShownItem(page, "player-play-pause-button"));
        QTRY_VERIFY_WITH_TIMEOUT(player.actions().size() == 2, 5000);
        QVERIFY2(player.actions().at(1).startsWith("play"), qPrintable(player.actions().join(',')));
        QTRY_VERIFY_WITH_TIMEOUT(app.musicProvider().isPlaying(), 5000);

        // A skip holds the next tap until the player shows the change (on the test's clock).
        const auto skip = [&](const char* button, const QString& action) {
            const int before = int(player.actions().count(action));
            for (int i = 0; i < 40 && player.actions().count(action) == before; ++i) {
                fakeClock.advance(600);
                QTest::mouseClick(window, Qt::LeftButton, {}, QmlItemSearch::pointIn(findShownItem(page, button), 0.5));
                (void)QTest::qWaitFor([&] { return player.actions().count(action) > before; }, 250);
            }
            return player.actions().count(action) > before;
        };
        QVERIFY(skip("player-previous-button", "previous"));
        QVERIFY(skip("player-next-button", "next"));

        click(window, findShownItem(page, "player-play-mode-button"));
        // The play mode may travel as an HTTP command or as a frame on the socket, so either log
        // will do.
        QTRY_VERIFY_WITH_TIMEOUT(player.actions().contains("play_mode") ||
                                     player.fake.framesReceived().join(' ').contains("play_mode"),
                                 5000);

        // Seek: drag the progress bar from a third to three quarters.
        QQuickItem* progress = findShownItem(page, "player-progress-slider");
        QVERIFY(progress);
        drag(window, progress, 0.3, 0.75);
        QTRY_VERIFY_WITH_TIMEOUT(player.actions().contains("music_progress"), 5000);
        const RecordedRequest seek = player.fake.requests("/music/command").last();
        // The position is sent as a whole percentage of the track: a release at 0.75 of the bar
        // gives 75, which is 150 of the 200 seconds.
        QCOMPARE(seek.queryValue("song_progress"), QString("75"));

        // Volume: the player's raw 40 reads -24 dB; slider, plus, minus and the wheel each send.
        QTRY_COMPARE_WITH_TIMEOUT(findShownItem(page, "player-volume-value")->property("text").toString(), QString("-24db"),
                                  5000);
        QQuickItem* volumeRow = findShownItem(page, "player-volume-row");
        QQuickItem* slider = findShownItem(page, "player-volume-slider");
        QVERIFY(volumeRow && slider);
        // While the slider is held, a swipe down does not begin to dismiss the page.
        QObject* screenController = page->property("controller").value<QObject*>();
        QVERIFY(screenController);
        // 40/64 is where the slider stands now, so the press picks it up about in place and the
        // moves after it change the value.
        QTest::mousePress(window, Qt::LeftButton, {}, QmlItemSearch::pointIn(slider, 40.0 / 64));
        QTest::mouseMove(window, QmlItemSearch::pointIn(slider, 0.55));
        QTRY_VERIFY(screenController->property("volumeSliderInteracting").toBool());
        // Starts as true, the answer that would fail, so a call that left it untouched could not
        // pass for a refusal.
        bool dismissBegins = true;
        QVERIFY(QMetaObject::invokeMethod(screenController, "canBeginDismiss", Q_RETURN_ARG(bool, dismissBegins),
                                          Q_ARG(bool, false)));
        QVERIFY(!dismissBegins);
        QTest::mouseMove(window, QmlItemSearch::pointIn(slider, 0.5));
        QTest::mouseRelease(window, Qt::LeftButton, {}, QmlItemSearch::pointIn(slider, 0.5));
        QTRY_VERIFY(!screenController->property("volumeSliderInteracting").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(!player.volumes().isEmpty(), 5000);
        // Half of the 64 steps is 32, and 32 - 64 = -32. The command carries the value in dB, not
        // the raw number the player reports in its status.
        QCOMPARE(player.volumes().last(), QString("-32"));
        QCOMPARE(findShownItem(page, "player-volume-value")->property("text").toString(), QString("-32db"));
        click(window, findShownItem(page, "player-volume-plus"));
        QTRY_COMPARE_WITH_TIMEOUT(player.volumes().last(), QString("-31"), 5000);
        // Two clicks with no wait between them: each has to count from the value the one before
        // has set, -31 to -32 to -33, and not from the player's last report.
        click(window, findShownItem(page, "player-volume-minus"));
        click(window, findShownItem(page, "player-volume-minus"));
        QTRY_COMPARE_WITH_TIMEOUT(player.volumes().last(), QString("-33"), 5000);
        // The pointer is over the row and not on the slider itself. Three notches up are three
        // steps: -33 + 3 = -30.
        wheel(window, volumeRow, 3);
        QTRY_COMPARE_WITH_TIMEOUT(player.volumes().last(), QString("-30"), 5000);
        QCOMPARE(findShownItem(page, "player-volume-value")->property("text").toString(), QString("-30db"));

        // The wheel over the progress bar seeks too.
        const int seeksBefore = int(player.actions().count("music_progress"));
        // The drag has already sent seeks, so the count has to grow past its earlier value;
        // finding the action in the log would prove nothing here.
        wheel(window, progress, -1);
        QTRY_VERIFY_WITH_TIMEOUT(player.actions().count("music_progress") > seeksBefore, 5000);

        // A refused next shows the screen's text, and the app goes on.
        player.refuseNext = true;
        // skip() counts requests and not successes, so it returns true for a refused command as
        // well. The refusal itself shows in the message checked next, which is in English because
        // the stage runs in that language.
        QVERIFY(skip("player-next-button", "next"));
        QTRY_VERIFY_WITH_TIMEOUT(app.toasts().messages().contains("Operation failed, please retry"), 5000);
        QVERIFY(findShownItem(page, "player-play-pause-button")->isEnabled());
        QVERIFY(!ScreenCapture::save(window, QStringLiteral("controls_wire_%1").arg(v2 ? "v2" : "v1")).isEmpty());
    }

    // Tab alone reaches now playing's transport and seek bar, each with the
    // ring, and a key acts on it as the pointer does: Space pauses and skips,
    // an arrow seeks forward from where the track plays.
    void theKeyboardDrivesTheTransport_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("action");
        // Four controls in two languages make eight rows. The expected action is the same for
        // both, so mirroring the page must not swap next and previous or turn the seek round.
        for (const char* language : {"en", "ar"}) {
            QTest::addRow("%s play/pause, Space", language) << language << "player-play-pause-button" << int(Qt::Key_Space) << "pause";
            QTest::addRow("%s next, Space", language) << language << "player-next-button" << int(Qt::Key_Space) << "next";
            QTest::addRow("%s previous, Enter", language) << language << "player-previous-button" << int(Qt::Key_Return) << "previous";
            QTest::addRow("%s seek bar, Up", language) << language << "player-progress-slider" << int(Qt::Key_Up) << "music_progress";
        }
    }
    void theKeyboardDrivesTheTransport() {
        QFETCH(QString, language);
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(QString, action);
        Player player;
        QVERIFY(player.start(false));
        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        MyApp& app = stage.app();
        app.localeProvider().setLanguageTag(language);
        QQuickWindow* window = stage.show(QmlScreenStage::mirroringShellWindow(0), QSize(1180, 820));
        QVERIFY2(window, qPrintable(stage.errorString()));
        QVERIFY(connectAndPlay(app, player));
        QQuickItem* page = openNowPlaying(app, window);
        QVERIFY(page);
        QTRY_VERIFY(findShownItem(page, control) && findShownItem(page, control)->isEnabled());
        QVERIFY(QuickItems::waitAtRest(window));

        QStringList passed;
        // Returns the control once Tab has put the ring on it, and null if that does not happen.
        // The names collected in `passed` are used in the failure message, to show where the focus
        // went instead.
        QQuickItem* ringed = FocusWalk::tabTo(window, control, 60, &passed);
        QVERIFY2(ringed, qPrintable(QStringLiteral("Tab never rings %1; it passed: %2").arg(control, passed.join(u' '))));
        // The picture is named after the row: everything that is not a letter becomes one
        // underscore, so "en play/pause, Space" gives en_play_pause_space.
        QVERIFY(!ScreenCapture::save(window, QStringLiteral("now_playing_keys_%1").arg(QString::fromLatin1(QTest::currentDataTag()).toLower().replace(QRegularExpression("[^a-z]+"), "_"))).isEmpty());
        // Cleared after the Tab walk, so that what is found below was sent by the key and not on
        // the way to the control.
        player.fake.clearLog();
        QTest::keyClick(window, Qt::Key(key));
        QTRY_VERIFY2_WITH_TIMEOUT(player.actions().contains(action), qPrintable(player.actions().join(u',')), 5000);
        if (action == u"music_progress") {
            // Forward from the third of the track that plays.
            const int to = player.fake.requests("/music/command").last().queryValue("song_progress").toInt();
            // The track stands at 30 percent. The bounds ask for a step forward of less than ten
            // points and leave its exact size open; a value that is not a number reads as 0 and
            // fails.
            QVERIFY2(to > 30 && to < 40, qPrintable(QString::number(to)));
        }
    }

    // The shell's mini player is a Tab stop of its own, before its keys:
    // Space on it opens now playing as a tap does.
    void theKeyboardOpensNowPlayingFromTheMiniPlayer() {
        Player player;
        QVERIFY(player.start(false));
        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        MyApp& app = stage.app();
        QQuickWindow* window = stage.show(QmlScreenStage::mirroringShellWindow(0), QSize(1180, 820));
        QVERIFY2(window, qPrintable(stage.errorString()));
        QVERIFY(connectAndPlay(app, player));
        QQuickItem* content = window->contentItem();
        QTRY_VERIFY(findShownItem(content, "shellMiniPlayer"));
        QVERIFY(QuickItems::waitAtRest(window));
        QStringList passed;
        QQuickItem* bar = FocusWalk::tabTo(window, QStringLiteral("miniPlayerTapArea"), 200, &passed);
        QVERIFY2(bar, qPrintable(QStringLiteral("Tab never rings the mini player; it passed: ") + passed.join(u' ')));
        // The ring has to be on something inside the mini player, not merely on an item with the
        // right name elsewhere in the shell.
        QVERIFY(findShownItem(content, "shellMiniPlayer")->isAncestorOf(bar));
        QTest::keyClick(window, Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(findShownItem(content, "music-screen"), 15'000);
    }

    // Hovering plus shows its name beside it, not over the transport keys
    // above, and a press on next or the queue right after goes to them.
    void theVolumeTipLeavesNextAndTheQueueFree_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1180x820") << QSize(1180, 820);
        QTest::newRow("420x860") << QSize(420, 860);
    }
    void theVolumeTipLeavesNextAndTheQueueFree() {
        QFETCH(QSize, size);
        Player player;
        QVERIFY(player.start(false));
        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        MyApp& app = stage.app();
        QQuickWindow* window = stage.show(QmlScreenStage::kShellWindow, size);
        QVERIFY2(window, qPrintable(stage.errorString()));
        QVERIFY(connectAndPlay(app, player));
        QQuickItem* content = window->contentItem();
        QQuickItem* page = openNowPlaying(app, window);
        QVERIFY(page);
        QTRY_VERIFY(findShownItem(page, "player-next-button") && findShownItem(page, "player-next-button")->isEnabled());
        QTRY_VERIFY(findShownItem(page, "player-queue-button") && findShownItem(page, "player-volume-plus"));

        // Returns whether the tip appeared within five seconds. It is called again before the
        // queue is pressed, because the click on next has moved the pointer away from plus.
        const auto hoverPlus = [&] {
            QTest::mouseMove(window, QmlItemSearch::pointIn(findShownItem(page, "player-volume-plus"), 0.5));
            return QTest::qWaitFor([&] { return findShownItem(page, "player-volume-plus-tip") != nullptr; }, 5000);
        };
        QVERIFY(hoverPlus());
        QQuickItem* tip = findShownItem(page, "player-volume-plus-tip");
        // Tip and buttons may have different parents, so their rectangles are compared in scene
        // coordinates. Edges that merely touch do not count as an intersection.
        const QRectF tipRect = tip->mapRectToScene(QRectF(0, 0, tip->width(), tip->height()));
        QVERIFY(QRectF(window->contentItem()->boundingRect()).contains(tipRect));
        for (const char* key : {"player-next-button", "player-queue-button"}) {
            QQuickItem* button = findShownItem(page, key);
            QVERIFY2(!tipRect.intersects(button->mapRectToScene(QRectF(0, 0, button->width(), button->height()))), key);
        }
        QVERIFY(!ScreenCapture::save(window, QStringLiteral("now_playing_volume_tip_%1x%2").arg(size.width()).arg(size.height()))
                     .isEmpty());

        player.fake.clearLog();
        // Pressed straight from the hover, with no wait for the tip to go: a tip that lay over the
        // button and took the press would leave the log without a "next".
        click(window, findShownItem(page, "player-next-button"));
        QTRY_VERIFY_WITH_TIMEOUT(player.actions().contains("next"), 5000);

        // And the queue opens its sheet.
        QVERIFY(hoverPlus());
        click(window, findShownItem(page, "player-queue-button"));
        // The list or its spinner will do: either one shows that the sheet is open, even if the
        // queue is still loading.
        QTRY_VERIFY_WITH_TIMEOUT(findShownItem(content, "play-queue-list") || findShownItem(content, "play-queue-spinner"), 10'000);
    }

    // The player learns of a favourite late: its snapshot still says "not a
    // favourite" after the first tap was accepted. The second tap takes back
    // what the first asked for instead of asking for it again.
    void aSecondTapOnTheHeartUndoesTheFirst() {
        Player player;
        QVERIFY(player.start(false));
        // Replaces the route set by start(false), which announced no features, so that the app
        // polls the snapshot this test serves through its own handler.
        player.fake.setRoute("GET", "/service/capabilities",
                             FakeReply::json(R"({"code":200,"sn":"SN-W","phoneIp":"127.0.0.1","features":{"httpNowPlayingV2":true}})"));
        QByteArray stale = kSnapshot;
        stale.replace(R"("path":"/music/kind_of_blue/03.flac"})", R"("path":"/music/kind_of_blue/03.flac","favorite":false})");
        stale.replace(R"("supportedPlayModes":[0,1,2]})", R"("supportedPlayModes":[0,1,2],"canFavorite":true,"canUnfavorite":true})");
        // replace() changes nothing and reports nothing when its fragment is not found, so both
        // edits are checked before the test relies on them.
        QVERIFY(stale.contains("favorite\":false") && stale.contains("canUnfavorite"));
        int served = 0;
        // One answer, then the player keeps the next polls waiting: the snapshot the app holds stays the old one.
        player.fake.setRouteHandler("GET", "/music/now_playing/v2", [&](const RecordedRequest&) {
            // The increment comes after the comparison: the first poll sees 0 and gets the
            // snapshot, the later ones see 1 or more and are left hanging.
            return served++ == 0 ? FakeReply::json(stale) : FakeReply::hang();
        });
        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        MyApp& app = stage.app();
        QQuickWindow* window = stage.show(QmlScreenStage::kShellWindow, QSize(1180, 820));
        QVERIFY2(window, qPrintable(stage.errorString()));
        QCOMPARE(QmlItemSearch::awaitTask(app.deviceSession().connectToDeviceByIp(player.fake.host())), std::optional<bool>(true));
        QTRY_VERIFY_WITH_TIMEOUT(app.deviceSession().currentDeviceValue().nowPlayingV2.has_value(), 10'000);
        // connectAndPlay() is not used here: the current track has to come from the snapshot,
        // together with its favourite state.
        QTRY_VERIFY_WITH_TIMEOUT(app.musicProvider().hasCurrentMusic(), 5000);
        QQuickItem* page = openNowPlaying(app, window);
        QVERIFY(page);
        // The state is read from the name of the drawn image. A missing button or image also reads
        // as not filled, so the button is awaited before the first check.
        const auto heartFilled = [&] {
            QQuickItem* heart = findShownItem(page, "player-favorite-button");
            auto* image = heart ? qvariant_cast<QQuickItem*>(heart->property("contentItem")) : nullptr;
            return image && image->property("source").toString().contains("filled");
        };
        // Lists the wanted states in the order they were sent: "1" for adding the song, "0" for
        // taking it back.
        const auto collects = [&] {
            QStringList out;
            for (const RecordedRequest& r : player.fake.requests("/music/command"))
                if (r.queryValue("action") == "collectSong") out << r.queryValue("song_collect");
            return out;
        };
        QTRY_VERIFY(findShownItem(page, "player-favorite-button") && findShownItem(page, "player-favorite-button")->isEnabled());
        QVERIFY(!heartFilled());
        player.fake.clearLog();
        click(window, findShownItem(page, "player-favorite-button"));
        QTRY_COMPARE_WITH_TIMEOUT(collects(), QStringList{"1"}, 5000);
        // The one snapshot answered still says "not a favourite", so the heart can fill only from
        // what the app itself keeps of the accepted tap. The second click waits for that, since it
        // has to start from the new state.
        QTRY_VERIFY_WITH_TIMEOUT(heartFilled(), 5000);
        click(window, findShownItem(page, "player-favorite-button"));
        // The extra parentheses keep the comma between the braces from being read as a separator
        // of macro arguments.
        QTRY_COMPARE_WITH_TIMEOUT(collects(), (QStringList{"1", "0"}), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!heartFilled(), 5000);
        // Later polls (one every 2 s, more on a slow machine) hang: the stale snapshot was the only one answered.
        QVERIFY(served >= 1);
    }
};

// The moc output included below is needed because the Q_OBJECT class is defined in this .cpp file
// and not in a header.
QTEST_MAIN(TestScreenControlsWire)
#include "tst_screen_controls_wire.moc"
