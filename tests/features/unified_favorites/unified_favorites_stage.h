#pragma once
#include "data/services/session/device_session.h"
#include "data/services/streaming/capabilities/streaming_entry.h"
#include "data/services/streaming/capabilities/streaming_favorites.h"
#include "data/services/streaming/capabilities/streaming_hub.h"
#include "data/services/streaming/streaming_page_road.h"
#include "data/services/streaming/streaming_service.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "data/services/streaming/streaming_service_profile.h"
#include "features/apple_music/apple_music_service.h"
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
// A streaming service registered by the test under the source kind of the
// region's one streaming tab, whose description it keeps: signed out until
// its sign-in runs, a list of
// collections and one of songs, and a log of what the hub asked of it.
class LoggingStreamingService final : public StreamingService, StreamingFavorites, StreamingHub, StreamingEntry {
public:
    bool signedIn = false;
    int signIns = 0;
    QStringList played;  // "<title> of <queue size>"
    QStringList opened;
    int playlistLoads = 0;
    int songLoads = 0;
    // The songs whose sheet the hub opened, and how each sheet ends.
    QStringList songSheets;
    Outcome<StreamingHubSongActionsEnd> songSheetEnd = StreamingHubSongActionsEnd{};
    // The section whose load waits until `release` fires (started by the test), or none.
    QString heldSection;
    QTimer release;

    QString packageName() const override { return u"com.vessany.vsnapplemusic"_qs; }
    QString sourceKind() const override { return u"appleMusic"_qs; }
    void describe(StreamingServiceProfile& profile) override { AppleMusicService::describeIdentity(profile); }
    StreamingFavorites* favorites() override { return this; }
    StreamingHub* hub() override { return this; }
    StreamingEntry* entry() override { return this; }
    // The page the service's entry opens: the hub's entry card leads there.
    StreamingEntryPage page() const override {
        return {u"AppleMusicAlbumDetailPage"_qs, {{"item", QVariantMap{{"id", u"entry"_qs}}}}};
    }

    QCoro::Task<Outcome<FavoriteAvailability>> checkSignIn() override {
        if (signedIn) co_return FavoriteAvailability::available();
        co_return FavoriteAvailability{FavoriteAvailabilityStatus::unauthenticated, u"请先在设备端登录"_qs};
    }
    QCoro::Task<FavoritePageResult> loadSection(FavoriteSectionDefinition d, int, std::optional<FavoritePageCursor>) override {
        FavoritePage page;
        if (d.id == heldSection) co_await qCoro(&release, &QTimer::timeout);
        if (d.id == u"apple_playlists") ++playlistLoads;
        if (d.id == u"apple_songs") ++songLoads;
        if (d.id == u"apple_playlists" || d.id == u"apple_songs") {
            for (int i = 0; i < 2; ++i) {
                FavoriteItem item;
                item.source = d.source;
                item.resourceType = d.resourceType;
                item.membershipRole = d.role;
                item.title = (d.id == u"apple_songs" ? u"Hub Song %1"_qs : u"Hub List %1"_qs).arg(i);
                item.isPlayable = d.resourceType == FavoriteResourceType::song;
                item.resourceRef.kind = FavoriteResourceRef::streamingKindOf(d.resourceType);
                item.resourceRef.collectionId = d.id + QString::number(i);
                page.items << item;
            }
        }
        co_return FavoritePageResult::of(page);
    }
    QCoro::Task<Outcome<>> play(FavoriteItem item, QList<FavoriteItem> queue) override {
        played << item.title + u" of "_qs + QString::number(queue.size());
        co_return Outcome<>();
    }
    // The first list opens its page through the service's own road, the second names its page to the hub.
    QCoro::Task<Outcome<>> openCollection(FavoriteItem item) override {
        opened << item.title;
        co_return pages()->open(
            {u"AppleMusicAlbumDetailPage"_qs, {{"item", QVariantMap{{"id", item.resourceRef.collectionId}}}}, nullptr});
    }
    std::optional<StreamingPageRequest> collectionPage(const FavoriteItem& item) const override {
        if (item.title != u"Hub List 1") return std::nullopt;
        return StreamingPageRequest{u"AppleMusicPlaylistDetailPage"_qs,
                                    {{"item", QVariantMap{{"id", item.resourceRef.collectionId}}}}, nullptr};
    }
    QCoro::Task<Outcome<StreamingHubSongActionsEnd>> openSongActions(FavoriteItem item) override {
        songSheets << item.title;
        co_return songSheetEnd;
    }
    QCoro::Task<Outcome<>> signIn() override {
        ++signIns;
        signedIn = true;
        co_return Outcome<>();
    }
};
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
        favorites.apps = QJsonArray{QJsonObject{{"app_name", "Apple Music"}, {"install", "true"}}};
        for (int i = 0; i < 6; ++i)
            favorites.recent.append({i + 1, QStringLiteral("Played %1").arg(i),
                                     i == 2 ? u"netease"_qs : i == 4 ? u"apple_music"_qs : QString()});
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
