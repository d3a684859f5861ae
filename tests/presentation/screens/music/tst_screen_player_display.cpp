/*
 * Opens the now-playing page in a real window against a fake player on loopback, presses the
 * controls of its display sheet, and checks what the player was asked and what the user is then
 * shown. Each test starts the fake, gives it its routes, builds the stage and only then opens the
 * sheet, because connecting already needs the replies in place. The fake's request log and the
 * app's toasts are the evidence for a choice, the sheet's controller for the VU state. The second
 * test varies only the style list reply, to reach each message the sheet can give instead of a
 * grid.
 */
#include "data/services/session/device_session.h"
#include "fake_player.h"
#include "my_app.h"
#include "presentation/navigation/player_navigator.h"
#include "presentation/screens/music/display/player_display_sheet_controller.h"
#include "providers/music_provider.h"
#include "providers/toast_utils.h"
#include "qml_screen_stage.h"
#include "quick_items.h"
#include "screen_capture.h"
#include <QCoroTask>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using QuickItems::findVisible;

// The now-playing page's display sheet over the real root, connected to a
// loopback player that knows display styles and lists its VU styles. Each
// choice is pressed as a user presses it and looked for in the player's log.
namespace {
// Used both to install the route and to count its requests, so the log is searched for the same
// path the fake answers.
const QString kDisplay = QStringLiteral("/player/display");

// A body that is not a JSON object gives an empty object, so a lookup in it yields an empty string
// and the comparison fails instead of crashing.
QJsonObject bodyOf(const RecordedRequest& r) { return QJsonDocument::fromJson(r.body).object(); }

bool connectTo(MyApp& app, FakePlayer& player) {
    // Shared with the coroutine, which may still be waiting when the ten seconds are over; its
    // late write then lands in memory it keeps alive itself.
    auto done = std::make_shared<std::optional<bool>>();
    // Everything arrives as a parameter and nothing is captured: a coroutine's frame keeps its
    // parameters, while the captures would die with this temporary lambda at the end of the
    // statement.
    [](DeviceSession* s, QString host, std::shared_ptr<std::optional<bool>> out) -> QCoro::Task<> {
        *out = co_await s->connectToDeviceByIp(host);
    }(&app.deviceSession(), player.host(), done);
    (void)QTest::qWaitFor([&] { return done->has_value(); }, 10'000);
    // An empty value means the wait ran out, so a timeout and a refused connection both return
    // false.
    return *done == std::optional<bool>(true);
}
}  // namespace

class TestScreenPlayerDisplay : public QObject {
    Q_OBJECT

    static constexpr char kCatalogue[] =
        R"({"code":1,"protocolVersion":1,"styles":["twin","needle","classic"],"lastSelectedStyleId":"twin"})";

    // The catalogue is the one reply that differs between tests. The fake must already be started;
    // the default reply at the end answers each path that has no route of its own.
    static void startPlayer(FakePlayer& fake, const FakeReply& catalogue) {
        fake.setRoute("GET", "/service/connection", FakeReply::json(R"({"code":1,"sn":"SN-D","deviceName":"Den"})"));
        fake.setRoute("GET", "/service/ping", FakeReply::json(R"({"code":200})"));
        fake.setRoute("GET", "/service/capabilities",
                      FakeReply::json(R"({"code":200,"sn":"SN-D","phoneIp":"127.0.0.1",)"
                                      R"("features":{"httpPlayerDisplayStylesV1":true}})"));
        fake.setRoute("GET", "/player/display/vu/styles", catalogue);
        // Applies what it is asked and echoes it.
        fake.setRouteHandler("POST", kDisplay, [](const RecordedRequest& r) {
            // Starting from the request keeps its target or styleId in the answer, so the app
            // reads back exactly what it sent.
            QJsonObject reply = bodyOf(r);
            reply.insert("code", 1);
            reply.insert("status", "applied");
            return FakeReply::json(QJsonDocument(reply).toJson(QJsonDocument::Compact));
        });
        fake.setDefaultReply(FakeReply::json(R"({"code":200,"status":"success"})"));
    }

