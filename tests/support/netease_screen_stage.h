#pragma once
#include "connected_shell_stage.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "fake_favorites_routes.h"
#include "fake_player_netease.h"
#include "netease_shell_setup.h"
#include "features/netease_music/data/netease_image_fetcher.h"
#include "features/netease_music/data/netease_music_settings.h"
#include "features/netease_music/data/netease_open_api_client.h"
#include "features/netease_music/netease_music_service.h"
#include "platform/preferences_plugin.h"
#include "presentation/navigation/app_navigator.h"
#include "presentation/shell/main_tab_controller.h"
#include "quick_items.h"
#include <QJsonArray>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

// NetEase Cloud Music over the real root: a loopback player with the
// service's routes and the hub's lists, the OpenAPI on its own loopback host
// with a small catalogue (three search hits, three liked songs) and its
// generated covers, the CDN setting pointing there.
inline QQuickItem* neteaseItemNamedFrom(QQuickItem* from, const QString& prefix) {
    if (!from) return nullptr;
    if (from->objectName().startsWith(prefix) && from->isVisible()) return from;
    for (QQuickItem* child : from->childItems())
        if (QQuickItem* hit = neteaseItemNamedFrom(child, prefix)) return hit;
    return nullptr;
}

// The stage's steps, also taken by stages of other shapes that show NetEase's pages.
namespace NetEaseStageSteps {
// A record with a generated cover on the stand-in CDN, as its album's picture.
inline QJsonObject withCover(FakeNetEaseOpenApi& openApi, QJsonObject record) {
    QJsonObject album = record.value(u"album"_qs).toObject();
    album.insert(u"picUrl"_qs, openApi.serveCover(record.value(u"id"_qs).toString()) + u"?param=1"_qs);
    record.insert(u"album"_qs, album);
    return record;
}
// The OpenAPI up on its loopback host: three search hits (the first lossless, in Dolby Atmos) and
// three liked songs, each with its cover.
inline bool serveOpenApi(FakeNetEaseOpenApi& openApi) {
    if (!openApi.start()) return false;
    openApi.install();
    for (int i = 0; i < 3; ++i) {
        openApi.songs.append(withCover(
            openApi, FakeNetEaseOpenApi::songRecord(u"%1"_qs.arg(9100 + i), u"Blue Hit %1"_qs.arg(i), u"Singer"_qs)));
        openApi.likedSongs.append(withCover(
            openApi, FakeNetEaseOpenApi::songRecord(u"%1"_qs.arg(9200 + i), u"Liked %1"_qs.arg(i), u"Singer"_qs)));
    }
    QJsonObject lossless = openApi.songs.at(0).toObject();
    lossless.insert(u"maxBrLevel"_qs, u"lossless"_qs);
    lossless.insert(u"songTag"_qs, QJsonArray{u"Dolby Atmos"_qs});
    openApi.songs.replace(0, lossless);
    return true;
}
// The service's routes on the player, which lists its app as installed and stands in Shanghai.
inline void servePlayer(FakePlayer& player, FakeNetEasePlayer& netease, FakeFavoritesRoutes& favorites) {
    netease.install();
    // The player cannot play a search hit keeping its queue: the service's own hand-over plays it.
    player.setRoute("GET", u"/music/search/capabilities"_qs,
                    FakeReply::withStatus(404, R"({"code":404,"message":"Unknown request path"})"));
    player.setRoute("POST", u"/music/search/play"_qs,
                    FakeReply::withStatus(404, R"({"code":404,"message":"Unknown request path"})"));
    favorites.apps = QJsonArray{QJsonObject{{"app_name", u"网易云音乐"_qs}, {"install", "true"}}};
    favorites.timeZoneId = u"Asia/Shanghai"_qs;
}
// The app's service over the fakes, the OpenAPI's host standing in for the image CDN.
inline bool useFakes(MyApp& app, FakeNetEaseOpenApi& openApi, FakeNetEasePlayer& netease, QTemporaryDir& dir) {
    NeteaseMusicService* service = useNetEaseFakes(app, openApi, netease, dir);
    if (!service) return false;
    service->useArtworkSettings({openApi.address().toString(), u"https://music.163.com/"_qs});
    service->imageFetcher()->useLoopbackTls(FakeTlsPlatform::clientConfiguration());
    return true;
}
}  // namespace NetEaseStageSteps

struct NetEaseScreenStage : ConnectedShellStage {
    FakeFavoritesRoutes favorites;
    FakeNetEasePlayer netease{player};
    FakeNetEaseOpenApi openApi;
    QTemporaryDir dir;

