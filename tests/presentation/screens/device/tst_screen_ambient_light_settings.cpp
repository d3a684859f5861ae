/*
 * Checks how the ambient light controller turns the player's raw fields into mode, percent and
 * hue, and how clicks, keys and movements on the page go back as commands. The stage's fake player
 * writes each command into the same info that its reads serve, so a confirming read returns what
 * was just sent. Delayed sends wait for a clock that the tests advance by hand, and replies need
 * the event loop to run. That lets the tests count commands and reads exactly.
 */
#include "fake_player.h"
#include "generated/l10n/qml_catalogue.h"
#include "my_app.h"
#include "presentation/screens/device/ambient_light_settings_controller.h"
#include "providers/toast_utils.h"
#include "qml_item_search.h"
#include "settings_page_stage.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QTest>

namespace {
const QString kAmbientLightPage = QStringLiteral("qrc:/Vessany/presentation/screens/device/AmbientLightSettingsScreen.qml");

// A player whose light is on, rotating, sky blue at full brightness; it keeps
// what it is told, so confirming reads find it.
struct AmbientLightStage : SettingsPageStage {
    // The stage's controller under its real type. It is null until open() has set it, so each test
    // calls open() first.
    AmbientLightSettingsController* light = nullptr;
    // The display fields are filled in before start() so that the first read finds them. The log
    // is cleared last, so commands and reads are counted from zero once this returns true.
    bool open(QSize size, const QString& language = QStringLiteral("en")) {
        auto& display = device.info.data.display;
        display.ambientLightSupported = true;
        display.ambientLightStatus = true;
        display.ambientLightMode = 1;
        display.ambientLightRed = 0;
        display.ambientLightGreen = 128;
        display.ambientLightBlue = 255;
        display.ambientLightBrightness = 255;
        if (!start(kAmbientLightPage, size, language)) return false;
        // The handler captures this, so the stage must stay at its address for as long as the
        // player can answer requests.
        api.player.setRouteHandler("POST", "/settings/command", [this](const RecordedRequest& r) {
            apply(QJsonDocument::fromJson(r.body).object());
            return FakeReply::json(R"({"code":200,"data":true})");
        });
        light = qobject_cast<AmbientLightSettingsController*>(controller);
        light->start();
        // Waiting for 100 percent proves that the player's values have arrived: 255 of 255 is 100,
        // while a controller with nothing reported stands at 50.
        if (!QTest::qWaitFor([&] { return !light->loading() && light->brightnessPercent() == 100; }, 15000)) return false;
        api.player.clearLog();
        return true;
    }
    // For the switch and the mode, "operate" names the key that holds the value: operate
    // "changeAmbientLightMode" with changeAmbientLightMode 2 sets the mode to 2. A colour command
    // has four keys of its own, and one left out is stored as 0. Other operations change nothing.
    void apply(const QJsonObject& c) {
        auto& d = device.info.data.display;
        const QString op = c.value("operate").toString();
        if (op == u"changeAmbientLightEnabled") d.ambientLightStatus = c.value(op).toBool();
        if (op == u"changeAmbientLightMode") d.ambientLightMode = c.value(op).toInt();
        if (op == u"changeAmbientLightColor") {
            d.ambientLightRed = c.value("ambientLightRed").toInt();
            d.ambientLightGreen = c.value("ambientLightGreen").toInt();
            d.ambientLightBlue = c.value("ambientLightBlue").toInt();
            d.ambientLightBrightness = c.value("ambientLightBrightness").toInt();
        }
    }
    // Counts since the last clearLog(), so compare it with an earlier value or clear the log
    // first.
    int reads() const { return api.player.requestCount("/settings/get_info"); }
};
}  // namespace

