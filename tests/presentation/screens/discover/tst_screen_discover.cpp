/*
 * Drives the Discover tab through the whole application: a loopback player answers over HTTP, a
 * real window shows the shell, and the checks look at items on screen and at the requests the
 * player logged. The Stage struct holds the player, the app and the window, and its start()
 * installs routes, connects and shows, in that order. After that a test presses rows by object
 * name and waits for what follows. Replies that matter during connection have to be routed before
 * start(), those for later steps after it. Since the request log keeps growing, tests empty it
 * just before a step whose requests they count.
 */
#include "data/services/session/device_session.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "fake_streaming_service.h"
#include "presentation/screens/discover/discover_app_source.h"
#include "fake_discover_routes.h"
#include "fake_player.h"
#include "generated/l10n/qml_catalogue.h"
#include "my_app.h"
#include "presentation/navigation/app_navigator.h"
#include "platform/preferences_plugin.h"
#include "providers/dac_device_provider.h"
#include "providers/toast_utils.h"
#include "qml_item_search.h"
#include "providers/device_settings_provider.h"
#include "qml_screen_stage.h"
#include "quick_items.h"
#include "screen_capture.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <functional>

// The Discover tab in the real shell over the real root; its players are
// loopback fakes. Rows are pressed as a user presses them.
namespace {
using QmlItemSearch::awaitTask;

// The three arrays are the tabs in order: the first is the tab open at the start, the second is
// behind discoverTab1, the third behind discoverTab2. They mix installed and uninstalled apps so
// that both kinds of row can be pressed, and the first holds a China-only service so that its
// absence can be checked.
const QByteArray kDiscoverScreenLibrary = FakeDiscoverRoutes::library(
    R"([{"app_name":"Apple Music","install":"true"},{"app_name":"网易云音乐","install":"true"},)"
    R"({"app_name":"Qobuz","install":"false"}])",
    R"([{"app_name":"Tidal","install":"true"},{"app_name":"Spotify","install":"true"},)"
    R"({"app_name":"Deezer","install":"false"},{"app_name":"Presto Music","install":"true"}])",
    R"([{"app_name":"Ve-Link","install":"true"},{"app_name":"OneDrive","install":"false"},)"
    R"({"app_name":"WebDAV","install":"false"}])");

// Brings a fake player up and connects the app to it by address. The serial goes into both the
// connection and the capabilities reply, so the two agree about which player this is; a second
// player needs another serial. The routes must be in place before the last line, which makes the
// app ask for them.
bool connectPlayer(MyApp& app, FakePlayer& player, const QString& sn) {
    if (!player.start()) return false;
    player.setRoute("GET", "/service/connection", FakeReply::json(QString(R"({"code":1,"sn":"%1","deviceName":"Den"})").arg(sn).toUtf8()));
    player.setRoute("GET", "/service/ping", FakeReply::json(R"({"code":200})"));
    player.setRoute("GET", "/service/capabilities",
                    FakeReply::json(QString(R"({"code":200,"sn":"%1","phoneIp":"127.0.0.1","features":{}})").arg(sn).toUtf8()));
    // Paths without a route of their own get this generic success, so a test only has to route the
    // answers it cares about.
    player.setDefaultReply(FakeReply::json(R"({"code":200,"status":"success"})"));
    // The comparison with an engaged optional folds two failures into one: a task that gave no
    // value and a task that gave false both compare unequal and return false.
    return awaitTask(app.deviceSession().connectToDeviceByIp(player.host())) == std::optional<bool>(true);
}
}  // namespace

class TestScreenDiscover : public QObject {
    Q_OBJECT

