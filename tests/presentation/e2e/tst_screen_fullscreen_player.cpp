#include "data/services/session/device_session.h"
#include "fake_clock.h"
#include "fake_device_routes.h"
#include "fake_player.h"
#include "my_app.h"
#include "presentation/app/app_root_state.h"
#include "presentation/navigation/player_navigator.h"
#include "presentation/navigation/root_popup_route_provider.h"
#include "presentation/screens/music/player_volume_controller.h"
#include "presentation/widgets/app_clock.h"
#include "providers/music_provider.h"
#include "qml_item_search.h"
#include "qml_screen_stage.h"
#include "quick_items.h"
#include "screen_capture.h"
#include <QJsonDocument>
#include <QPointer>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <optional>

// The remote control page over the real root, connected to a loopback fake
// player: each key and power action is pressed as a user presses it and its
// request is looked for in the player's log.
namespace {

QQuickItem* find(QQuickItem* from, const QString& name) { return QmlItemSearch::find(from, name); }

// A sheet's row has slid fully in: inside the window and still across two frames.
bool slidIn(QQuickWindow* window, const QString& name) {
    return QTest::qWaitFor(
        [&] {
            QQuickItem* row = find(window->contentItem(), name);
            if (!row) return false;
            const double y = row->mapToScene(QPointF(0, 0)).y();
            if (y + row->height() > window->height()) return false;
            QuickItems::waitForFrame(window, 2000);
            return qFuzzyCompare(y + 1, row->mapToScene(QPointF(0, 0)).y() + 1);
        },
        10'000);
}

bool startFullscreenPlayer(FakePlayer& fake) {
    if (!fake.start()) return false;
    fake.setRoute("GET", "/service/connection", FakeReply::json(R"({"code":1,"sn":"SN-R","deviceName":"Den"})"));
    fake.setRoute("GET", "/service/ping", FakeReply::json(R"({"code":200})"));
    fake.setRoute("GET", "/service/capabilities", FakeReply::json(R"({"code":200,"sn":"SN-R","features":{}})"));
    fake.setRoute("GET", "/music/current_playlist/current_playing", FakeReply::json(FakeDeviceRoutes::currentPlaylist(2, 2)));
    fake.setRoute("GET", "/settings/audio/status",
                  FakeReply::json(R"({"code":200,"data":{"currentVolume":"40","maxVolumeLimit":"0"}})"));
    fake.setRoute("GET", "/device/standby-timer",
                  FakeReply::json(R"({"code":200,"data":{"active":false,"selectedDelayMillis":0}})"));
    fake.setDefaultReply(FakeReply::json(R"({"code":200,"status":"success","data":true})"));
    return true;
}

// The keys the player received, in order: directions and system keys alike.
QStringList keys(const FakePlayer& fake) {
    QStringList out;
    for (const RecordedRequest& r : fake.requests("/remote/key")) {
        const QJsonObject body = QJsonDocument::fromJson(r.body).object();
        out << (body.contains("direction") ? body.value("direction").toString() : body.value("key").toString());
    }
    return out;
}
}  // namespace

class TestScreenFullscreenPlayer : public QObject {
    Q_OBJECT

    static void click(QQuickWindow* window, QQuickItem* item, QPointF at = {0.5, 0.5}) {
        QVERIFY2(item, "no such control");
        QVERIFY2(item->isEnabled(), qPrintable(item->objectName() + " is disabled"));
        const QPointF p = item->mapToScene(QPointF(item->width() * at.x(), item->height() * at.y()));
        QTest::mouseClick(window, Qt::LeftButton, {}, p.toPoint());
    }

