#pragma once
#include "data/services/session/device_session.h"
#include "data/services/streaming/capabilities/streaming_entry.h"
#include "data/services/streaming/capabilities/streaming_favorites.h"
#include "data/services/streaming/capabilities/streaming_hub.h"
#include "data/services/streaming/streaming_page_road.h"
#include "data/services/streaming/streaming_service.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "data/services/streaming/streaming_service_profile.h"
#include "connected_shell_stage.h"
#include "fake_cover_reply.h"
#include "fake_favorites_routes.h"
#include "fake_player.h"
#include "fake_playlist_routes.h"
#include "my_app.h"
#include "presentation/navigation/app_navigator.h"
#include "providers/device_settings_provider.h"
#include "providers/toast_utils.h"
#include "qml_screen_stage.h"
#include "quick_items.h"
#include "screen_capture.h"
#include <QCoroSignal>
#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonDocument>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>

// My Favorites from Home's shortcut, over the real root and a loopback fake
// player: the stage of the hub's screen programs.
namespace unified_favorites_test {
// The navigator of the window that shows `route` on top, with `key` among its page's properties, or null.
inline QQuickItem* navigatorShowing(QQuickItem* item, const char* route, const char* key) {
    if (!item->isVisible()) return nullptr;
    if (item->property("isAppNavigator").toBool()) {
        const QObject* top = item->property("currentItem").value<QObject*>();
        if (top && top->property("routeName").toString() == QLatin1String(route) &&
            top->property("pageProperties").toMap().contains(QLatin1String(key)))
            return item;
    }
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = navigatorShowing(child, route, key)) return found;
    return nullptr;
}
// The route on top of the navigator that shows `route` with `key` among its page's properties, or null.
inline QObject* routeShowing(QQuickWindow* window, const char* route, const char* key) {
    QQuickItem* navigator = navigatorShowing(window->contentItem(), route, key);
    return navigator ? navigator->property("currentItem").value<QObject*>() : nullptr;
}
// Waits until `route` is on top and its navigator has ended the push, so a back key is taken.
inline bool hubShowsPage(MyApp& app, QQuickWindow* window, const char* route, const char* key) {
    return QTest::qWaitFor([&] {
        QQuickItem* navigator = navigatorShowing(window->contentItem(), route, key);
        return navigator && !app.appNavigator().isTransitionLocked(navigator);
    }, 10'000);
}

struct Stage : ConnectedShellStage {
    FakeFavoritesRoutes favorites;
    FakePlaylistRoutes playlists;

    // What the player answers to record removals, and what it was sent.
    bool removesById = true;
    QList<QJsonObject> mutations;
    QStringList coversServed;  // the cover paths the player was asked for
    // The apps the player lists as installed, and its recent plays' sources ("": the library), set before start().
    QJsonArray installedApps;
    QStringList recentSources{6, QString()};

    ~Stage() { player.stop(); }
    bool start() {
        if (!serveHandshake("SN-F")) return false;
        favorites.installRecentCommand(player, mutations, removesById);
        playlists.install(player);
        playlists.onCommand = [this](const RecordedRequest& r) { favorites.takeCommand(r); };
        favorites.install(player);
        player.setRouteHandler("GET", "/music/cover", [this](const RecordedRequest& r) {
            coversServed << r.queryValue("path");
            return fakeCoverReply(QColor("#C2572E"));
        });
        playlists.playlists = {{21, "Late Night", 120, {"/c/1.jpg", "/c/2.jpg", "/c/3.jpg", "/c/4.jpg"}},
                               {22, "Unsorted", 0, {}},
                               {23, "Road", 7, {"/c/5.jpg"}}};
        favorites.songs = 7;
        favorites.albums = 4;
        favorites.artists = 0;
        favorites.apps = installedApps;
        for (int i = 0; i < int(recentSources.size()); ++i)
            favorites.recent.append({i + 1, QStringLiteral("Played %1").arg(i), recentSources.at(i)});
        screen.setDisplayRate(20);  // the hub and its pages slide in every step; no check looks at a single frame
        if (!show()) return false;
        screen.engine().setIncubationController(window->incubationController());
        return true;
    }
    // The player's settings now tell `zone`, and the app has read them.
    bool useZone(const QString& zone, const QString& zoneId) {
        favorites.timeZone = zone;
        favorites.timeZoneId = zoneId;
        DeviceSettingsProvider& settings = screen.app().deviceSettingsProvider();
        settings.refreshSettings();
        return QTest::qWaitFor([&] {
            return !settings.isLoading() && settings.deviceTimeZone().value_or(QString()) == zone
                   && settings.deviceTimeZoneId().value_or(QString()) == zoneId;
        }, 5000);
    }
    bool press(const QString& name) { return click(name); }
    bool waitAndPress(const QString& name) { return waitAndClick(name); }
    // Home at `size` with the hub closed and a clear log.
    bool home(QSize size) {
        for (const QString page : {"playlist-songs", "my-playlist", "favorites"}) {
            if (!item(page + "-screen")) continue;
            if (!press(page + "-back")) return false;
            if (!QTest::qWaitFor([&] { return !item(page + "-screen"); }, 5000)) return false;
        }
        player.clearLog();
        return resizeTo(size);
    }
    bool openHub() {
        return waitAndPress("home-feature-favorite") && QTest::qWaitFor([&] {
                   QQuickItem* page = item("favorites-screen");
                   return page && qAbs(page->mapToScene(QPointF(0, 0)).x()) < 0.5;
               }, 10'000);
    }
    // Some request to the player named `path`.
    bool sentPath(const QString& path) const {
        for (const RecordedRequest& r : player.requests())
            if (r.query.toString(QUrl::FullyDecoded).contains(path) || QString::fromUtf8(r.body).contains(path)) return true;
        return false;
    }
    QObject* hub() const {
        QQuickItem* page = item("favorites-screen");
        return page ? page->property("controller").value<QObject*>() : nullptr;
    }
    QStringList tabNames() const {
        QStringList out;
        QQuickItem* tabs = item("favorites-tabs");
        if (!tabs) return out;
        const QVariantList model = tabs->property("model").toList();
        for (const QVariant& t : model) out << t.toMap().value("name").toString();
        return out;
    }
};
}  // namespace unified_favorites_test
