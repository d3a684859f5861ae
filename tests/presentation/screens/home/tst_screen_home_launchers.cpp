#include "home_launchers_stage.h"
#include "app_localizations.h"
#include "quick_items.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "fake_streaming_service.h"
#include "keyboard_reach.h"
#include "generated/l10n/qml_catalogue.h"
#include "presentation/shell/main_tab_controller.h"
#include "platform/plugin_registry.h"
#include "platform/preferences_plugin.h"
#include "providers/home_sections_provider.h"
#include "providers/home_shortcuts_provider.h"
#include "providers/quick_apps_provider.h"
#include "providers/toast_utils.h"
#include "tiny_tmpfs.h"
#include <QRegularExpression>
#include <functional>

// Home's quick apps over the real root, connected to a loopback player: each
// is picked and pressed as a user does and what it sends is looked for in the
// player's log. Each case starts its own root over the music apps and the
// services it gives the player and the app.
class TestScreenHomeLaunchers : public QObject {
    Q_OBJECT

    // Home over a player whose quick apps list Apple Music.
    struct Stage : HomeLaunchersStage {
        explicit Stage(QmlScreenStage::Platform platform = {}) : HomeLaunchersStage(std::move(platform)) {
            quickMusicApps = R"([{"app_name":"Apple Music","install":"true"}])";
        }
    };
    // The stage over a preference store kept in `file`.
    static QmlScreenStage::Platform preferencesIn(const QString& file) {
        return [file](PluginRegistry& registry) {
            registry.registrarFor(QStringLiteral("preferences"))->addPlugin(std::make_unique<PreferencesPlugin>(file));
        };
    }

private slots:
    // A pick that cannot be stored (the settings' disk turned read-only): the
    // user is told once, and why; the switch keeps showing what is stored,
    // which the next start reads; the log has the system's reason.
    void aPickThatCannotBeStoredSaysSo() {
        TinyTmpfs fs(256 * 1024);
        SKIP_UNLESS_TMPFS(fs);
        const QString file = fs.path() + "/preferences.json";
        Stage s(preferencesIn(file));
        QVERIFY2(s.start(QSize(1180, 820)), qPrintable(s.screen.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("home-quick-app-0"), 10'000);
        QVERIFY(s.press("home-quick-app-0"));
        const QString toggle = QStringLiteral("quick-app-toggle-apps:tidal");
        QTRY_VERIFY_WITH_TIMEOUT(s.item(toggle), 10'000);
        QCOMPARE(s.item(toggle)->property("value").toBool(), false);
        const QStringList stored = s.screen.app().preferences().getHomeQuickAppsSelection();

        QVERIFY(fs.remountReadOnly());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("\\[Preferences\\] preference file not saved: .*not writable"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("\\[HomeQuickApps\\] could not store the picked apps: .*read-only"));
        QVERIFY(s.press(toggle));
        const QString told = s.screen.app().catalogue().message("settingNotSavedReadOnly");
        QTRY_VERIFY(s.screen.app().toasts().messages().contains(told));
        QVERIFY(QuickItems::waitForFrame(s.window));
        QCOMPARE(s.screen.app().toasts().messages().count(told), 1);
        QCOMPARE(s.item(toggle)->property("value").toBool(), false);
        QCOMPARE(s.screen.app().preferences().getHomeQuickAppsSelection(), stored);
        QCOMPARE(PreferencesPlugin(file).value("home_quick_apps_selected_v1").toStringList(), stored);
        QVERIFY(!s.shot("home_quick_apps_not_stored_1180x820").isEmpty());
    }

    // A change to Home's features or sections that cannot be stored (the
    // settings' disk turned read-only): the user is told once, and why; the
    // editor's switch and Home keep what is stored; the file keeps it too.
    void aLayoutChangeThatCannotBeStoredSaysSo_data() {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("toggle");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("onHome");  // the item Home shows for it
        QTest::addColumn<bool>("shown");      // stored: shown on Home
        QTest::addColumn<QString>("key");
        QTest::newRow("a feature switched on") << "home-shortcut-customize" << "home-shortcut-editor" << "home-shortcut-toggle-4"
                                               << "roomCalibration" << "home-feature-roomCalibration" << false
                                               << "home_shortcuts_config_v1";
        QTest::newRow("a section switched off") << "commonAppBarEdit" << "home-section-editor" << "home-section-toggle-recent"
                                                << "recent" << "home-section-recent" << true << "home_sections_config_v1";
    }
    void aLayoutChangeThatCannotBeStoredSaysSo() {
        QFETCH(QString, opener);
        QFETCH(QString, editor);
        QFETCH(QString, toggle);
        QFETCH(QString, id);
        QFETCH(QString, onHome);
        QFETCH(bool, shown);
        QFETCH(QString, key);
        TinyTmpfs fs(256 * 1024);
        SKIP_UNLESS_TMPFS(fs);
        const QString file = fs.path() + "/preferences.json";
        Stage s(preferencesIn(file));
        QVERIFY2(s.start(QSize(1180, 820)), qPrintable(s.screen.errorString()));
        MyApp& app = s.screen.app();
        // The layout is stored once, as the user left it, before the disk turns read-only.
        QVERIFY(app.homeShortcutsProvider().setVisible("files", false));
        QTRY_COMPARE(bool(s.item(onHome)), shown);
        const QVariant stored = PreferencesPlugin(file).value(key);
        const auto listed = [&] {
            const HomeLayoutListProvider& provider = key.startsWith("home_shortcuts")
                                                         ? static_cast<const HomeLayoutListProvider&>(app.homeShortcutsProvider())
                                                         : app.homeSectionsProvider();
            return provider.visibleIds().contains(id);
        };
        QCOMPARE(listed(), shown);

        QVERIFY(fs.remountReadOnly());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("\\[Preferences\\] preference file not saved: .*not writable"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("\\[Preferences\\] a setting was not stored"));
        QVERIFY(s.press(opener));
        QTRY_VERIFY_WITH_TIMEOUT(s.item(editor), 10'000);
        QTRY_VERIFY(s.item(toggle));
        QVERIFY(s.press(toggle));
        const QString told = app.catalogue().message("settingNotSavedReadOnly");
        QTRY_VERIFY(app.toasts().messages().contains(told));
        QVERIFY(QuickItems::waitForFrame(s.window));
        QCOMPARE(app.toasts().messages().count(told), 1);
        QCOMPARE(listed(), shown);
        // The switch is drawn as stored: blue when shown, grey when not.
        QVERIFY(QuickItems::waitAtRest(s.window));
        QCOMPARE(s.item(toggle)->property("background").value<QQuickItem*>()->property("color").value<QColor>(),
                 QColor(shown ? "#0A84FF" : "#4A4B4F"));
        QVERIFY(!s.shot("home_layout_not_stored_" + QString(QTest::currentDataTag()).replace(u' ', u'_')).isEmpty());
        QVERIFY(s.leave(editor, "backButton"));
        QTRY_VERIFY(s.item("home-screen"));
        QCOMPARE(bool(s.item(onHome)), shown);
        QCOMPARE(PreferencesPlugin(file).value(key), stored);
    }

    // A pull on the management list asks the player again; the pull's spinner
    // runs until the answer is in, the lists stay meanwhile, then show it.
    // The editors' drag handles from the keyboard: Tab onto a row's handle, Up
    // or Down moves the row one place as a drag does, and the handle keeps the
    // focus, ringed, at the row's new place.
    void aRowMovesByTheKeyboard_data() {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<bool>("sections");  // else the features
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        QTest::newRow("a section up") << "commonAppBarEdit" << "home-section-editor" << true << 3 << int(Qt::Key_Up) << 2;
        QTest::newRow("a feature down") << "home-shortcut-customize" << "home-shortcut-editor" << false << 1 << int(Qt::Key_Down) << 2;
        QTest::newRow("the first section stays") << "commonAppBarEdit" << "home-section-editor" << true << 0 << int(Qt::Key_Up) << 0;
    }
    void aRowMovesByTheKeyboard() {
        QFETCH(QString, opener);
        QFETCH(QString, editor);
        QFETCH(bool, sections);
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        Stage s;
        QVERIFY2(s.start(QSize(1180, 820)), qPrintable(s.screen.errorString()));
        MyApp& app = s.screen.app();
        const HomeLayoutListProvider& provider = sections ? static_cast<const HomeLayoutListProvider&>(app.homeSectionsProvider())
                                                          : app.homeShortcutsProvider();
        const auto ids = [&] {
            QStringList out;
            for (const HomeLayoutEntry& e : provider.items()) out << e.id;
            return out;
        };
        const QStringList before = ids();
        QVERIFY(from < before.size() && to < before.size());
        const auto handle = [&](int at) {
            return s.item(sections ? "home-section-drag-" + ids().at(at) : "home-shortcut-drag-" + QString::number(at));
        };
        QTRY_VERIFY_WITH_TIMEOUT(s.item(opener), 10'000);
        QVERIFY(s.press(opener));
        QTRY_VERIFY_WITH_TIMEOUT(s.item(editor) && handle(from), 10'000);
        QVERIFY(QuickItems::waitAtRest(s.window));
        s.window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(s.window));
        QVERIFY2(KeyboardReach::tabTo(s.window, handle(from), 80), "the handle is never a Tab stop");
        QTest::keyClick(s.window, Qt::Key(key));
        QStringList after = before;
        after.move(from, to);
        QTRY_COMPARE(ids(), after);
        QTRY_VERIFY(handle(to) && handle(to)->hasActiveFocus());
        QVERIFY(handle(to)->property("visualFocus").toBool());
        QVERIFY(!s.shot("home_editor_moved_by_key_" + editor).isEmpty());
    }

    void theManagementListRefreshesByPulling() {
        Stage s;
        QVERIFY2(s.start(QSize(1180, 820)), qPrintable(s.screen.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("home-quick-app-0"), 10'000);
        QVERIFY(s.press("home-quick-app-0"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("quick-app-toggle-apps:tidal"), 10'000);
        QuickAppsProvider& apps = s.screen.app().quickAppsProvider();
        // Home under the page has a pull of its own.
        const auto spinner = [&] { return QuickItems::findVisible(s.item("quick-apps-management"), "pull-to-refresh-indicator"); };
        QTRY_VERIFY(!apps.isLoading());
        QVERIFY(!s.item("quick-app-toggle-apps:qobuz"));
        QVERIFY(!spinner());

        s.player.setRoute("GET", "/apps/search", FakeReply::hold());
        QVERIFY(QuickItems::waitAtRest(s.window));
        QVERIFY(QuickItems::pullDown(s.window, "quick-apps-list"));
        QTRY_COMPARE(s.player.heldCount(), 1);
        QTRY_VERIFY(spinner());
        QVERIFY(s.item("quick-app-toggle-apps:tidal"));
        QVERIFY(!s.shot("home_quick_apps_pulled_1180x820").isEmpty());
        s.player.releaseHeld(FakeReply::json(FakeDiscoverRoutes::library(
            R"([{"app_name":"Apple Music","install":"true"}])",
            R"([{"app_name":"Tidal","install":"true"},{"app_name":"Qobuz","install":"true"}])",
            R"([{"app_name":"Ve-Link","install":"true"}])")));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("quick-app-toggle-apps:qobuz"), 10'000);
        QTRY_VERIFY(!spinner());
    }

    void quickAppsArePickedAndLaunched_data() { QmlScreenStage::addWindowSizes(); }
    void quickAppsArePickedAndLaunched() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        QVERIFY2(s.start(size), qPrintable(s.screen.errorString()));
        // Nothing picked yet: only the add tile.
        QTRY_VERIFY_WITH_TIMEOUT(s.item("home-quick-app-0"), 10'000);
        QVERIFY(!s.item("home-quick-app-1"));
        QCOMPARE(s.item("home-quick-app-0")->property("objectName").toString(), QString("home-quick-app-0"));
        QVERIFY(s.press("home-quick-app-0"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("quick-app-toggle-apps:tidal"), 10'000);
        QVERIFY(s.item("quick-app-toggle-streaming:applemusic"));
        QVERIFY(s.item("quick-app-toggle-cloud:velink"));
        QVERIFY(s.item("quick-app-toggle-streaming:qq音乐"));  // offered although the player lists none
        QVERIFY(s.press("quick-app-toggle-apps:tidal"));
        QVERIFY(s.press("quick-app-toggle-cloud:velink"));
        QTRY_COMPARE(s.screen.app().preferences().getHomeQuickAppsSelection(),
                     (QStringList{R"({"category":"apps","appName":"Tidal"})", R"({"category":"cloud","appName":"Ve-Link"})"}));
        QTRY_COMPARE(s.item("quick-app-toggle-apps:tidal")->property("value").toBool(), true);
        QVERIFY(!s.shot("home_quick_apps_management_" + suffix).isEmpty());
        QVERIFY(s.leave("quick-apps-management", "backButton"));

        // The picks show in the order picked, then the add tile.
        QTRY_VERIFY(s.item("home-quick-app-2"));
        QVERIFY(!s.shot("home_quick_apps_" + suffix).isEmpty());

        // Tidal is launched on the player and mirrored.
        s.player.clearLog();
        QVERIFY(s.press("home-quick-app-0"));
        QTRY_VERIFY_WITH_TIMEOUT(s.player.requestCount("/music/command") > 0, 10'000);
        const RecordedRequest launch = s.player.requests("/music/command").last();
        QCOMPARE(launch.queryValue("action"), QString("streaming_media_app"));
        QCOMPARE(launch.queryValue("streaming_media_type"), QString("Tidal"));
        // The mirroring page loads its library with its first opening: seconds on a loaded machine.
        QTRY_VERIFY_WITH_TIMEOUT(s.item("remote-control-screen"), 30'000);
        QVERIFY(!s.item("home-launch-dialog"));
        // Escape leaves the mirroring page while it still connects; a key that
        // lands before the page has focus is pressed again.
        QVERIFY(QTest::qWaitFor([&] {
            if (!s.item("remote-control-screen")) return true;
            QTest::keyClick(s.window, Qt::Key_Escape);
            return QTest::qWaitFor([&] { return !s.item("remote-control-screen"); }, 2000);
        }, 15'000));
        QTRY_VERIFY(s.settled());

        // The storage link opens its browser in this app, with nothing launched.
        s.player.clearLog();
        // The mirroring page's failure dialog may still be fading out over Home: press until it is through.
        QTRY_VERIFY_WITH_TIMEOUT(s.player.requestCount("/server/velink/storages") > 0 || (s.press("home-quick-app-1") && false),
                                 10'000);
        QCOMPARE(s.player.requestCount("/music/command"), 0);
        // This player's storage link answers as one that must be updated: the
        // browser closes and the player's own screen opens for the update.
        QTRY_VERIFY_WITH_TIMEOUT(s.item("remote-control-screen"), 30'000);
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("veLinkBrowseScreen"), 10'000);
    }

    // Two services' tiles draw each its own picture, and no picture is missing.
    void eachQuickAppDrawsItsOwnPicture_data() { QmlScreenStage::addDesktopSizes(); }
    void eachQuickAppDrawsItsOwnPicture() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        QTest::failOnWarning(QRegularExpression("Cannot open|Error decoding"));
        Stage s;
        s.musicApps = R"([{"app_name":"网易云音乐","install":"true"},{"app_name":"QQ音乐","install":"true"}])";
        QVERIFY2(s.start(size), qPrintable(s.screen.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("home-quick-app-0"), 10'000);
        QVERIFY(s.press("home-quick-app-0"));
        for (const QString& key : {QStringLiteral("streaming:网易云音乐"), QStringLiteral("streaming:qq音乐")}) {
            QTRY_VERIFY_WITH_TIMEOUT(s.item("quick-app-toggle-" + key), 10'000);
            QVERIFY(s.press("quick-app-toggle-" + key));
            QTRY_COMPARE(s.item("quick-app-toggle-" + key)->property("value").toBool(), true);
        }
        QVERIFY(!s.shot("home_quick_apps_management_services_" + suffix).isEmpty());
        QVERIFY(s.leave("quick-apps-management", "backButton"));
        QTRY_VERIFY(s.item("home-quick-app-2"));
        QStringList pictures;
        for (const QString& tile : {QStringLiteral("home-quick-app-0"), QStringLiteral("home-quick-app-1")}) {
            QVERIFY(s.scrollTo(tile));
            auto* icon = s.item(tile)->property("contentItem").value<QQuickItem*>();
            QVERIFY(icon);
            QTRY_VERIFY_WITH_TIMEOUT(icon->property("loaded").toBool(), 10'000);
            pictures << icon->property("asset").toString();
        }
        QVERIFY2(pictures.first() != pictures.last(), qPrintable(pictures.join(u' ')));
        // The pointer leaves what it pressed, so no tooltip stands in the picture.
        QTest::mouseMove(s.window, QPoint(5, s.window->height() - 5));
        QVERIFY(QuickItems::waitAtRest(s.window));
        QVERIFY(!s.shot("home_quick_apps_services_" + suffix).isEmpty());
    }

    // QQ Music listed by the player among the makers' apps is still offered once, among the
    // streaming apps, with the one picture its pages draw.
    void aServiceAmongTheAppsIsOfferedOnce_data() { QmlScreenStage::addDesktopSizes(); }
    void aServiceAmongTheAppsIsOfferedOnce() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        s.streamApps = R"([{"app_name":"QQ Music","install":"true"},{"app_name":"Tidal","install":"true"}])";
        QVERIFY2(s.start(size), qPrintable(s.screen.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("home-quick-app-0"), 10'000);
        QVERIFY(s.press("home-quick-app-0"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("quick-app-toggle-apps:tidal"), 10'000);
        QStringList qq;
        std::function<void(QQuickItem*)> collect = [&](QQuickItem* at) {
            if (const QString name = at->objectName(); name.startsWith(u"quick-app-toggle-") && name.contains(u"qq")) qq << name;
            for (QQuickItem* child : at->childItems()) collect(child);
        };
        collect(s.window->contentItem());
        QCOMPARE(qq, QStringList{"quick-app-toggle-streaming:qq音乐"});
        QTest::mouseMove(s.window, QPoint(5, s.window->height() - 5));
        QVERIFY(QuickItems::waitAtRest(s.window));
        QVERIFY(!s.shot("home_quick_apps_management_qq_once_" + suffix).isEmpty());
    }

    // Kugou opens its sign-in first; closing it opens nothing further.
    void kugouAsksForItsSignInFirst() {
        Stage s;
        s.musicApps = R"([{"app_name":"Apple Music","install":"true"},{"app_name":"Kugou Music HiFi","install":"true"}])";
        QVERIFY2(s.start(QSize(420, 860)), qPrintable(s.screen.errorString()));
        QVERIFY(s.pickOnlyQuickApp("streaming:kugou_hifi", R"({"category":"streaming","appName":"Kugou Music HiFi"})"));
        QTRY_VERIFY(s.item("home-quick-app-1"));
        // A push refused while Home still settles ends the flow: pressed until the sign-in shows.
        QVERIFY(QTest::qWaitFor([&] {
            if (s.settled() && !s.page("KugouLoginPage")) (void)s.press("home-quick-app-0");
            return QTest::qWaitFor([&] { return s.page("KugouLoginPage") != nullptr; }, 2000);
        }, 15'000));
        QVERIFY(!s.page("KugouMusicPage"));
        QVERIFY(!s.shot("home_kugou_sign_in_420x860").isEmpty());
        QVERIFY(QTest::qWaitFor([&] {
            if (!s.page("KugouLoginPage")) return true;
            if (s.settled() && s.item("kugou-login-back")) (void)s.press("kugou-login-back");
            return QTest::qWaitFor([&] { return !s.page("KugouLoginPage"); }, 2000);
        }, 15'000));
        QTRY_VERIFY(s.settled());
        QVERIFY(s.item("home-screen"));
        QVERIFY(!s.page("KugouMusicPage"));
    }

    // The Kugou service listed by the player under its Chinese name is the one Quick App, under the
    // one name the catalogue gives it (as in Discover, the search filter and the favourites tabs).
    void kugouHasOneNameInQuickApps() {
        Stage s;
        s.musicApps = R"([{"app_name":"Apple Music","install":"true"},{"app_name":"酷狗音乐","install":"true"}])";
        QVERIFY2(s.start(QSize(720, 900)), qPrintable(s.screen.errorString()));
        QVERIFY(QTest::qWaitFor([&] { return s.item("home-quick-app-0") != nullptr; }, 10'000));
        QVERIFY(s.press("home-quick-app-0"));
        const QString toggle = QStringLiteral("quick-app-toggle-streaming:kugou_hifi");
        QVERIFY(QTest::qWaitFor([&] { return s.item(toggle) != nullptr; }, 10'000));
        QCOMPARE(s.item(toggle)->property("label").toString(), lookupS(QStringLiteral("en")).kugouServiceName());
        QCOMPARE(s.item(toggle)->property("label").toString(), QStringLiteral("RODAZ OvAv"));
        QVERIFY(!s.item(QStringLiteral("quick-app-toggle-streaming:酷狗音乐")));
        QVERIFY(QuickItems::visibleTexts(s.window->contentItem(), QRegularExpression(QStringLiteral("Kugou Music"))).isEmpty());
        QVERIFY(!s.shot("home_quick_apps_kugou_720x900").isEmpty());
    }

    // A registered service's quick app opens the page its entry names, with nothing launched on the player.
    void aServiceQuickAppOpensItsPage() {
        Stage s;
        auto service = std::make_unique<FakeStreamingService>(u"KugouLoginPage"_qs);
        FakeStreamingEntry& fake = service->fakeEntry;
        QVERIFY(s.screen.app().streamingServices().add(std::move(service)));
        s.musicApps = R"([{"app_name":"Apple Music","install":"true"},{"app_name":"Fake Music","install":"true"}])";
        QVERIFY2(s.start(QSize(420, 860)), qPrintable(s.screen.errorString()));
        QVERIFY(s.pickOnlyQuickApp("streaming:fakemusic", R"({"category":"streaming","appName":"Fake Music"})"));
        QTRY_VERIFY(s.item("home-quick-app-1"));
        s.player.clearLog();
        fake.calls.clear();
        // A push refused while Home still settles opens nothing: pressed until the page shows.
        QVERIFY(QTest::qWaitFor([&] {
            if (s.settled() && !s.page("KugouLoginPage")) (void)s.press("home-quick-app-0");
            return QTest::qWaitFor([&] { return s.page("KugouLoginPage") != nullptr; }, 2000);
        }, 15'000));
        QVERIFY(fake.calls.contains("page"));
        QCOMPARE(s.player.requestCount("/music/command"), 0);
        QVERIFY(!s.shot("home_service_page_420x860").isEmpty());
    }

    // A service whose page Discover already shows is switched to from Home,
    // not opened a second time.
    void aServiceOpenInDiscoverIsShownThere() {
        Stage s;
        s.musicApps = R"([{"app_name":"Apple Music","install":"true"}])";
        QVERIFY2(s.start(QSize(420, 860)), qPrintable(s.screen.errorString()));
        QVERIFY(s.pickOnlyQuickApp("streaming:applemusic", R"({"category":"streaming","appName":"Apple Music"})"));
        QTRY_VERIFY(s.item("home-quick-app-1"));
        auto* shell = s.item("shell");
        QVERIFY(shell);
        auto* tabs = qvariant_cast<MainTabController*>(shell->property("controller"));
        QVERIFY(tabs);

        // Discover opens Apple Music from its Stream row.
        // Presses that land while a page still moves are repeated until they take.
        auto pressUntil = [&](const QString& name, const std::function<bool()>& done) {
            return QTest::qWaitFor([&] {
                if (done()) return true;
                if (s.settled() && s.item(name)) (void)s.press(name);
                return QTest::qWaitFor(done, 2000);
            }, 15'000);
        };
        QVERIFY(pressUntil("bottom-chrome-tab-1", [&] { return tabs->currentIndex() == 1; }));
        QVERIFY(pressUntil("discoverApp-Apple Music", [&] { return s.page("AppleMusicPage") != nullptr; }));
        QCOMPARE(tabs->routeDepth(1), 2);

        QVERIFY(pressUntil("bottom-chrome-tab-0", [&] { return tabs->currentIndex() == 0; }));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("home-quick-app-0"), 10'000);
        QVERIFY(pressUntil("home-quick-app-0", [&] { return tabs->currentIndex() == 1; }));
        QVERIFY(s.page("AppleMusicPage"));
        QCOMPARE(tabs->routeDepth(0), 1);  // nothing pushed on Home
        QCOMPARE(tabs->routeDepth(1), 2);  // nor a second copy in Discover

        // Closing the service page frees its row: a busy row would ignore the press.
        QVERIFY(pressUntil("am-back", [&] { return !s.page("AppleMusicPage"); }));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("discoverApp-Apple Music"), 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("streaming_entry_loading_Apple Music"), 10'000);
        QVERIFY(pressUntil("discoverApp-Apple Music", [&] { return s.page("AppleMusicPage") != nullptr; }));
    }

};

QTEST_MAIN(TestScreenHomeLaunchers)
#include "tst_screen_home_launchers.moc"