    // The shell at `size`, the root connected to `fake`, and the remote control
    // page opened (on `pageClock` when given) and settled over it; null when any step did not happen.
    static QQuickItem* openRemotePage(QmlScreenStage& stage, FakePlayer& fake, QSize size, QQuickWindow*& window,
                                      Clock* pageClock = nullptr) {
        MyApp& app = stage.app();
        window = stage.show(QmlScreenStage::kShellWindow, size);
        if (!window) return nullptr;
        if (QmlItemSearch::awaitTask(app.deviceSession().connectToDeviceByIp(fake.host())) != std::optional<bool>(true)) return nullptr;
        if (!QTest::qWaitFor([&] { return app.deviceSession().isCurrentDeviceHealthy(); }, 5000)) return nullptr;
        QQuickItem* content = window->contentItem();
        std::optional<AppClock> served;
        if (pageClock) served.emplace(*pageClock);
        app.playerNavigator().openFullscreenPlayer(find(content, "shell"));
        if (!QTest::qWaitFor([&] { return find(content, "fullscreen-player-screen"); }, 15'000)) return nullptr;
        QQuickItem* page = find(content, "fullscreen-player-screen");
        const bool settled = QTest::qWaitFor([&] { return qAbs(page->mapToScene(QPointF(0, 0)).y()) < 0.5; }, 15'000);
        return settled ? page : nullptr;
    }

private slots:
    void everyControlReachesThePlayer_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1180x820") << QSize(1180, 820);
        QTest::newRow("420x860") << QSize(420, 860);
    }
    void everyControlReachesThePlayer() {
        QFETCH(QSize, size);
        FakePlayer fake;
        QVERIFY(startFullscreenPlayer(fake));
        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        MyApp& app = stage.app();
        QQuickWindow* window = nullptr;
        QQuickItem* page = openRemotePage(stage, fake, size, window);
        QVERIFY2(page, qPrintable(stage.errorString()));
        QQuickItem* content = window->contentItem();
        // Opening reads what the player plays and shows it.
        QTRY_VERIFY_WITH_TIMEOUT(fake.requestCount("/music/current_playlist/current_playing") > 0, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(app.musicProvider().state().track.currentMusic.has_value(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(find(page, "remote-control-play-pause")->isEnabled(), 5000);

        fake.clearLog();
        QQuickItem* pad = find(page, "remote-control-touchpad");
        // One press at a time: each key travels on its own request.
        const auto press = [&](QQuickItem* item, QPointF at, const QString& key) {
            const int before = int(keys(fake).size());
            click(window, item, at);
            return QTest::qWaitFor([&] { return keys(fake).size() > before; }, 5000) && keys(fake).last() == key;
        };
        QVERIFY(press(pad, {0.5, 0.1}, "up"));
        QVERIFY(press(pad, {0.9, 0.5}, "right"));
        QVERIFY(press(pad, {0.5, 0.5}, "ok"));
        // A swipe from the centre, 40 pixels right and 10 up, presses "right" once.
        const QPointF centre = pad->mapToScene(QPointF(pad->width() / 2, pad->height() / 2));
        const int beforeSwipe = int(keys(fake).size());
        QTest::mousePress(window, Qt::LeftButton, {}, centre.toPoint());
        for (int i = 1; i <= 8; ++i) QTest::mouseMove(window, (centre + QPointF(5 * i, -1.25 * i)).toPoint());
        QTest::mouseRelease(window, Qt::LeftButton, {}, (centre + QPointF(40, -10)).toPoint());
        QTRY_VERIFY_WITH_TIMEOUT(keys(fake).size() > beforeSwipe, 5000);
        const QString padShot = QStringLiteral("fullscreen_player_touchpad_%1x%2").arg(size.width()).arg(size.height());
        QVERIFY(!ScreenCapture::save(window, padShot, 300).isEmpty());
        QVERIFY(press(find(page, "remote-control-home"), {0.5, 0.5}, "home"));
        QVERIFY(press(find(page, "remote-control-back"), {0.5, 0.5}, "back"));
        QCOMPARE(keys(fake), (QStringList{"up", "right", "ok", "right", "home", "back"}));

        click(window, find(page, "remote-control-play-pause"));
        QTRY_VERIFY_WITH_TIMEOUT(fake.requestCount("/music/command") > 0, 5000);

        // Power: screen off needs no question.
        click(window, find(page, "remote-control-power"));
        QVERIFY(slidIn(window, "device-management-screenOff"));
        const QString shot = QStringLiteral("fullscreen_player_power_%1x%2").arg(size.width()).arg(size.height());
        QVERIFY(!ScreenCapture::save(window, shot, 300).isEmpty());
        click(window, find(content, "device-management-screenOff"));
        QTRY_COMPARE_WITH_TIMEOUT(fake.requestCount("/device/screen-off"), 1, 5000);

        // The timer sheet opens on what the player reports; 30 minutes goes out in ms.
        QTRY_VERIFY_WITH_TIMEOUT(!find(content, "device-management-screenOff"), 5000);
        click(window, find(page, "remote-control-power"));
        QVERIFY(slidIn(window, "device-management-timer"));
        click(window, find(content, "device-management-timer"));
        QVERIFY(slidIn(window, "standby-timer-minutes30"));
        click(window, find(content, "standby-timer-minutes30"));
        QTRY_COMPARE_WITH_TIMEOUT(fake.requests("/device/standby-timer").size(), 2, 5000);  // the read, then the write
        QVERIFY2(fake.requests("/device/standby-timer").last().body.contains("1800000"),
                 fake.requests("/device/standby-timer").last().body.constData());

        QTRY_VERIFY_WITH_TIMEOUT(!find(content, "standby-timer-minutes30"), 5000);
        const QString name = QStringLiteral("fullscreen_player_%1x%2").arg(size.width()).arg(size.height());
        QVERIFY(!ScreenCapture::save(window, name, 300).isEmpty());

        // Close goes back to where it was opened from.
        click(window, find(page, "remote-control-close"));
        QTRY_VERIFY_WITH_TIMEOUT(!find(content, "fullscreen-player-screen"), 10'000);
    }

    // Standby and restart ask first; an answer other than the confirm button
    // sends nothing, the confirm button sends the command.
    void aDismissedStandbyOrRestartSendsNothing_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("sentPath");  // empty: nothing may go out
        QTest::newRow("standby, Escape") << "standby" << "escape" << "";
        QTest::newRow("standby, tap outside") << "standby" << "outside" << "";
        QTest::newRow("restart, Escape") << "restart" << "escape" << "";
        QTest::newRow("restart, tap outside") << "restart" << "outside" << "";
        QTest::newRow("standby, confirmed") << "standby" << "confirm" << "/device/shutdown";
        QTest::newRow("restart, confirmed") << "restart" << "confirm" << "/settings/command";
    }
    void aDismissedStandbyOrRestartSendsNothing() {
        QFETCH(QString, action);
        QFETCH(QString, answer);
        QFETCH(QString, sentPath);
        FakePlayer fake;
        QVERIFY(startFullscreenPlayer(fake));
        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        MyApp& app = stage.app();
        QQuickWindow* window = nullptr;
        QQuickItem* page = openRemotePage(stage, fake, QSize(420, 860), window);
        QVERIFY2(page, qPrintable(stage.errorString()));
        QQuickItem* content = window->contentItem();

        click(window, find(page, "remote-control-power"));
        QVERIFY(slidIn(window, "device-management-" + action));
        fake.clearLog();
        click(window, find(content, "device-management-" + action));
        // Open, and the top of the root's popups that the back key closes first.
        // A confirmed standby lets go of the player and its page, which may take the dialog with it.
        QPointer<QObject> dialog = window->findChild<QObject*>(QStringLiteral("appConfirmationDialog"));
        QVERIFY(dialog);
        QTRY_VERIFY_WITH_TIMEOUT(dialog->property("opened").toBool(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(app.rootPopupRoutes().topPopup(), dialog.data(), 5000);
        QQuickItem* confirm = find(content, "appConfirmationConfirm");
        QVERIFY(confirm && QuickItems::waitForFrame(window));
        if (answer == "confirm") {
            click(window, confirm);
        } else if (answer == "escape") {
            QTest::keyClick(window, Qt::Key_Escape);
        } else {
            QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(10, 10));
        }
        QTRY_VERIFY_WITH_TIMEOUT(!dialog || !dialog->property("visible").toBool(), 5000);
        if (!sentPath.isEmpty()) {
            QTRY_COMPARE_WITH_TIMEOUT(fake.requestCount(sentPath), 1, 5000);
            return;
        }
        // A command the user did ask for afterwards arrives; nothing went before it.
        click(window, find(page, "remote-control-power"));
        QVERIFY(slidIn(window, "device-management-screenOff"));
        click(window, find(content, "device-management-screenOff"));
        QTRY_COMPARE_WITH_TIMEOUT(fake.requestCount("/device/screen-off"), 1, 5000);
        QStringList posted;
        for (const RecordedRequest& r : fake.requests())
            if (r.method == "POST") posted << r.path;
        QCOMPARE(posted, QStringList{"/device/screen-off"});
        QVERIFY2(fake.framesReceived().filter("restart").isEmpty(), "a restart frame went out");
        QVERIFY(app.deviceSession().isCurrentDeviceHealthy());
    }

    // From the keyboard alone: Tab reaches the touchpad and the volume slider;
    // the arrow keys press the pad's arrows, Space and Enter confirm, and an
    // arrow on the slider sends the player a new volume.
    void theTouchpadAndVolumeTakeTheKeyboard() {
        FakePlayer fake;
        QVERIFY(startFullscreenPlayer(fake));
        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        QQuickWindow* window = nullptr;
        QQuickItem* page = openRemotePage(stage, fake, QSize(1180, 820), window);
        QVERIFY2(page, qPrintable(stage.errorString()));
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window));
        const auto tabTo = [&](QQuickItem* item) {
            for (int press = 0; press < 80 && item; ++press) {
                QTest::keyClick(window, Qt::Key_Tab);
                if (item->hasActiveFocus()) return true;
            }
            return false;
        };
        QQuickItem* pad = find(page, "remote-control-touchpad");
        QVERIFY2(tabTo(pad), "the touchpad is never a Tab stop");
        QVERIFY(pad->property("visualFocus").toBool());
        QVERIFY(!ScreenCapture::save(window, QStringLiteral("fullscreen_player_touchpad_ring"), 0).isEmpty());
        fake.clearLog();
        for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Right, Qt::Key_Space, Qt::Key_Return}) {
            const int before = int(keys(fake).size());
            QTest::keyClick(window, key);
            QVERIFY(QTest::qWaitFor([&] { return keys(fake).size() > before; }, 5000));
        }
        QCOMPARE(keys(fake), (QStringList{"up", "right", "ok", "ok"}));

        // The player's volume (40 of 64) is known before a key moves it.
        QQuickItem* value = find(page, "player-volume-value");
        QTRY_COMPARE_WITH_TIMEOUT(value->property("text").toString(), QString("-24db"), 5000);
        QQuickItem* slider = find(page, "player-volume-slider");
        QVERIFY2(tabTo(slider), "the volume slider is never a Tab stop");
        QTest::keyClick(window, Qt::Key_Right);
        QTRY_VERIFY_WITH_TIMEOUT(value->property("text").toString() != QString("-24db"), 5000);
        const auto volumeSent = [&] {
            for (const RecordedRequest& r : fake.requests("/settings/command"))
                if (QJsonDocument::fromJson(r.body).object().value("operate").toString() == "changeVolume") return true;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(volumeSent(), 5000);
    }

    // Plus held past the long press raises the volume at the slider's pace
    // (14 steps a second, on the test's clock), each step sent to the player,
    // until the limit or the release; a hold is no tap.
    void holdingPlusKeepsRaisingTheVolume() {
        FakePlayer fake;
        QVERIFY(startFullscreenPlayer(fake));
        // The player reports the volume it was last given.
        QString volume = "40";
        fake.setRouteHandler("GET", "/settings/audio/status", [&](const RecordedRequest&) {
            return FakeReply::json(QJsonDocument(QJsonObject{{"code", 200},
                                                             {"data", QJsonObject{{"currentVolume", volume},
                                                                                  {"maxVolumeLimit", "0"}}}})
                                       .toJson(QJsonDocument::Compact));
        });
        QStringList sent;
        fake.setRouteHandler("POST", "/settings/command", [&](const RecordedRequest& r) {
            const QJsonObject body = QJsonDocument::fromJson(r.body).object();
            if (body.value("operate").toString() != "changeVolume") return FakeReply::json(R"({"code":200,"data":true})");
            // Sent in dB; reported raw, 0…64.
            sent << body.value("volume_value").toString();
            volume = QString::number(sent.last().toInt() + 64);
            return FakeReply::json(R"({"code":200,"data":true})");
        });
        // Outlives the page, whose volume keys take their timers from it.
        FakeClock fakeClock;
        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        QQuickWindow* window = nullptr;
        QQuickItem* page = openRemotePage(stage, fake, QSize(420, 860), window, &fakeClock);
        QVERIFY2(page, qPrintable(stage.errorString()));
        QQuickItem* value = find(page, "player-volume-value");
        QVERIFY(value);
        QTRY_COMPARE_WITH_TIMEOUT(value->property("text").toString(), QString("-24db"), 5000);
        auto* volumeRow = find(page, "player-volume-row");
        auto* controller = qvariant_cast<PlayerVolumeController*>(volumeRow->property("controller"));
        QVERIFY(controller);

        QQuickItem* plus = find(page, "player-volume-plus");
        QVERIFY(plus && plus->isEnabled());
        QTest::mousePress(window, Qt::LeftButton, {}, QmlItemSearch::pointIn(plus, 0.5));
        fakeClock.advance(PlayerVolumeController::kLongPressMs - 1);
        QVERIFY(!controller->holding());
        QCOMPARE(value->property("text").toString(), QString("-24db"));
        fakeClock.advance(1);
        QVERIFY(controller->holding());
        fakeClock.advance(1000);
        QCOMPARE(value->property("text").toString(), QString("-10db"));  // 14 steps in the second
        QTRY_COMPARE_WITH_TIMEOUT(sent.isEmpty() ? QString() : sent.last(), QString("-10"), 5000);  // the player's dB
        // Held on, it stops at the limit and sends nothing past it.
        fakeClock.advance(2000);
        QCOMPARE(value->property("text").toString(), QString("0db"));
        QTRY_COMPARE_WITH_TIMEOUT(sent.last(), QString("0"), 5000);
        QTest::mouseRelease(window, Qt::LeftButton, {}, QmlItemSearch::pointIn(plus, 0.5));
        QVERIFY(!controller->holding());
        QTRY_COMPARE_WITH_TIMEOUT(value->property("text").toString(), QString("0db"), 5000);
        for (int i = 1; i < sent.size(); ++i) QVERIFY2(sent[i].toInt() > sent[i - 1].toInt(), qPrintable(sent.join(',')));

        // Lowered again by hand, released after the hold: nothing moves on.
        const qsizetype before = sent.size();
        QTest::mousePress(window, Qt::LeftButton, {}, QmlItemSearch::pointIn(find(page, "player-volume-minus"), 0.5));
        QTest::mouseRelease(window, Qt::LeftButton, {}, QmlItemSearch::pointIn(find(page, "player-volume-minus"), 0.5));
        QCOMPARE(value->property("text").toString(), QString("-1db"));
        QTest::mousePress(window, Qt::LeftButton, {}, QmlItemSearch::pointIn(plus, 0.5));
        fakeClock.advance(PlayerVolumeController::kLongPressMs + 50);
        QTest::mouseRelease(window, Qt::LeftButton, {}, QmlItemSearch::pointIn(plus, 0.5));
        fakeClock.advance(2000);
        QCOMPARE(value->property("text").toString(), QString("-1db"));  // the hold had no step due yet; no tap on release
        QTRY_COMPARE_WITH_TIMEOUT(sent.size(), before + 1, 5000);
    }

    void withoutAPlayerPowerOffersTheWayBack() {
        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        MyApp& app = stage.app();
        QQuickWindow* window = stage.show(QmlScreenStage::kShellWindow, QSize(420, 860));
        QVERIFY2(window, qPrintable(stage.errorString()));
        QQuickItem* content = window->contentItem();
        app.playerNavigator().openFullscreenPlayer(find(content, "shell"));
        QTRY_VERIFY_WITH_TIMEOUT(find(content, "fullscreen-player-screen"), 15'000);
        QQuickItem* page = find(content, "fullscreen-player-screen");
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(page->mapToScene(QPointF(0, 0)).y()) < 0.5, 15'000);
        QVERIFY(!find(page, "remote-control-play-pause")->isEnabled());
        QCOMPARE(find(page, "remote-control-artist")->property("text").toString(), QString("---"));
        click(window, find(page, "remote-control-power"));
        QVERIFY(slidIn(window, "deviceDisconnectedReconnect"));
        QVERIFY(!ScreenCapture::save(window, "fullscreen_player_disconnected_420x860", 300).isEmpty());
        // The app's window starts the shell again on the Devices tab, with no remote page left.
        QSignalSpy devicesTab(&app.rootState(), &AppRootState::deviceTabRequested);
        click(window, find(content, "deviceDisconnectedReconnect"));
        QTRY_COMPARE_WITH_TIMEOUT(devicesTab.size(), 1, 5000);
        QCOMPARE(devicesTab.first().at(0).toInt(), 2);
    }
};

QTEST_MAIN(TestScreenFullscreenPlayer)
#include "tst_screen_fullscreen_player.moc"
