#pragma once
#include "data/services/session/device_session.h"
#include "fake_cover_reply.h"
#include "fake_device_routes.h"
#include "fake_library_song_routes.h"
#include "fake_music_library.h"
#include "fake_player.h"
#include "fake_search_routes.h"
#include "my_app.h"
#include "presentation/shell/main_tab_controller.h"
#include "qml_screen_stage.h"
#include "quick_items.h"
#include "screen_capture.h"
#include <QCoroTask>
#include <QObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>

// The real root over a loopback player that declares play next, removal and
// file deletion, on Home in the tab shell: what the library's song-action
// screen tests stand on. Its press helper waits for a sliding sheet to come to
// rest before pressing; reset() brings a case back to Home with the player's
// routes as first served, so one root and window serve a whole program.
struct LibrarySongActionsStage {
    static inline const QColor kCoverBlue{"#2E86C1"};
    FakePlayer player;
    FakeMusicLibrary library{3};
    QmlScreenStage screen{QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"}};
    FakeSearchRoutes search;
    QQuickWindow* window = nullptr;
    // The display the window draws to (QmlScreenStage::setDisplayRate), set before start().
    int displayHz = 30;

    bool start() {
        if (!player.start()) return false;
        player.setRoute("GET", "/service/connection", FakeReply::json(R"({"code":1,"sn":"SN-A","deviceName":"Den"})"));
        player.setRoute("GET", "/service/ping", FakeReply::json(R"({"code":200})"));
        player.setRoute("GET", "/service/capabilities",
                        FakeReply::json(R"({"code":200,"sn":"SN-A","phoneIp":"127.0.0.1","features":)" +
                                        FakeLibrarySongRoutes::features() + "}"));
        player.setRoute("GET", "/music/play_mode", FakeReply::json(R"({"code":200,"playMode":0})"));
        player.setDefaultReply(FakeReply::json(R"({"code":200,"status":"success"})"));
        FakeDeviceRoutes::installCommandRoute(player);
        // The player's covers are blue (the app keeps a cover it could not read as failed).
        player.setRouteHandler("GET", "/music/cover", [](const RecordedRequest&) { return fakeCoverReply(kCoverBlue); });
        installLibrary();
        search.install(player);
        screen.setDisplayRate(displayHz);  // sheets and pages slide in every step; no check looks at a single frame
        window = screen.show(QmlScreenStage::kShellWindow, QSize(1180, 820));
        if (!window) return false;
        if (!QCoro::waitFor(screen.app().deviceSession().connectToDeviceByIp(player.host()))) return false;
        return QTest::qWaitFor([&] { return screen.app().deviceSession().isCurrentDeviceHealthy(); }, 5000);
    }
    void installLibrary() {
        library.install(player);
        FakeLibrarySongRoutes::install(player);
    }
    // What is open above Home: sheets, dialogs and pages a case may leave behind.
    QString above() const {
        QStringList open;
        for (const char* name : {"song-option-show_details", "appConfirmationConfirm", "playlist-selection-11",
                                 "music-detail-title", "album-menu-queue", "artist-menu-queue", "album-delete-confirm",
                                 "album-songs-page", "artist-detail-page", "library-overview-tab", "music-management-page", "searchScreen"})
            if (item(name)) open << name;
        return open.join(u' ');
    }
    // Back on Home at `size`, with the routes as first served and a clear log: the
    // desktop back closes what a case left open, one step at a time.
    bool reset(QSize size) {
        auto* tabs = qvariant_cast<MainTabController*>(item("shell")->property("controller"));
        if (tabs->currentIndex() != 0) tabs->tabTap(0);
        for (int step = 0; step < 10 && !(item("home_music_library_card") && above().isEmpty()); ++step) {
            const QString before = above();
            if (!QuickItems::waitAtRest(window)) return false;
            if (item("appConfirmationCancel")) press("appConfirmationCancel");
            else QTest::keyClick(window, Qt::Key_Escape);
            (void)QTest::qWaitFor([&] { return above() != before; }, 3000);
        }
        if (!item("home_music_library_card") || !above().isEmpty()) {
            qWarning().noquote() << "not back on Home; open:" << above();
            return false;
        }
        installLibrary();
        player.clearLog();
        window->resize(size);
        return QTest::qWaitFor([&] { return window->contentItem()->size() == QSizeF(size); }, 5000) &&
               QuickItems::waitAtRest(window);
    }
    QQuickItem* item(const QString& name) const { return QuickItems::findVisible(window->contentItem(), name); }
    bool waitFor(const QString& name, int ms = 10'000) {
        return QTest::qWaitFor([&] { return item(name) != nullptr; }, ms);
    }
    // Presses `name` (inside the visible `within` when given) once nothing slides or fades and two
    // frames drew it at the same place: a sheet or dialog that slides in is pressed where it comes
    // to rest, and a row under a page still opening or closing is pressed once that page stands.
    bool press(const QString& name, const QString& within = {}) {
        if (!QuickItems::waitAtRest(window)) return false;
        const auto find = [&]() -> QQuickItem* {
            QQuickItem* scope = within.isEmpty() ? window->contentItem() : item(within);
            return scope ? QuickItems::findVisible(scope, name) : nullptr;
        };
        const auto refuse = [&](const char* why) {
            qWarning().noquote() << why << name << "| shown:" << QuickItems::shownNames(window->contentItem()).join(u' ');
            return false;
        };
        QPointF last(-1, -1);
        for (int frame = 0; frame < 40; ++frame) {
            if (!QuickItems::waitForFrame(window)) return refuse("no frame drawn before pressing");
            QQuickItem* target = find();
            if (!target) return refuse("not shown:");
            const QPointF at = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
            if (at == last) {
                if (!target->isEnabled()) return refuse("disabled:");
                QTest::mouseClick(window, Qt::LeftButton, {}, at.toPoint());
                return true;
            }
            last = at;
        }
        return refuse("never came to rest:");
    }
    // Tab `tab` of the library page opened from Home, once `shown` is.
    bool openTab(int tab, const QString& shown) {
        if (!waitFor("home_music_library_card") || !press("home_music_library_card")) return false;
        if (!waitFor("music-management-page")) return false;
        const QString tabName = "music-library-tab-" + QString::number(tab);
        if (!waitFor(tabName) || !press(tabName)) return false;
        return waitFor(shown);
    }
    bool openSongsTab() { return openTab(1, "song-row-2"); }
    // The options sheet of the song row `row` (named `rowPrefix` + its index), its entries laid out.
    // Pressed once the last sheet has faded out (a press on its overlay is lost), and
    // ready once the new one has come to rest.
    bool openOptions(int row, const QString& rowPrefix = "song-row-") {
        if (!QuickItems::waitAtRest(window)) return false;
        if (!press("song-row-more", rowPrefix + QString::number(row))) return false;
        if (!waitFor("song-option-show_details")) {
            qWarning().noquote() << "no options sheet; shown:" << QuickItems::shownNames(window->contentItem()).join(u' ');
            return false;
        }
        return QuickItems::waitAtRest(window) && QuickItems::waitForFrame(window);
    }
    // The sheet and dialogs closed again and faded out.
    bool settled() {
        return QTest::qWaitFor([&] {
            return !item("song-option-show_details") && !item("appConfirmationConfirm") && !item("music-detail-title");
        }, 10'000) && QuickItems::waitAtRest(window);
    }
    QStringList offered() const {
        QStringList keys;
        for (const char* key : {"play_next", "add_to_playlist", "add_to_custom_playlist", "toggle_favorite",
                                "remove_from_library", "delete_local_file", "show_details"})
            if (item(QStringLiteral("song-option-") + key)) keys << key;
        return keys;
    }
    QStringList commands(const QString& action) const {
        QStringList out;
        for (const RecordedRequest& r : player.requests("/music/command"))
            if (r.queryValue("action") == action) out << r.queryValue("song_path");
        return out;
    }
    QString shot(const QString& name) { return ScreenCapture::save(window, name, 500); }
};

// A program's cases on one stage at 20 Hz, built before the first case and
// again after a case that failed: every press waits for its sheet to come to
// rest, and no check looks at a single frame.
class LibrarySongActionsCases : public QObject {
    Q_OBJECT

protected:
    std::unique_ptr<LibrarySongActionsStage> m_stage;

private slots:
    void init() {
        if (m_stage) return;
        m_stage = std::make_unique<LibrarySongActionsStage>();
        m_stage->displayHz = 20;
        QVERIFY2(m_stage->start(), qPrintable(m_stage->screen.errorString()));
    }
    void cleanup() {
        if (QTest::currentTestFailed()) m_stage.reset();
    }
    void cleanupTestCase() { m_stage.reset(); }
};