class TestScreenAmbientLightSettings : public QObject {
    Q_OBJECT

private slots:
    void readsTheLightOnce_data() {
        QTest::addColumn<QJsonObject>("display");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("hue");
        QTest::addColumn<bool>("enabled");
        // These are the controller's defaults: mode 0, 50 percent, hue 47, switched on. The next
        // row shows that an unknown mode falls back to 0 and leaves the rest alone.
        QTest::newRow("nothing reported") << QJsonObject{} << 0 << 50 << 47 << true;
        QTest::newRow("unknown mode") << QJsonObject{{"ambient_light_mode", 5}} << 0 << 50 << 47 << true;
        QTest::newRow("blue, full, off")
            << QJsonObject{{"ambient_light_red", 0}, {"ambient_light_green", 0}, {"ambient_light_blue", 255},
                           {"ambient_light_brightness", 255}, {"ambient_light_status", false}, {"ambient_light_mode", 2}}
            << 2 << 100 << 240 << false;
        // Each channel is clamped to 0..255 before the hue is worked out: 900, -4, 0 becomes 255,
        // 0, 0, which is pure red at hue 0. Brightness 300 becomes 255 and so 100 percent.
        QTest::newRow("out of range clamped")
            << QJsonObject{{"ambient_light_red", 900}, {"ambient_light_green", -4}, {"ambient_light_blue", 0},
                           {"ambient_light_brightness", 300}}
            << 0 << 100 << 0 << true;
    }
    void readsTheLightOnce() {
        QFETCH(QJsonObject, display);
        QFETCH(int, mode);
        QFETCH(int, percent);
        QFETCH(int, hue);
        QFETCH(bool, enabled);
        ApiTestFixture api;
        QVERIFY(api.start());
        FakeSettingsDevice device;
        QJsonObject info = device.info.toJson();
        // QJsonObject has value semantics, so data is a copy: the new display goes into data, and
        // data has to be put back into info. Replacing display as a whole makes the keys a row
        // leaves out truly absent.
        QJsonObject data = info.value("data").toObject();
        data.insert("display", display);
        info.insert("data", data);
        api.player.setRoute("GET", "/settings/get_info", FakeReply::json(QJsonDocument(info).toJson(QJsonDocument::Compact)));
        WebSocketServiceHarness ws;
        DeviceSettingsProvider provider({*api.clients->deviceSettings, *api.api, ws.service, api.clock});
        provider.setHttpMainConnectionChecker([] { return true; });
        provider.bindAudioDevice(QStringLiteral("sn:SN-1"));
        // Declared after the provider it is given, so it is destroyed first and does not outlive
        // it. The provider in turn comes after the api and ws objects it refers to.
        AmbientLightSettingsController controller(api.clock);
        controller.setSettings(&provider);
        controller.start();
        QTRY_VERIFY(!controller.loading());
        QCOMPARE(controller.lightMode(), mode);
        QCOMPARE(controller.brightnessPercent(), percent);
        // The hue is a floating-point value, so it is rounded before it is compared with a whole
        // degree.
        QCOMPARE(qRound(controller.hue()), hue);
        QCOMPARE(controller.enabled(), enabled);
    }

    void pressesReachThePlayer_data() { QmlScreenStage::addLanguageWindowSizes(); }
    void pressesReachThePlayer() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        AmbientLightStage s;
        QVERIFY(s.open(size, language));
        QTRY_VERIFY(s.item("ambientLightCard") && s.item("ambientLightCard")->isVisible());
        QCOMPARE(s.item("ambientLightBrightnessPercent")->property("text").toString(), QString("100%"));
        QVERIFY(!s.shot("ambient_light_" + suffix).isEmpty());

        // Breathing is mode 2; the player's read confirms it.
        QVERIFY(s.click("ambientLightMode-2"));
        QTRY_COMPARE(s.commands().size(), 1);
        QCOMPARE(s.commands().last().value("changeAmbientLightMode").toInt(), 2);
        // The command arriving is not the end of the change. The mode is checked once updating()
        // has gone back to false.
        QTRY_VERIFY(!s.light->updating());
        QCOMPARE(s.light->lightMode(), 2);

        // A tap on the strip: one confirmed send, the hue under the pointer, left to right in every language.
        QVERIFY(s.click("ambientLightColorStrip", 1.0 / 3));
        QTRY_COMPARE(s.commands().size(), 2);
        const QJsonObject color = s.commands().last();
        QCOMPARE(color.value("operate").toString(), QString("changeAmbientLightColor"));
        QCOMPARE(color.value("ambientLightGreen").toInt(), 255);
        QVERIFY(color.value("ambientLightRed").toInt() < 10);
        QVERIFY(color.value("ambientLightBlue").toInt() < 10);
        // Twice the 100 ms rest after which a movement is sent. A delayed send left over from the
        // tap would show up as a third command.
        s.api.clock.advance(200);
        QCoreApplication::processEvents();
        QCOMPARE(s.commands().size(), 2);

