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
#include "providers/device_settings_provider.h"
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

// The real root over the fake player (with Kugou installed and its routes)
// and the fake open platform: the Kugou screens' common stage. A program
// starts `platform`, serves its answers, then calls `startKugou`.
struct KugouShellStage : ConnectedShellStage {
    FakeFavoritesRoutes favorites;
    FakePlayerKugou kugou{player};
    FakeKugouPlatform platform;
    KugouMusicService* service = nullptr;
    ~KugouShellStage() { player.stop(); }

    // The account's own playlists behind the default favourites' container, which lists never show.
    static QJsonObject ownPlaylists(const QJsonArray& mine) {
        QJsonArray list{QJsonObject{{"playlist_id", "g_1_0"}, {"name", "默认收藏"}, {"playlist_extra_id", "1"}, {"song_count", 3}}};
        for (const QJsonValue& p : mine) list.append(p);
        return {{"list", list}};
    }

    bool startKugou(const QString& serial = QStringLiteral("SN-K"), const QString& appName = QStringLiteral("酷狗音乐")) {
        if (!serveHandshake(serial)) return false;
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
