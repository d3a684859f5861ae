#pragma once
#include "app_localizations.h"
#include "connected_shell_stage.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "fake_netease_catalogue.h"
#include "fake_player_netease.h"
#include "fake_search_routes.h"
#include "layout_at_rest.h"
#include "features/netease_music/data/netease_music_search_history.h"
#include "netease_shell_setup.h"
#include "features/netease_music/data/netease_music_settings.h"
#include "features/netease_music/data/netease_open_api_client.h"
#include "features/netease_music/netease_music_service.h"
#include "platform/preferences_plugin.h"
#include "presentation/navigation/app_navigator.h"
#include "presentation/shell/main_tab_controller.h"
#include "providers/locale_provider.h"
#include "providers/toast_utils.h"
#include "quick_items.h"
#include <QJSValue>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

// NetEase's entry page and its six tabs over the real root, a loopback
// player with the service's routes and the OpenAPI with a generated
// catalogue: the login check's views, each tab pressed, what reaches the
// player and the OpenAPI.
namespace netease_home_screen {
const QString kHomeLogin = u"/netease/music/login"_qs;
const QString kHomeSingle = u"/netease/music/single"_qs;
const QString kHomePackage = u"com.vessany.vsncloudmusic"_qs;
const QString kHomeTagPath = u"/openapi/music/basic/playlist/oftag/get/v2"_qs;

struct HomeStage : ConnectedShellStage {
    FakeNetEasePlayer netease{player};
    FakeNetEaseOpenApi openApi;
    FakeNetEaseCatalogue catalogue{openApi};
    QTemporaryDir dir;