        // Off: the body dims and a pending debounce sends nothing.
        QVERIFY(s.click("ambientLightPowerSwitch"));
        QTRY_COMPARE(s.commands().size(), 3);
        QCOMPARE(s.commands().last().value("changeAmbientLightEnabled").toBool(), false);
        QTRY_VERIFY(!s.light->updating());
        // With the light on, this change would be sent after the 100 ms below. With it off, the
        // count must stay at 3.
        s.light->setBrightness(10);
        s.api.clock.advance(100);
        QCoreApplication::processEvents();
        QCOMPARE(s.commands().size(), 3);
    }

    // Tab reaches the colour strip; Right turns the hue up the strip and, let go, sends that colour once.
    void theArrowKeysTurnTheHue() {
        AmbientLightStage s;
        QVERIFY(s.open(QSize(1440, 900), "en"));
        QTRY_VERIFY(s.item("ambientLightCard") && s.item("ambientLightCard")->isVisible());
        QQuickItem* strip = s.item("ambientLightColorStrip");
        QVERIFY(strip);
        // Only an active window has an active focus item, so the window must be active before Tab
        // can be followed.
        s.window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(s.window));
        // The limit of 30 keeps the loop finite if Tab does not reach the strip; the comparison
        // below then reports it.
        for (int i = 0; i < 30 && s.window->activeFocusItem() != strip; ++i) QTest::keyClick(s.window, Qt::Key_Tab);
        QCOMPARE(s.window->activeFocusItem(), strip);
        const qsizetype sent = s.commands().size();
        const double before = s.light->hue();
        QTest::keyClick(s.window, Qt::Key_Right);
        QTRY_COMPARE(s.commands().size(), sent + 1);
        // One press is 5 degrees. The stage's colour 0, 128, 255 has a hue of about 209.9, so it
        // goes from 210 to 215 after rounding.
        QCOMPARE(qRound(s.light->hue()), qRound(before) + 5);
        // The expected colour goes through the controller's own conversion, so it is rounded in
        // the same way as the one sent.
        const QColor shown = AmbientLightSettingsController::colorOfHue(s.light->hue());
        const QJsonObject color = s.commands().last();
        QCOMPARE(color.value("operate").toString(), QString("changeAmbientLightColor"));
        QCOMPARE(color.value("ambientLightRed").toInt(), shown.red());
        QCOMPARE(color.value("ambientLightGreen").toInt(), shown.green());
    }

    // Movements 100 ms apart never send; the send after the rest carries the last values and re-reads nothing.
    void restingPointerSendsOnce() {
        AmbientLightStage s;
        QVERIFY(s.open(QSize(420, 860)));
        const int readsBefore = s.reads();
        // With a strip width of 360 the position equals the hue. Four steps of 99 ms add up to 396
        // ms, so the absence of a send shows that each movement starts the 100 ms wait afresh.
        for (int x : {10, 40, 80, 120}) {
            s.light->updateColor(x, 360);
            s.api.clock.advance(99);
        }
        // 51 is on the player's 0..255 scale, not a percentage, and arrives in the command
        // unchanged. It shares one command with the last hue, 120.
        s.light->setBrightness(51);
        QCoreApplication::processEvents();
        QVERIFY(s.commands().isEmpty());
        s.api.clock.advance(100);
        QTRY_COMPARE(s.commands().size(), 1);
        const QJsonObject sent = s.commands().first();
        QCOMPARE(sent.value("ambientLightBrightness").toInt(), 51);
        QCOMPARE(qRound(AmbientLightSettingsController::hueOf(sent.value("ambientLightRed").toInt(),
                                                              sent.value("ambientLightGreen").toInt(),
                                                              sent.value("ambientLightBlue").toInt())),
                 120);
        QCoreApplication::processEvents();
        QCOMPARE(s.reads(), readsBefore);
    }

    // One send in flight, one more waiting: later requests collapse into it, latest values, confirmed.
    void oneInFlightOnePending() {
        AmbientLightStage s;
        QVERIFY(s.open(QSize(420, 860)));
        // updateColor also starts the delayed send, but the clock is not advanced here, so only
        // the sendColor calls lead to commands.
        s.light->updateColor(0, 360);
        s.light->sendColor(false);  // in flight until the loop runs
        s.light->updateColor(60, 360);
        s.light->sendColor(false);
        s.light->setBrightness(200);
        s.light->sendColor(true);
        s.light->updateColor(240, 360);
        // The last request asks for no confirmation, yet the one before it did. Merging must keep
        // that wish, which the read awaited below shows.
        s.light->sendColor(false);
        QTRY_COMPARE(s.commands().size(), 2);
        QCoreApplication::processEvents();
        QTRY_VERIFY(s.reads() >= 1);  // the waiting one was confirmed
        const QJsonObject last = s.commands().last();
        QCOMPARE(last.value("ambientLightBlue").toInt(), 255);
        QCOMPARE(last.value("ambientLightRed").toInt(), 0);
        QCOMPARE(last.value("ambientLightBrightness").toInt(), 200);
        QCOMPARE(s.commands().first().value("ambientLightRed").toInt(), 255);
    }

    // A player that reports no light refuses every change and the user is told.
    void unsupportedLightRefuses() {
        AmbientLightStage s;
        QVERIFY(s.open(QSize(420, 860)));
        auto& display = s.device.info.data.display;
        display.ambientLightSupported.reset();
        display.ambientLightMode.reset();
        // The page was opened with a supported light, so the controller learns that the support is
        // gone only through this read.
        QCOMPARE(QmlItemSearch::awaitTask(s.provider->requestDeviceSettings()), std::optional<bool>(true));
        s.api.player.clearLog();
        QVERIFY(s.click("ambientLightMode-0"));
        QTRY_VERIFY(s.screen.app().toasts().messages().contains(s.screen.app().catalogue().message("ambientLightSaveFailed")));
        // Mode 1 is what the stage was opened with. The button pressed stands for 0, which is also
        // the fallback mode, so 1 rules out both an applied press and a reset to the default.
        QCOMPARE(s.light->lightMode(), 1);
        QVERIFY(s.commands().isEmpty());
    }
};

QTEST_MAIN(TestScreenAmbientLightSettings)
#include "tst_screen_ambient_light_settings.moc"