    struct Stage {
        // Members are destroyed in reverse order, so the player, declared first, outlives the app
        // in qml that talks to it. Keep it above qml.
        FakePlayer player;
        QmlScreenStage qml{QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"}};
        // Null until start() or a test sets it. item(), click() and pageShown() go through it
        // without a check, so none of them may be called earlier.
        QQuickWindow* window = nullptr;

        // Returns false as soon as one step fails, and a test must stop then, because window may
        // still be null. A true result means the Discover page exists, not that its rows have
        // arrived: those depend on the player's reply, so tests wait for the first row themselves.
        bool start(QSize size, const QByteArray& library = kDiscoverScreenLibrary) {
            FakeDiscoverRoutes::installApps(player, library);
            FakeDiscoverRoutes::installStorageLink(player);
            // Connecting comes before showing, so the shell comes up with a player already there.
            // The DAC test, which needs no player, skips start() for that reason.
            if (!connectPlayer(qml.app(), player, "SN-D1")) return false;
            window = qml.show(QmlScreenStage::mirroringShellWindow(1), size);
            return window && QTest::qWaitFor([&] { return item("discoverScreen"); }, 10'000);
        }
        // Searches afresh on every call and gives null when nothing has that name. Pages come and
        // go during a test, so look an item up again after a transition instead of keeping the
        // pointer.
        QQuickItem* item(const QString& name) const { return QmlItemSearch::find(window->contentItem(), name); }
        // True means only that a press was sent to an existing, enabled item, not that anything
        // reacted to it. A page still in transition can swallow the press, which is why several
        // tests repeat the click until its effect shows.
        bool click(const QString& name) {
            QQuickItem* target = item(name);
            if (!target || !target->isEnabled()) return false;
            QTest::mouseClick(window, Qt::LeftButton, {}, QmlItemSearch::pointIn(target, 0.5));
            return true;
        }
        bool toastShows(const QString& text) { return qml.app().toasts().messages().contains(text); }
        // An empty result counts as failure in the tests. Names carry the data row's suffix, so
        // runs at different window sizes do not write over each other's pictures.
        QString shot(const QString& name) { return ScreenCapture::save(window, name, 500); }
        // A visible route of the given name that is not on its way out.
        bool pageShown(const QString& route) const {
            // A plain lambda cannot call itself by name, hence std::function. An invisible child
            // ends the descent there, so a page inside a hidden parent does not count. Items
            // without these properties read as an empty route name and as not closing, so they do
            // not match a real route. A closing page is no match itself, but its children are
            // still searched.
            std::function<bool(QQuickItem*)> shown = [&](QQuickItem* from) {
                for (QQuickItem* child : from->childItems()) {
                    if (!child->isVisible()) continue;
                    if (child->property("routeName").toString() == route && !child->property("closing").toBool()) return true;
                    if (shown(child)) return true;
                }
                return false;
            };
            return shown(window->contentItem());
        }
    };

private slots:
    // Qt Test runs the _data slot first and then the test once per row. The size and suffix
    // columns fetched below come from this helper; the same pairing is used throughout the class.
    void tabsAndLaunches_data() { QmlScreenStage::addWindowSizes(); }
    // One long walk in which each part starts from where the last one ended: the three tabs, two
    // presses that must not launch, one accepted launch, and one left unanswered. The apps tab
    // must stay selected from its press onwards, since the rows pressed later are on it.
    void tabsAndLaunches() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        QVERIFY2(s.start(size), qPrintable(s.qml.errorString()));
        MyApp& app = s.qml.app();

        // Stream: the player's own apps for its region (NetEase is China-only), the uninstalled one dimmed.
        QTRY_VERIFY_WITH_TIMEOUT(s.item("discoverApp-Apple Music"), 10'000);
        // Only the first row needs a wait, as the rows of a tab come from the same library. The
        // check for an absent row has to follow that wait, because on an empty page it would pass
        // without proving anything.
        QVERIFY(s.item("discoverApp-Qobuz"));
        QVERIFY(!s.item("discoverApp-网易云音乐"));
        QVERIFY(!s.shot("discover_stream_" + suffix).isEmpty());

        QVERIFY(s.click("discoverTab2"));
        QTRY_VERIFY(s.item("discoverApp-Ve-Link"));
        QVERIFY(!s.shot("discover_cloud_" + suffix).isEmpty());

        QVERIFY(s.click("discoverTab1"));
        QTRY_VERIFY(s.item("discoverApp-Tidal"));
        QVERIFY(!s.shot("discover_apps_" + suffix).isEmpty());

        // Spotify is never launched from here; an app missing on the player is only named.
        s.player.clearLog();
        QVERIFY(s.click("discoverApp-Spotify"));
        QTRY_VERIFY(s.toastShows(app.catalogue().message("appScreenMirroringUnsupported", {QString("Spotify")})));
        QVERIFY(s.click("discoverApp-Deezer"));
        QTRY_VERIFY(s.toastShows(app.catalogue().message("appNotInstalled", {QString("Deezer")})));
        // Checked after both toasts have shown, so the two presses have been handled by then and a
        // zero count covers them both.
        QCOMPARE(s.player.requestCount("/music/command"), 0);

        // Tidal starts on the player; its accepted launch opens the remote control.
        QVERIFY(s.click("discoverApp-Tidal"));
        // Waiting first also guarantees that the list read on the next line is not empty; last()
        // on an empty list is not allowed.
        QVERIFY(s.player.waitForRequest("/music/command"));
        const RecordedRequest launch = s.player.requests("/music/command").last();
        QCOMPARE(launch.queryValue("action"), QString("streaming_media_app"));
        QCOMPARE(launch.queryValue("streaming_media_type"), QString("Tidal"));
        QTRY_VERIFY(s.item("remote-control-screen"));
        QVERIFY(!s.item("discoverLaunchDialog"));
        QTest::keyClick(s.window, Qt::Key_Escape);
        QTRY_VERIFY(!s.item("remote-control-screen"));
        QTRY_VERIFY(s.item("discoverApp-Presto Music"));

        // A launch the player has not answered yet: the row is busy under the dialog.
        s.player.setRouteHandler("GET", "/music/command", [](const RecordedRequest&) { return FakeReply::hang(); });
        s.player.clearLog();
        // The row takes presses once the page is back at rest; a pressed row turns busy and takes no more.
        QTRY_VERIFY_WITH_TIMEOUT((s.click("discoverApp-Presto Music"), s.player.requestCount("/music/command") > 0), 5000);
        QCOMPARE(s.player.requestCount("/music/command"), 1);
        QCOMPARE(s.player.requests("/music/command").last().queryValue("streaming_media_type"), QString("Presto Music"));
        QTRY_VERIFY(s.item("discoverLaunchDialogText"));
        QCOMPARE(s.item("discoverLaunchDialogText")->property("text").toString(),
                 app.catalogue().message("launchingApp", {QString("Presto Music")}));
        QVERIFY(!s.item("discoverApp-Presto Music")->isEnabled());
        QVERIFY(!s.shot("discover_launch_dialog_" + suffix).isEmpty());
    }

    // A registered service's row shows its note and opens the page its entry
    // names; the row stays busy until that page closes.
    void aServiceRowOpensItsPage_data() { QmlScreenStage::addWindowSizes(); }
    // The service is registered before start(), so it is known when the page builds its rows. The
    // test then follows the row from its badge to the opened page and back to rest.
    void aServiceRowOpensItsPage() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        auto service = std::make_unique<FakeStreamingService>(u"KugouLoginPage"_qs);
        // Taken before the unique_ptr is moved into the registry. Moving the pointer does not move
        // the object, so the reference stays good while the registry keeps the service, but
        // `service` itself must not be used after add().
        FakeStreamingEntry& fake = service->fakeEntry;
        fake.badge = QStringLiteral("VIP");
        QVERIFY(s.qml.app().streamingServices().add(std::move(service)));
        QVERIFY2(s.start(size, FakeDiscoverRoutes::library(
                                   R"([{"app_name":"Apple Music","install":"true"},{"app_name":"Fake Music","install":"true"}])",
                                   "[]", "[]")),
                 qPrintable(s.qml.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("discoverAppBadge-Fake Music") && s.item("discoverAppBadge-Fake Music")->isVisible(),
                                 10'000);
        // Passes when the badge item was never created as well as when it exists but is hidden, so
        // the row is free to do either. The null test has to come first.
        QVERIFY(!s.item("discoverAppBadge-Apple Music") || !s.item("discoverAppBadge-Apple Music")->isVisible());
        QVERIFY(fake.calls.contains("badge"));
        // The note stands after the row's name, on its middle line, not over the row's corner.
        const auto sceneRect = [](QQuickItem* i) { return i->mapRectToScene(QRectF(0, 0, i->width(), i->height())); };
        // Both rectangles are in scene coordinates, since the two items may have different parents
        // and their own x and y would not compare. The centres may differ by one unit for
        // rounding: 40 against 40.5 passes, 40 against 42 fails.
        const QRectF badge = sceneRect(s.item("discoverAppBadge-Fake Music"));
        const QRectF name = sceneRect(s.item("discoverAppName-Fake Music"));
        QVERIFY2(badge.left() >= name.right(), qPrintable(QString("%1 < %2").arg(badge.left()).arg(name.right())));
        QVERIFY(qAbs(badge.center().y() - name.center().y()) <= 1);
        QVERIFY(!s.shot("discover_service_badge_" + suffix).isEmpty());

        s.player.clearLog();
        QTRY_VERIFY_WITH_TIMEOUT((s.click("discoverApp-Fake Music"), s.pageShown("KugouLoginPage")), 10'000);
        // The loop above may have pressed the row several times, yet the entry must have been
        // asked for its page exactly once.
        QCOMPARE(fake.calls.count("page"), 1);
        // Opening a service's page stays inside the app: no launch command may reach the player.
        QCOMPARE(s.player.requestCount("/music/command"), 0);
        QVERIFY(!s.item("discoverApp-Fake Music")->isEnabled());
        QVERIFY(!s.shot("discover_service_page_" + suffix).isEmpty());
        // Back from the page: the row takes presses again.
        QVERIFY(QTest::qWaitFor([&] {
            if (!s.pageShown("KugouLoginPage")) return true;
            if (s.item("kugou-login-back")) (void)s.click("kugou-login-back");
            return QTest::qWaitFor([&] { return !s.pageShown("KugouLoginPage"); }, 2000);
        }, 15'000));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("discoverApp-Fake Music") && s.item("discoverApp-Fake Music")->isEnabled(), 10'000);
    }

    // Rodaz OvAv (listed here under a name kept outside Greater China too)
    // starts on the player without its remote screen and then asks for the
    // Kugou sign-in, whose check is not available yet.
    void rodazEntrySignsInFirst_data() { QmlScreenStage::addWindowSizes(); }
    void rodazEntrySignsInFirst() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        QVERIFY2(s.start(size, FakeDiscoverRoutes::library(
                                   R"([{"app_name":"Apple Music","install":"true"},{"app_name":"Kugou HiFi","install":"true"}])",
                                   "[]", "[]")),
                 qPrintable(s.qml.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("discoverApp-Kugou HiFi"), 10'000);
        // Without a note from the service the row has no badge.
        QVERIFY(!s.item("discoverAppBadge-Kugou HiFi") || !s.item("discoverAppBadge-Kugou HiFi")->isVisible());
        s.player.clearLog();
        // The launch command is awaited before the sign-in page. Its parameter is then compared
        // with the row's own name, the one the player listed.
        QTRY_VERIFY_WITH_TIMEOUT((s.click("discoverApp-Kugou HiFi"), s.player.requestCount("/music/command") > 0), 10'000);
        QCOMPARE(s.player.requests("/music/command").last().queryValue("streaming_media_type"), QString("Kugou HiFi"));
        QTRY_VERIFY_WITH_TIMEOUT(s.pageShown("KugouLoginPage"), 10'000);
        // Looked at only once the sign-in page is up, when a remote screen opened by the launch
        // would have had its chance to appear.
        QVERIFY(!s.item("remote-control-screen"));
        QVERIFY(!s.shot("discover_rodaz_sign_in_" + suffix).isEmpty());
    }

    // Each service's row draws its own picture, and no picture is missing: in a
    // Shanghai-zone player every China-only row shows too.
    void eachRowDrawsItsOwnPicture_data() { QmlScreenStage::addDesktopSizes(); }
    void eachRowDrawsItsOwnPicture() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        // Has to be routed before start(), because the zone is read as soon as the player is
        // connected. Without the Shanghai zone the China-only rows would be missing and the waits
        // for them would time out.
        s.player.setRoute("GET", "/settings/get_info",
                          FakeReply::json(R"({"code":200,"message":"getInfo","data":{"common":{"device_name":"Den",)"
                                          R"("time_zone_id":"Asia/Shanghai"}}})"));
        // A picture that is not in the resources is a fault, wherever it is asked for.
        QTest::failOnWarning(QRegularExpression("Cannot open|Error decoding"));
        QVERIFY2(s.start(size, FakeDiscoverRoutes::library(
                                   R"([{"app_name":"Apple Music","install":"true"},{"app_name":"网易云音乐","install":"true"},)"
                                   R"({"app_name":"QQ音乐","install":"true"},{"app_name":"Kugou HiFi","install":"true"},)"
                                   R"({"app_name":"Qobuz","install":"false"}])",
                                   "[]", R"([{"app_name":"百度网盘","install":"true"},{"app_name":"Ve-Link","install":"true"}])")),
                 qPrintable(s.qml.errorString()));
        // Gives the asset names in the order of the rows, or an empty list as soon as one row has
        // no loaded picture, after a warning that names the row. The QVERIFY macros cannot be used
        // in here, since they return without a value; the callers compare the list's size instead.
        const auto drawnPictures = [&](const QStringList& rows) {
            QStringList assets;
            for (const QString& row : rows) {
                QQuickItem* icon = s.item("discoverAppIcon-" + row);
                if (!icon || !QTest::qWaitFor([&] { return icon->property("loaded").toBool(); }, 10'000)) {
                    qWarning().noquote() << "no picture drawn for" << row;
                    return QStringList();
                }
                assets << icon->property("asset").toString();
            }
            return assets;
        };
        const QStringList stream{"Apple Music", "网易云音乐", "QQ音乐", "Kugou HiFi", "Qobuz"};
        QTRY_VERIFY_WITH_TIMEOUT(s.item("discoverApp-QQ音乐"), 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(s.item("discoverApp-网易云音乐"), 10'000);
        const QStringList streamPictures = drawnPictures(stream);
        QCOMPARE(streamPictures.size(), stream.size());
        // A set drops duplicates: five rows with five pictures give 5, while two rows sharing one
        // give 4 and fail. The size check before it rules out the empty list of a failed row.
        QCOMPARE(QSet<QString>(streamPictures.cbegin(), streamPictures.cend()).size(), stream.size());
        QVERIFY(!s.shot("discover_stream_pictures_" + suffix).isEmpty());

        QVERIFY(s.click("discoverTab2"));
        QTRY_VERIFY(s.item("discoverApp-百度网盘"));
        const QStringList cloudPictures = drawnPictures({"百度网盘", "Ve-Link"});
        // Besides catching a failed row, this makes first() and last() below valid, as neither may
        // be called on an empty list.
        QCOMPARE(cloudPictures.size(), 2);
        QVERIFY(cloudPictures.first() != cloudPictures.last());
        QVERIFY(!s.shot("discover_cloud_pictures_" + suffix).isEmpty());
    }

    // A storage link that must be updated closes its browser and opens the player's screen.
    void storageLinkUpdateOpensThePlayersScreen() {
        Stage s;
        QVERIFY2(s.start(QSize(1180, 820)), qPrintable(s.qml.errorString()));
        // Comes after start(), which installs the working storage link; routed earlier, this 404
        // would be replaced by it.
        s.player.setRoute("GET", "/server/velink/storages", FakeReply::withStatus(404));
        QVERIFY(s.click("discoverTab2"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("discoverApp-Ve-Link"), 10'000);
        QTRY_VERIFY_WITH_TIMEOUT((s.click("discoverApp-Ve-Link"), s.player.requestCount("/server/velink/storages") > 0), 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(s.item("remote-control-screen"), 10'000);
        QTRY_VERIFY(!s.item("veLinkBrowseScreen"));
        QCOMPARE(s.player.requestCount("/music/command"), 0);
    }

    // Both lists of the storage link refresh by a pull: the storages are read
    // again, and the open folder asks the player to read it afresh, the pull's
    // spinner shown until the answer is in, then the list from its top.
    void storageLinkListsRefreshByPulling() {
        Stage s;
        QVERIFY2(s.start(QSize(1180, 820)), qPrintable(s.qml.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("discoverTab2"), 10'000);
        QVERIFY(s.click("discoverTab2"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("discoverApp-Ve-Link"), 10'000);
        QVERIFY(s.click("discoverApp-Ve-Link"));
        QTRY_VERIFY(s.item("veLinkStorage-local-1"));
        // The pages under the browser have pulls of their own.
        const auto spinner = [&] { return QmlItemSearch::find(s.item("veLinkBrowseScreen"), "pull-to-refresh-indicator"); };
        // With no spinner left from the first load, one seen later belongs to the pull.
        QTRY_VERIFY(!spinner());
        s.player.clearLog();
        // The pull is a drag on the list, so the page has to stand still first.
        QVERIFY(QuickItems::waitAtRest(s.window));
        QVERIFY(QuickItems::pullDown(s.window, "veLinkStorages"));
        QTRY_COMPARE(s.player.requestCount("/server/velink/storages"), 1);
        QTRY_VERIFY(s.item("veLinkStorage-local-1"));

        QVERIFY(s.click("veLinkStorage-local-1"));
        QTRY_VERIFY(s.item("veLinkItem-So What.flac"));
        QTRY_VERIFY(!spinner());
        s.player.clearLog();
        // A held reply, unlike a hanging one, is answered later through releaseHeld(). That keeps
        // the refresh open long enough to check the spinner and the old rows.
        s.player.setRoute("GET", "/server/velink/browse", FakeReply::hold());
        QVERIFY(QuickItems::waitAtRest(s.window));
        QVERIFY(QuickItems::pullDown(s.window, "veLinkFiles"));
        // Exactly one request may be waiting: the pull must not ask twice. It also makes the
        // last() below valid.
        QTRY_COMPARE(s.player.heldCount(), 1);
        const RecordedRequest browse = s.player.requests("/server/velink/browse").last();
        QCOMPARE(browse.queryValue("refresh"), QString("true"));
        QCOMPARE(browse.queryValue("path"), QString("/"));
        QCOMPARE(browse.queryValue("page"), QString("1"));
        QTRY_VERIFY(spinner());
        // The old rows stay on screen while the refresh is open; they go only when the answer is
        // in.
        QVERIFY(s.item("veLinkItem-So What.flac"));
        QVERIFY(!s.shot("storage_link_files_pulled_1180x820").isEmpty());
        // The answer leaves out "So What.flac" and brings "Kind of Blue.flac", so the checks below
        // can tell a replaced list from one that was merely added to.
        s.player.releaseHeld(FakeReply::json(
            R"({"protocolVersion":1,"success":true,"storageId":"local-1","path":"/","page":1,"hasMore":false,"items":[)"
            R"({"name":"Jazz","path":"/Jazz","isDirectory":true,"playable":false},)"
            R"({"name":"Kind of Blue.flac","path":"/Kind of Blue.flac","isDirectory":false,"playable":true}]})"));
        QTRY_VERIFY(s.item("veLinkItem-Kind of Blue.flac"));
        QTRY_VERIFY(!spinner());
        QVERIFY(!s.item("veLinkItem-So What.flac"));
        // In a Flickable with a top margin the resting top is at minus that margin, not at 0: with
        // a margin of 12, contentY is -12.
        QCOMPARE(s.item("veLinkFiles")->property("contentY").toDouble(),
                 -s.item("veLinkFiles")->property("topMargin").toDouble());
    }

    void storageLinkBrowser_data() { QmlScreenStage::addWindowSizes(); }
    // Walks the browser in one sitting: storages, a folder, playing a file, the back arrow, the
    // crumbs, Escape and the storage picker. Every part begins at the level where the one before
    // it stopped, so adding or removing a step means bringing the later ones to the right level
    // again.
    void storageLinkBrowser() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        QVERIFY2(s.start(size), qPrintable(s.qml.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("discoverTab2"), 10'000);
        QVERIFY(s.click("discoverTab2"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("discoverApp-Ve-Link"), 10'000);
        QVERIFY(s.click("discoverApp-Ve-Link"));

        QTRY_VERIFY(s.item("veLinkStorage-local-1"));
        QVERIFY(s.item("veLinkStorage-baidu-1"));
        QVERIFY(!s.shot("storage_link_storages_" + suffix).isEmpty());

        s.player.clearLog();
        QVERIFY(s.click("veLinkStorage-local-1"));
        QTRY_VERIFY(s.item("veLinkItem-So What.flac"));
        RecordedRequest browse = s.player.requests("/server/velink/browse").last();
        QCOMPARE(browse.queryValue("storageId"), QString("local-1"));
        QCOMPARE(browse.queryValue("path"), QString("/"));
        QCOMPARE(browse.queryValue("page"), QString("1"));
        QVERIFY(!s.shot("storage_link_folder_" + suffix).isEmpty());

        QVERIFY(s.click("veLinkItem-So What.flac"));
        QVERIFY(s.player.waitForRequest("/server/velink/play"));
        const RecordedRequest play = s.player.requests("/server/velink/play").last();
        // Playing is a POST with a JSON body, whereas browsing carries its parameters in the
        // query. The path in the body is the full one from the storage's root, with its leading
        // slash.
        QCOMPARE(play.method, QByteArray("POST"));
        const QJsonObject body = QJsonDocument::fromJson(play.body).object();
        QCOMPARE(body.value("protocolVersion").toInt(), 1);
        QCOMPARE(body.value("storageId").toString(), QString("local-1"));
        QCOMPARE(body.value("path").toString(), QString("/So What.flac"));
        // The id must be "velink_", exactly 16 digits, an underscore and at least one more digit:
        // velink_1234567890123456_7 passes, the same with 15 digits does not. On failure the id
        // itself is printed.
        QVERIFY2(QRegularExpression("^velink_\\d{16}_\\d+$").match(body.value("requestId").toString()).hasMatch(),
                 qPrintable(body.value("requestId").toString()));

        // Into a folder and back out again; the cached root needs no request.
        QVERIFY(s.click("veLinkItem-Jazz"));
        QTRY_VERIFY(s.item("veLinkItem-Blue in Green.flac"));
        QCOMPARE(s.player.requests("/server/velink/browse").last().queryValue("path"), QString("/Jazz"));
        // Counted after the folder's own request has been seen, so an equal count after going back
        // shows that the root came from the cache.
        const int browses = s.player.requestCount("/server/velink/browse");
        QVERIFY(s.click("veLinkBack"));
        QTRY_VERIFY(s.item("veLinkItem-So What.flac"));
        QCOMPARE(s.player.requestCount("/server/velink/browse"), browses);
        QVERIFY(s.click("veLinkBack"));
        QTRY_VERIFY(s.item("veLinkStorage-local-1"));

        // The trail: the storage's own crumb goes back to its root; the folder's is not a button.
        QVERIFY(s.click("veLinkStorage-local-1"));
        QTRY_VERIFY(s.item("veLinkItem-Jazz"));
        QVERIFY(s.click("veLinkItem-Jazz"));
        QTRY_VERIFY(s.item("veLinkCrumb-1"));
        // The crumb's text sits on the item in its contentItem property, so it is read from there
        // and not from the crumb itself.
        QCOMPARE(s.item("veLinkCrumb-0")->property("contentItem").value<QQuickItem*>()->property("text").toString(),
                 QString("Player disk"));
        QVERIFY(!s.item("veLinkCrumb-1")->isEnabled());
        QVERIFY(!s.shot("storage_link_breadcrumb_" + suffix).isEmpty());
        QVERIFY(s.click("veLinkCrumb-0"));
        QTRY_VERIFY(s.item("veLinkItem-So What.flac"));

        // Escape climbs like the back arrow, and leaves the page only from the storages.
        QVERIFY(s.click("veLinkItem-Jazz"));
        QTRY_VERIFY(s.item("veLinkItem-Blue in Green.flac"));
        QTest::keyClick(s.window, Qt::Key_Escape);
        QTRY_VERIFY(s.item("veLinkItem-So What.flac"));
        QTest::keyClick(s.window, Qt::Key_Escape);
        QTRY_VERIFY(s.item("veLinkStorage-local-1"));

        // The picker switches storages: the open one is marked.
        QVERIFY(s.click("veLinkStorage-local-1"));
        QTRY_VERIFY(s.item("veLinkSwitchStorage"));
        // The switch button may be pressed while the list still settles: press again.
        QVERIFY(QTest::qWaitFor([&] {
            return s.item("veLinkPick-baidu-1") ||
                   (s.click("veLinkSwitchStorage") && QTest::qWaitFor([&] { return s.item("veLinkPick-baidu-1") != nullptr; }, 3000));
        }, 20'000));
        QVERIFY(!s.shot("storage_link_picker_" + suffix).isEmpty());
        // Emptied before the pick, so the browse request found below can only come from switching
        // storages.
        s.player.clearLog();
        QVERIFY(s.click("veLinkPick-baidu-1"));
        QTRY_VERIFY(s.player.requestCount("/server/velink/browse") > 0);
        QCOMPARE(s.player.requests("/server/velink/browse").last().queryValue("storageId"), QString("baidu-1"));
        QTRY_COMPARE(s.item("veLinkCrumb-0")->property("contentItem").value<QQuickItem*>()->property("text").toString(),
                     QString("Baidu Netdisk"));

        // From the new storage's root, the first Escape leads to the list of storages and the
        // second closes the browser, with Discover still there beneath it.
        QTest::keyClick(s.window, Qt::Key_Escape);
        QTRY_VERIFY(s.item("veLinkStorage-local-1"));
        QTest::keyClick(s.window, Qt::Key_Escape);
        QTRY_VERIFY(!s.item("veLinkBrowseScreen"));
        QVERIFY(s.item("discoverScreen"));
    }

    void spotifyPage_data() { QmlScreenStage::addWindowSizes(); }
    void spotifyPage() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        QVERIFY2(s.start(size), qPrintable(s.qml.errorString()));
        // Pushed through the navigator because pressing the Spotify row on Discover only shows a
        // toast. The Discover item is handed over as the place to navigate from.
        QVERIFY(s.qml.app().appNavigator().push(s.item("discoverScreen"), "SpotifyAuthorizationScreen"));
        QTRY_VERIFY(s.item("spotifyButton"));
        // Whatever this computer has installed, the check settles the label and frees the button.
        QTRY_VERIFY_WITH_TIMEOUT(s.item("spotifyButton")->isEnabled(), 10'000);
        // Read only after the button is enabled, since before that the label may still change.
        // Either text is right, depending on whether the computer has the app.
        const QString label = s.item("spotifyButtonLabel")->property("text").toString();
        QVERIFY2(label == s.qml.app().catalogue().message("spotifyGetFree") ||
                     label == s.qml.app().catalogue().message("spotifyOpenApp"),
                 qPrintable(label));
        QVERIFY(!s.shot("spotify_page_" + suffix).isEmpty());
        QVERIFY(s.click("spotifyBack"));
        QTRY_VERIFY(!s.item("spotifyButton"));
    }

    void dacPageLeadsToSpotify_data() { QmlScreenStage::addWindowSizes(); }
    // Reaches the Spotify page the other way, from the DAC rows, and checks that going back lands
    // on those rows again.
    void dacPageLeadsToSpotify() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        MyApp& app = s.qml.app();
        // No player, one DAC set up earlier: Discover offers the services a DAC plays.
        app.preferenceStore().setValue("dac_configured_devices", QString(R"([{"name":"DAC-Z1"}])"));
        QVERIFY(awaitTask(app.dacDeviceProvider().loadConfiguredDevices()).has_value());
        // start() would connect a player, so the window is shown and stored by hand; item() and
        // click() need it set.
        s.window = s.qml.show(QmlScreenStage::mirroringShellWindow(1), size);
        QVERIFY2(s.window, qPrintable(s.qml.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("dacApp-spotify"), 10'000);
        QVERIFY(s.item("dacApp-tidal"));
        QVERIFY(!s.shot("discover_dac_" + suffix).isEmpty());
        QVERIFY(s.click("dacApp-spotify"));
        QTRY_VERIFY(s.item("spotifyButton"));
        QVERIFY(s.click("spotifyBack"));
        QTRY_VERIFY(s.item("dacApp-spotify"));
        QVERIFY(!s.item("spotifyButton"));
    }

    // Both players list a single app on the same tab, Tidal on the first and Qobuz on the second,
    // so one look tells whose list is shown. The tab is not pressed again after the switch: the
    // rows have to change on the open page.
    void aSwitchedPlayerShowsItsOwnApps() {
        Stage s;
        QVERIFY2(s.start(QSize(1180, 820),
                         FakeDiscoverRoutes::library(R"([])", R"([{"app_name":"Tidal","install":"true"}])", R"([])")),
                 qPrintable(s.qml.errorString()));
        QVERIFY(s.click("discoverTab1"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("discoverApp-Tidal"), 10'000);

        FakePlayer other;
        FakeDiscoverRoutes::installApps(other, FakeDiscoverRoutes::library(R"([])", R"([{"app_name":"Qobuz","install":"true"}])", R"([])"));
        // A different serial makes this another player to the app, not the first one coming back.
        QVERIFY(connectPlayer(s.qml.app(), other, "SN-D2"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("discoverApp-Qobuz"), 10'000);
        QVERIFY(!s.item("discoverApp-Tidal"));
        // Shows that the new list was fetched from the second player itself.
        QVERIFY(other.requestCount("/apps/search") >= 1);
    }

    // The player's own time zone decides the China-only services' rows, read
    // as soon as it is connected: nobody has opened its settings page.
    void theRegionComesFromThePlayerWithoutItsSettingsPage_data() {
        QTest::addColumn<QString>("zoneId");
        QTest::addColumn<bool>("shown");
        QTest::newRow("Shanghai") << "Asia/Shanghai" << true;
        QTest::newRow("London") << "Europe/London" << false;
    }
    // The zone is put into the settings reply before start(), and the China-only row is then
    // expected for Asia/Shanghai and not for Europe/London. Apple Music, in the list either way,
    // is awaited first so that the library is known to be on screen.
    void theRegionComesFromThePlayerWithoutItsSettingsPage() {
        QFETCH(QString, zoneId);
        QFETCH(bool, shown);
        Stage s;
        s.player.setRoute("GET", "/settings/get_info",
                          FakeReply::json(QString(R"({"code":200,"message":"getInfo","data":{"common":{"device_name":"Den",)"
                                                  R"("time_zone_id":"%1"}}})").arg(zoneId).toUtf8()));
        QVERIFY2(s.start(QSize(1180, 820)), qPrintable(s.qml.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("discoverApp-Apple Music"), 10'000);
        QVERIFY(s.player.waitForRequest("/settings/get_info"));
        if (shown) {
            QTRY_VERIFY_WITH_TIMEOUT(s.item("discoverApp-网易云音乐"), 10'000);
        } else {
            // The reply is in: the row stays hidden once the rule has the zone.
            auto& settings = s.qml.app().deviceSettingsProvider();
            // Before the zone has arrived the value is empty and differs from zoneId, so this
            // keeps waiting. Without it the missing row could just mean that the zone was not
            // known yet.
            QTRY_VERIFY_WITH_TIMEOUT(settings.deviceTimeZoneId().value_or(QString()) == zoneId, 10'000);
            QVERIFY(!s.item("discoverApp-网易云音乐"));
        }
        QVERIFY(s.player.requestCount("/settings/get_info") >= 1);
    }
};

// Supplies main() and runs the private slots as tests. The class is declared in a .cpp, so the moc
// include below has to stay: without it the meta-object code that Q_OBJECT promises would be
// missing at link time.
QTEST_MAIN(TestScreenDiscover)
#include "tst_screen_discover.moc"
