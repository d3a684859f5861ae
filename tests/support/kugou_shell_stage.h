#pragma once
#include "connected_shell_stage.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "fake_favorites_routes.h"
#include "fake_kugou_platform.h"
#include "fake_player.h"
#include "fake_player_kugou.h"
#include "features/kugou_music/data/kugou_music_settings.h"
#include "features/kugou_music/kugou_music_service.h"
#include "my_app.h"
#include "platform/preferences_plugin.h"
#include "quick_items.h"
#include "presentation/navigation/app_navigator.h"
#include "providers/device_settings_provider.h"
#include "providers/music_provider.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// The real root over the fake player (with Kugou installed and its routes)
// and the fake open platform: the Kugou screens' common stage. A program
// starts `platform`, serves its answers, then calls `startKugou`.
struct KugouShellStage : ConnectedShellStage {
    FakeFavoritesRoutes favorites;
    FakePlayerKugou kugou{player};
    FakeKugouPlatform platform;
    KugouMusicService* service = nullptr;
    // What the handshake announces (R"({"httpNowPlayingV2":true})" for a player whose now-playing is polled).
    QByteArray handshakeFeatures = "{}";
    ~KugouShellStage() { player.stop(); }

    // The account's own playlists behind the default favourites' container, which lists never show.
    static QJsonObject ownPlaylists(const QJsonArray& mine) {
        QJsonArray list{QJsonObject{{"playlist_id", "g_1_0"}, {"name", "默认收藏"}, {"playlist_extra_id", "1"}, {"song_count", 3}}};
        for (const QJsonValue& p : mine) list.append(p);
        return {{"list", list}};
    }

    // A signed-in account with nothing in it: the mine tab's reads, the recent plays and Discover's entry text.
    void answerEmptyAccount() {
        platform.answerData("/user/info", QJsonObject{{"nickname", "Ann Lee"}});
        platform.answerData("/favorite/song", QJsonObject{{"songs", QJsonArray{}}, {"total", 0}});
        platform.answerData("/favorite/self/list", ownPlaylists({}));
        platform.answerData("/favorite/other/list", QJsonObject{{"list", QJsonArray{}}});
        platform.answerData("/favorite/singer/list", QJsonObject{{"singers", QJsonArray{}}, {"total", 0}});
        platform.answerData("/favorite/album/list", QJsonObject{{"albums", QJsonArray{}}, {"total", 0}});
        platform.answerData("/playhistory/get_recent", QJsonObject{{"records", QJsonArray{}}});
        platform.serve("/config/entry_content");
    }

    // Scrolls `list` until `name` sits whole inside the list's own viewport (under the tabs) and above
    // the shell's bottom bar, then waits for rest: a card half under the tabs takes no press.
    bool reveal(const QString& list, const QString& name) {
        QQuickItem* view = item(list);
        QQuickItem* target = item(name);
        if (!view || !target) return false;
        const QRectF port = view->mapRectToScene(QRectF(0, 0, view->width(), view->height()));
        const qreal bottom = qMin(port.bottom(), qreal(window->height() - 150));
        const QRectF r = target->mapRectToScene(QRectF(0, 0, target->width(), target->height()));
        if (r.height() > bottom - port.top()) return false;
        qreal shift = 0;
        if (r.top() < port.top()) shift = r.top() - port.top() - 8;
        else if (r.bottom() > bottom) shift = r.bottom() - bottom + 8;
        if (shift != 0) {
            const qreal most = qMax(0.0, view->property("contentHeight").toReal() - view->height());
            view->setProperty("contentY", qBound(0.0, view->property("contentY").toReal() + shift, most));
        }
        return waitAtRest(name);
    }

    // Pushes `route` over Home (its favourites button the anchor) once the navigator takes it
    // (not while a page is still leaving).
    QQuickItem* push(const QString& route, const QVariantMap& properties = {}) {
        QQuickItem* pushed = nullptr;
        (void)QTest::qWaitFor([&] {
            if (QQuickItem* anchor = item("home-feature-favorite"))
                pushed = qobject_cast<QQuickItem*>(screen.app().appNavigator().push(anchor, route, {{"properties", properties}}));
            return pushed != nullptr;
        }, 10'000);
        return pushed;
    }

    // A pull down on a list and its release, as a finger drags it.
    // The player's own report: it plays this Kugou song now (with its favourite flag, when given).
    void playerReports(const QString& songId, const QString& title, const QString& artist,
                       std::optional<bool> collect = std::nullopt) {
        QJsonObject frame{{"type", "hirdPartyMusicTypeVSN"}, {"metadata_key_source", "com.vessany.kugouhifi"},
                          {"songId", songId}, {"songPath", "external_com.vessany.kugouhifi:" + songId}, {"title", title},
                          {"artist", artist}, {"format", "flac"}, {"duration", 200'000}};
        if (collect) frame.insert("collect", *collect);
        MusicProvider& music = screen.app().musicProvider();
        music.handleRealtimeMessage(QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
        music.handleRealtimeMessage(QStringLiteral(R"({"type":"typePausePlayback","isPlaying":true})"));
    }
    bool pull(const QString& name) { return item(name) && waitAtRest(name) && QuickItems::pullDown(window, name); }

    bool startKugou(const QString& serial = QStringLiteral("SN-K"), const QString& appName = QStringLiteral("酷狗音乐")) {
        if (!serveHandshake(serial, handshakeFeatures)) return false;
        favorites.install(player);
        favorites.apps = QJsonArray{QJsonObject{{"app_name", appName}, {"install", "true"}}};
        favorites.timeZone = "Asia/Shanghai";
        favorites.timeZoneId = "Asia/Shanghai";
        kugou.playMode = FakePlayerKugou::PlayMode::Immediate;
        MyApp& app = screen.app();
        app.preferenceStore().setValue(KugouMusicSettings::kApiHost, platform.host());
        service = static_cast<KugouMusicService*>(app.streamingServices().byPackage("com.vessany.kugouhifi"));
        if (!service) return false;
        service->useLoopbackTlsConfiguration(FakeTlsPlatform::clientConfiguration());
        if (!showAndConnect()) return false;
        DeviceSettingsProvider& settings = app.deviceSettingsProvider();
        settings.refreshSettings();
        return QTest::qWaitFor([&] { return !settings.isLoading() && settings.deviceTimeZone().has_value(); }, 5000);
    }
};
