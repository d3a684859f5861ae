#pragma once
#include "fake_discover_routes.h"
#include "fake_home_shelves.h"
#include "fake_music_library.h"
#include "fake_player.h"
#include "my_app.h"
#include "data/services/preferences/preferences_utils.h"
#include "data/services/session/device_session.h"
#include "qml_screen_stage.h"
#include "quick_items.h"
#include "screen_capture.h"
#include <QCoroTask>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>

// Home over the real root, connected to a loopback player that lists the
// quick apps' services, the favourite shelves and the display styles.
struct HomeLaunchersStage {
    FakePlayer player;
    FakeMusicLibrary library{200};
    QmlScreenStage screen{QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"}};
    QQuickWindow* window = nullptr;
    int albums = 12;
    int artists = 3;
    // The player's music apps its quick apps list ("[]": none).
    QByteArray quickMusicApps = "[]";
    // The player's own music apps, and the makers' apps, in place of the usual ones, when set.
    QByteArray musicApps;
    QByteArray streamApps;

    HomeLaunchersStage() = default;
    // Over plug-ins of the test's own (a preference store on a disk of its own).
    explicit HomeLaunchersStage(QmlScreenStage::Platform platform)
        : screen(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"}, std::move(platform)) {}

    bool start(QSize size) {
        if (!player.start()) return false;
        player.setRoute("GET", "/service/connection", FakeReply::json(R"({"code":1,"sn":"SN-L","deviceName":"Den"})"));
        player.setRoute("GET", "/service/ping", FakeReply::json(R"({"code":200})"));
        player.setRoute("GET", "/service/capabilities",
                        FakeReply::json(R"({"code":200,"sn":"SN-L","phoneIp":"127.0.0.1",)"
                                        R"("features":{"httpMusicHomeSummaryV1":true,"httpPlayerDisplayStylesV1":true,)"
                                        R"("httpVuDisplayStylesV1":true}})"));
        player.setDefaultReply(FakeReply::json(R"({"code":200,"status":"success"})"));
        FakeHomeShelves::installQuickApps(player, quickMusicApps.constData());
        if (!musicApps.isEmpty() || !streamApps.isEmpty())
            FakeDiscoverRoutes::installApps(player, FakeDiscoverRoutes::library(musicApps.isEmpty() ? "[]" : musicApps,
                                                                                streamApps.isEmpty() ? "[]" : streamApps, "[]"));
        FakeHomeShelves::installDisplay(player);
        player.setRouteHandler("GET", "/music/home_summary", [this](const RecordedRequest&) {
            return FakeReply::json(FakeHomeShelves::summary(library, 4, albums, artists));
        });
        library.install(player);
        // Sheets and pages slide in every case and each frame is the whole window
        // drawn in software; no check looks at a single frame.
        screen.setDisplayRate(20);
        window = screen.show(QmlScreenStage::kShellWindow, size);
        if (!window) return false;
        if (!QCoro::waitFor(screen.app().deviceSession().connectToDeviceByIp(player.host()))) return false;
        return QTest::qWaitFor([&] { return item("home-screen") && screen.app().deviceSession().isCurrentDeviceHealthy(); },
                               10'000);
    }
    QQuickItem* item(const QString& name) const { return QuickItems::findVisible(window->contentItem(), name); }
    // A visible route of the given name that is not on its way out.
    QQuickItem* page(const QString& route) const { return visibleRoute(window->contentItem(), route); }
    static QQuickItem* visibleRoute(QQuickItem* from, const QString& route) {
        for (QQuickItem* child : from->childItems()) {
            if (!child->isVisible()) continue;
            if (child->property("routeName").toString() == route && !child->property("closing").toBool()) return child;
            if (QQuickItem* hit = visibleRoute(child, route)) return hit;
        }
        return nullptr;
    }
    // Scrolls the page that holds `name` until it is in view.
    bool scrollTo(const QString& name) {
        QQuickItem* target = item(name);
        if (!target) return false;
        for (QQuickItem* p = target->parentItem(); p; p = p->parentItem()) {
            if (!p->inherits("QQuickFlickable") || p->property("contentHeight").toDouble() <= p->height()) continue;
            QQuickItem* inner = p->property("contentItem").value<QQuickItem*>();
            const double top = target->mapToItem(inner, QPointF(0, 0)).y();
            const double maxY = p->property("contentHeight").toDouble() - p->height();
            p->setProperty("contentY", qBound(0.0, top + target->height() / 2 - p->height() / 2, maxY));
            break;
        }
        return true;
    }
    // Presses `name` where it is drawn once it is in view; says why it could not.
    bool press(const QString& name) {
        if (!scrollTo(name)) {
            qWarning().noquote() << "no visible item" << name;
            return false;
        }
        if (!item(name)->isEnabled()) qWarning().noquote() << "disabled:" << name;
        return QuickItems::pressWhereDrawn(window, name);
    }
    // No page is still sliding out over the one it uncovers.
    bool settled() {
        const auto items = window->contentItem()->findChildren<QQuickItem*>();
        return std::none_of(items.cbegin(), items.cend(), [](QQuickItem* i) {
            return i->property("routeName").isValid() && i->property("closing").toBool();
        });
    }
    // Presses the back button `back` until the page named `name` has left and the page
    // under it is back at rest; a press while the page still moves in is refused.
    bool leave(const QString& name, const QString& back) {
        for (int i = 0; i < 5 && item(name); ++i) {
            if (!QTest::qWaitFor([&] { return settled(); }, 5000)) return false;
            if (QQuickItem* button = item(back))
                QTest::mouseClick(window, Qt::LeftButton, {},
                                  button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
            (void)QTest::qWaitFor([&] { return !item(name); }, 3000);
        }
        return !item(name) && QTest::qWaitFor([&] { return settled(); }, 5000);
    }
    QString shot(const QString& name) { return ScreenCapture::save(window, name, 500); }
    // Picks `key` as the only quick app and comes back to Home once `stored` is saved.
    bool pickOnlyQuickApp(const QString& key, const QString& stored) {
        const QString toggle = "quick-app-toggle-" + key;
        if (!QTest::qWaitFor([&] { return item("home-quick-app-0") != nullptr; }, 10'000) || !press("home-quick-app-0"))
            return false;
        if (!QTest::qWaitFor([&] { return item(toggle) != nullptr; }, 10'000) || !press(toggle)) return false;
        return QTest::qWaitFor([&] { return screen.app().preferences().getHomeQuickAppsSelection() == QStringList{stored}; },
                               10'000) &&
               leave("quick-apps-management", "backButton");
    }
};