    ~NetEaseScreenStage() { player.stop(); }
    bool start() {
        if (!NetEaseStageSteps::serveOpenApi(openApi)) return false;
        if (!serveHandshake("SN-N", R"({"httpNowPlayingV2":true})")) return false;
        NetEaseStageSteps::servePlayer(player, netease, favorites);
        favorites.install(player);
        if (!NetEaseStageSteps::useFakes(screen.app(), openApi, netease, dir)) return false;
        return showAndConnect();
    }
    QJsonObject withCover(QJsonObject record) { return NetEaseStageSteps::withCover(openApi, std::move(record)); }
    NeteaseMusicService* service() {
        return dynamic_cast<NeteaseMusicService*>(screen.app().streamingServices().byPackage(u"com.vessany.vsncloudmusic"_qs));
    }
    QQuickItem* searchResults() {
        auto* tabs = qvariant_cast<MainTabController*>(item(u"shell"_qs)->property("controller"));
        tabs->tabTap(3);
        QQuickItem* screenItem = nullptr;
        if (!QTest::qWaitFor([&] { return (screenItem = item(u"searchScreen"_qs)) != nullptr; }, 10'000)) return nullptr;
        QMetaObject::invokeMethod(screenItem, "openResults", Q_ARG(QVariant, QVariant(u"blue"_qs)));
        QQuickItem* page = nullptr;
        if (!QTest::qWaitFor([&] { return (page = item(u"searchResultsPage"_qs)) != nullptr; }, 10'000)) return nullptr;
        return QTest::qWaitFor([&] { return qAbs(page->mapToScene(QPointF(0, 0)).x()) < 0.5; }, 10'000) ? page : nullptr;
    }
    // The first NetEase hit of `page`. The lane signs the player in first
    // with a 3 s limit, which a loaded machine can miss as a slow network can:
    // then, as a user would, the search is submitted again.
    QQuickItem* firstHit(QQuickItem* page) {
        const QString prefix = u"searchSongRow_search-song:netease:"_qs;
        const QString searchPath = u"/openapi/music/basic/search/song/get/v3"_qs;
        QQuickItem* hit = nullptr;
        const auto found = [&] { return (hit = neteaseItemNamedFrom(page, prefix)) != nullptr; };
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (attempt > 0 && !waitClick(u"searchResultsSubmit"_qs)) return nullptr;
            // Either a hit shows, or this search ended without asking the catalogue: its login missed the limit.
            const auto loginMissed = [&] {
                const QQuickItem* loading = item(u"searchResultsLoading"_qs);
                return player.requestCount(u"/netease/music/login"_qs) > attempt && openApi.requestCount(searchPath) == 0 &&
                       !(loading && loading->isVisible());
            };
            if (!QTest::qWaitFor([&] { return found() || loginMissed(); }, 15'000)) return nullptr;
            if (hit) return hit;
            if (openApi.requestCount(searchPath) > 0) return QTest::qWaitFor(found, 15'000) ? hit : nullptr;
        }
        return nullptr;
    }
    // `route` pushed onto Home with `properties`, as an opener pushes it; the page once it stands still.
    QQuickItem* openPage(const QString& route, const QVariantMap& properties, const QString& pageName) {
        if (!waitFor(u"home-screen"_qs)) return nullptr;
        if (!screen.app().appNavigator().push(item(u"home-screen"_qs), route, {{u"properties"_qs, properties}}))
            return nullptr;
        return QTest::qWaitFor([&] { return settled(pageName); }, 10'000) ? item(pageName) : nullptr;
    }
    // The window drawn at both sizes ("<name>420x860", "<name>1180x820"), left at the default one.
    bool shotBoth(const QString& name) {
        for (const QSize size : {QSize(420, 860), QSize(1180, 820)}) {
            if (!resizeTo(size) || !QuickItems::waitAtRest(window)) return false;
            if (shot(name + QString::number(size.width()) + u'x' + QString::number(size.height())).isEmpty()) return false;
        }
        return true;
    }
    // The ids of a play's tracks, in order.
    static QStringList trackIds(const QJsonObject& play) {
        QStringList out;
        for (const QJsonValue& t : play.value(u"tracks"_qs).toArray()) out << t.toObject().value(u"id"_qs).toString();
        return out;
    }
    QStringList playedIds() const {
        QStringList ids;
        for (const QJsonObject& play : netease.plays()) ids << play.value(u"card"_qs).toObject().value(u"id"_qs).toString();
        return ids;
    }
};