    // Scrolls the sheet until `item` is in view, then clicks its centre.
    static void press(QQuickWindow* window, QQuickItem* item) {
        QVERIFY2(item, "no such control");
        // Only the nearest flickable ancestor is scrolled; an item without one is clicked where it
        // stands.
        for (QQuickItem* p = item->parentItem(); p; p = p->parentItem()) {
            if (!p->inherits("QQuickFlickable")) continue;
            QQuickItem* inner = p->property("contentItem").value<QQuickItem*>();
            // Measured against the flickable's content, so the value does not depend on how far it
            // is scrolled already.
            const double top = item->mapToItem(inner, QPointF(0, 0)).y();
            const double maxY = qMax(0.0, p->property("contentHeight").toDouble() - p->height());
            // Centres the item, held within the scroll range. With a view 600 high over content of
            // 1000, an item 40 high at 700 asks for 700 + 20 - 300 = 420 and gets the maximum,
            // 400. Content shorter than the view gives 0.
            p->setProperty("contentY", qBound(0.0, top + item->height() / 2 - p->height() / 2, maxY));
            break;
        }
        QVERIFY2(item->isEnabled(), qPrintable(item->objectName() + " is disabled"));
        // Must be worked out after the scroll, which moves the item in the scene.
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
    }

    // The now-playing page over the connected player, its display sheet opened;
    // null when any step failed.
    static QQuickWindow* openSheet(QmlScreenStage& stage, FakePlayer& player, QSize size) {
        QQuickWindow* window = stage.show(QmlScreenStage::kShellWindow, size);
        if (!window || !connectTo(stage.app(), player)) return nullptr;
        QQuickItem* content = window->contentItem();
        stage.app().playerNavigator().openNowPlaying(findVisible(content, "shell"));
        QQuickItem* page = nullptr;
        // The first wait also fills in the page that the second one reads. The second holds until
        // the page's top is within half a pixel of the window's, since a click aimed while it
        // still moves could miss.
        if (!QTest::qWaitFor([&] { return (page = findVisible(content, "music-screen")) != nullptr; }, 15'000) ||
            !QTest::qWaitFor([&] { return qAbs(page->mapToScene(QPointF(0, 0)).y()) < 0.5; }, 15'000))
            return nullptr;
        press(window, findVisible(page, "player-display-controls-button"));
        // A failed check inside press only leaves press, so the failure has to be asked for here
        // to stop the caller.
        return QTest::currentTestFailed() ? nullptr : window;
    }

private slots:
    void eachChoiceReachesThePlayer_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1180x820") << QSize(1180, 820);
        QTest::newRow("420x860") << QSize(420, 860);
    }
    void eachChoiceReachesThePlayer() {
        QFETCH(QSize, size);
        FakePlayer player;
        QVERIFY(player.start());
        // The device knows a style the app has no picture of, and lacks two the app has.
        startPlayer(player, FakeReply::json(kCatalogue));
        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        MyApp& app = stage.app();
        QQuickWindow* window = openSheet(stage, player, size);
        QVERIFY2(window, qPrintable(stage.errorString()));
        QQuickItem* content = window->contentItem();
        QQuickItem* page = findVisible(content, "music-screen");
        // The VU styles are the device's, among those the app can picture.
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(content, "vu-display-style-classic"), 10'000);
        QVERIFY(findVisible(content, "vu-display-style-twin"));
        // The first two are absent from the catalogue; needle is in it, yet gets no tile. Both
        // sides must know a style for it to be offered.
        for (const char* missing : {"vu-display-style-midnight", "vu-display-style-bar", "vu-display-style-needle"})
            QVERIFY2(!findVisible(content, missing), missing);
        QVERIFY(!findVisible(content, "vu-display-message"));
        // Each device page row carries its own drawn icon.
        const char* icons[] = {"icon_player_open_device_screen.svg", "icon_player_show_spectrum.svg",
                               "icon_player_show_vu_meter.svg", "icon_player_lyrics.svg", "icon_player_show_art_lyrics.svg"};
        for (int i = 0; i < 5; ++i) {
            // The number in the object name is the row, so the order of the icon list is the order
            // of the rows.
            const QString name = QStringLiteral("player-display-page-%1-icon").arg(i);
            QQuickItem* icon = findVisible(content, name);
            QVERIFY2(icon, qPrintable(name));
            QVERIFY2(icon->property("source").toUrl().toString().endsWith(icons[i]), qPrintable(name));
            QTRY_COMPARE(icon->property("status").toInt(), 1);  // Image.Ready
        }
        QVERIFY(!ScreenCapture::save(window, QStringLiteral("player_display_sheet_%1x%2").arg(size.width()).arg(size.height()))
                     .isEmpty());
        player.clearLog();
        // Every toast shown, in order: a toast leaves on its own timer.
        QStringList shown;
        connect(&app.toasts(), &ToastUtils::messagesChanged, this, [&] {
            // A text equal to the last one noted is not added again. Two neighbouring choices must
            // therefore raise different toasts, or the wait for a longer list below would time
            // out.
            const QStringList now = app.toasts().messages();
            if (!now.isEmpty() && (shown.isEmpty() || shown.last() != now.last())) shown << now.last();
        });

        // One of target and styleId is null in each entry, and the null one is not compared.
        struct Choice {
            const char* control;
            const char* target;
            const char* styleId;
        };
        // The catalogue names twin as the last selected style, so pressing classic is a real
        // change. The page press after it must leave that selection alone, which the check behind
        // the loop relies on.
        const Choice choices[] = {
            {"playback-display-style-1", "player_album", nullptr},
            {"playback-display-style-0", "player_vinyl", nullptr},
            {"vu-display-style-classic", nullptr, "classic"},
            {"player-display-page-1", "spectrum", nullptr},
        };
        for (const Choice& choice : choices) {
            // Both counts are taken before the press, so that only what this press causes can
            // satisfy the waits.
            const int before = player.requestCount(kDisplay);
            const qsizetype toasts = shown.size();
            QQuickItem* control = findVisible(content, choice.control);
            QVERIFY2(control, choice.control);
            // Read now: the VU tiles are built again when a style applies.
            const QString label = control->property("label").toString();
            press(window, control);
            QTRY_COMPARE_WITH_TIMEOUT(player.requestCount(kDisplay), before + 1, 10'000);
            const QJsonObject sent = bodyOf(player.requests(kDisplay).last());
            if (choice.target) QCOMPARE(sent.value("target").toString(), QString(choice.target));
            if (choice.styleId) QCOMPARE(sent.value("styleId").toString(), QString(choice.styleId));
            QTRY_VERIFY_WITH_TIMEOUT(shown.size() > toasts, 10'000);
            // "Now displaying <label>" for a page or a playback style.
            if (!label.isEmpty()) QVERIFY2(shown.last().contains(label), qPrintable(shown.last()));
        }
        // The applied VU style is the one marked now.
        auto* controller = page->findChild<PlayerDisplaySheetController*>();
        QVERIFY(controller);
        QString selected;
        for (const QVariant& v : controller->vuStyles())
            if (v.toMap().value("selected").toBool()) selected = v.toMap().value("id").toString();
        QCOMPARE(selected, QString("classic"));
    }

    // Without styles to offer, the VU part says why; only a failed list offers a retry.
    void noVuStyleToOffer_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("messageKey");
        QTest::addColumn<bool>("retry");
        QTest::newRow("no catalogue route") << QByteArray(R"({"message":"not found"})") << 404
                                            << "deviceFirmwareTooOldForFeature" << false;
        QTest::newRow("only styles the app lacks") << QByteArray(R"({"code":1,"protocolVersion":1,"styles":["needle"]})")
                                                   << 200 << "vuDisplayEmpty" << false;
        QTest::newRow("broken list") << QByteArray(R"({"code":1,"protocolVersion":1,"styles":"classic"})") << 200
                                     << "vuDisplayListFailed" << true;
    }
    void noVuStyleToOffer() {
        QFETCH(QByteArray, reply);
        QFETCH(int, status);
        QFETCH(QString, messageKey);
        QFETCH(bool, retry);
        FakePlayer player;
        QVERIFY(player.start());
        startPlayer(player, FakeReply::json(reply, status));
        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        QQuickWindow* window = openSheet(stage, player, QSize(420, 860));
        QVERIFY2(window, qPrintable(stage.errorString()));
        QQuickItem* content = window->contentItem();
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(content, "vu-display-message"), 10'000);
        auto* controller = findVisible(content, "music-screen")->findChild<PlayerDisplaySheetController*>();
        QVERIFY(controller);
        QCOMPARE(controller->vuMessageKey(), messageKey);
        QVERIFY(!findVisible(content, "vu-display-style-grid"));
        // Compares presence with expectation, so a retry button that should not be there fails as
        // well as a missing one.
        QCOMPARE(findVisible(content, "vu-display-retry") != nullptr, retry);
        if (retry) {
            // The list was already requested when the sheet loaded, so the press must add exactly
            // one request to that count.
            const int asked = player.requestCount("/player/display/vu/styles");
            press(window, findVisible(content, "vu-display-retry"));
            QTRY_COMPARE_WITH_TIMEOUT(player.requestCount("/player/display/vu/styles"), asked + 1, 10'000);
        }
    }
};

// The class with Q_OBJECT lives in this source file, so its generated moc code has to be included
// after it.
QTEST_MAIN(TestScreenPlayerDisplay)
#include "tst_screen_player_display.moc"