    ~HomeStage() { player.stop(); }
    bool start() {
        if (!openApi.start()) return false;
        openApi.install();
        catalogue.install();
        openApi.serveData(u"/openapi/music/basic/user/profile/get/v2"_qs, [](const QJsonObject&) {
            return QJsonObject{{u"nickname"_qs, u"Lin"_qs},
                               {u"redVipLevel"_qs, 9},
                               {u"vipDetail"_qs, QJsonArray{QJsonObject{{u"type"_qs, 6}, {u"expireTime"_qs, 4102444800LL}}}}};
        });
        if (!serveHandshake("SN-N", R"({"httpNowPlayingV2":true})")) return false;
        netease.install();
        player.setRoute("POST", u"/netease/music/quality"_qs,
                        FakeReply::json(R"({"code":200,"data":{"defaultQualityKey":"jymaster","supportedQualities":["jymaster","hires","standard"]}})"));
        player.setRoute("POST", u"/netease/music/quality/set"_qs,
                        FakeReply::json(R"({"code":200,"data":{"defaultQualityKey":"hires"}})"));
        if (!useNetEaseFakes(screen.app(), openApi, netease, dir)) return false;
        // Pages slide and spinners turn in every step, and every frame of this
        // window is drawn in software; no check looks at a single frame.
        screen.setDisplayRate(15);
        return showAndConnect();
    }
    NeteaseMusicService* service() {
        return dynamic_cast<NeteaseMusicService*>(screen.app().streamingServices().byPackage(kHomePackage));
    }
    NetEaseOpenApiClient* client() { return service() ? service()->openApiClient() : nullptr; }
    MainTabController* tabs() { return qvariant_cast<MainTabController*>(item(u"shell"_qs)->property("controller")); }
    // The page as an opener pushes it onto Home.
    bool openPage() {
        if (!waitFor(u"home-screen"_qs)) return false;
        return QTest::qWaitFor([&] { return screen.app().appNavigator().push(item(u"home-screen"_qs), u"NetEaseMusicPage"_qs) != nullptr; },
                               10'000) &&
               QTest::qWaitFor([&] { return settled(u"netease-page"_qs); }, 10'000);
    }
    QString text(const QString& name) { return item(name) ? item(name)->property("text").toString() : QString(); }
    bool showsView(const QString& view) {
        QQuickItem* page = item(u"netease-page"_qs);
        return page && qvariant_cast<QObject*>(page->property("controller"))->property("view").toString() == view;
    }
    // The tab at `index`, pressed in the tab bar and come to rest.
    QQuickItem* showTab(int index, const QString& tabName) {
        // On a narrow window the strip is flicked until the tab shows, as a user would.
        if (QQuickItem* bar = item(u"netease-tab-bar"_qs))
            if (auto* strip = qvariant_cast<QQuickItem*>(bar->property("contentItem")))
                QMetaObject::invokeMethod(strip, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, 4));
        const QString button = u"netease-tab-"_qs + QString::number(index);
        const auto none = [&](const char* why) -> QQuickItem* {
            qWarning().noquote() << "[NetEaseHomeStage]" << tabName << why;
            return nullptr;
        };
        if (!waitAtRest(button)) return none("its tab button never came to rest");
        if (!waitClick(button)) return none("its tab button took no press");
        QQuickItem* tab = nullptr;
        if (!QTest::qWaitFor([&] { return (tab = item(tabName)) && tab->isVisible(); }, 15'000)) return none("never showed");
        // It slides into place within the frames of its slide, as it does for a user's press.
        if (!LayoutAtRest::reachesEdgeWithin(window, [&] { return item(tabName); }, [&] { return item(u"netease-tab-pages"_qs); }))
            return none("did not slide into place within its slide's frames");
        return item(tabName);
    }
    // The route pushed last onto the navigator that holds the NetEase page.
    QObject* topRoute() {
        // Looked up hidden or not: a page the navigator covers is hidden once
        // the push has ended, and a slow machine may look only after that.
        QQuickItem* from = item(u"netease-page"_qs) ? item(u"netease-page"_qs) : item(u"netease-search-page"_qs);
        if (!from) from = QuickItems::findAny(window->contentItem(), u"netease-page"_qs);
        if (!from) from = QuickItems::findAny(window->contentItem(), u"netease-search-page"_qs);
        QQuickItem* navigator = from ? AppNavigator::nearestNavigator(from) : nullptr;
        return navigator ? qvariant_cast<QObject*>(navigator->property("currentItem")) : nullptr;
    }
    // The top route's name; empty while no route is current (mid-transition).
    QString topRouteName() {
        QObject* route = topRoute();
        return route ? route->property("routeName").toString() : QString();
    }
    // A property of a named item, or nothing while the item is not there.
    QVariant itemProperty(const QString& name, const char* key) {
        QQuickItem* it = item(name);
        return it ? it->property(key) : QVariant();
    }
    // A field of the card an item draws (its `item`).
    QVariant field(const QString& name, const QString& key) {
        QQuickItem* it = item(name);
        return it ? it->property("item").value<QJSValue>().property(key).toVariant() : QVariant();
    }
    bool toastShows(const QString& text) { return screen.app().toasts().messages().contains(text); }
    QList<QJsonObject> plays() { return netease.plays(); }
};

inline S homeTexts(const char* language) { return lookupS(QString::fromLatin1(language)); }

// `count` named records "<prefix> 1".."<prefix> N" of a search route, paged by the request.
inline QJsonValue homeSearchPage(const QString& prefix, int count, const QJsonObject& biz) {
    const int offset = biz.value(u"offset").toInt(), limit = biz.value(u"limit").toInt(20);
    QJsonArray records;
    for (int i = offset; i < count && i < offset + limit; ++i)
        records.append(QJsonObject{{u"id"_qs, prefix.toLower() + QString::number(i + 1)},
                                   {u"name"_qs, prefix + u' ' + QString::number(i + 1)},
                                   {u"artistName"_qs, u"Artist"_qs}});
    return QJsonObject{{u"records"_qs, records}};
}
const QString kSearchSongs = u"/openapi/music/basic/search/song/get/v3"_qs;
const QString kSearchArtists = u"/openapi/music/basic/search/artists/get/v2"_qs;
const QString kSearchAlbums = u"/openapi/music/basic/search/album/get/v2"_qs;
const QString kSearchPlaylists = u"/openapi/music/basic/search/playlist/get/v2"_qs;
}  // namespace netease_home_screen
