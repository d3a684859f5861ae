/*
 * Wires NetEase's API classes to fakes for tests, one struct for OpenAPI calls and one for playing
 * a song on the player. In both, the start method brings the fakes up, installs their routes and
 * only then builds the objects to test, whose pointers are null until that point. The first passes
 * its configuration through the preferences store; the second learns about plays from the requests
 * that reached the fake player.
 */
#pragma once
#include "api_test_fixture.h"
#include "data/services/preferences/streaming_service_settings.h"
#include "fake_player_netease.h"
#include "features/netease_music/data/netease_device_control.h"
#include "features/netease_music/data/netease_music_api.h"
#include "features/netease_music/data/netease_music_settings.h"
#include "features/netease_music/data/netease_open_api_client.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "platform/preferences_plugin.h"
#include <QTemporaryDir>
#include <memory>

// A player with NetEase's routes, the OpenAPI on its own loopback host, the
// service's settings pointing there (the app's own signing key in an
// owner-only file) and one client over both.
struct NetEaseOpenApiStage {
    // Comes first because netease is built from fixture.player. Members are destroyed in reverse,
    // so client and player go before the fixture, settings and store they were made over.
    ApiTestFixture fixture;
    FakeNetEasePlayer netease{fixture.player};
    FakeNetEaseOpenApi openApi;
    PreferencesPlugin store;
    StreamingServiceSettings settings{store};
    QTemporaryDir dir;
    std::unique_ptr<NeteaseMusicApi> player;
    std::unique_ptr<NetEaseOpenApiClient> client;

    // Not configured: no OpenAPI host is set.
    bool startOpenApi(bool configured = true) {
        if (!fixture.start() || !openApi.start()) return false;
        netease.install();
        openApi.install();
        settings.declare(NeteaseMusicSettings::keys());
        const QString keyFile = dir.filePath(QStringLiteral("key.pem"));
        if (!NetEaseTestKey::shared().writeOwnerOnly(keyFile)) return false;
        // With configured false only the host stays unset: the app id and key file are still
        // stored.
        if (configured) store.setValue(NeteaseMusicSettings::kOpenApiHost, openApi.hostAndPort());
        store.setValue(NeteaseMusicSettings::kAppId, netease.appId);
        store.setValue(NeteaseMusicSettings::kOpenApiKeyFile, keyFile);
        player = std::make_unique<NeteaseMusicApi>(*fixture.api);
        client = newClient();
        return true;
    }
    // A further client shares the stored settings and clock, but signIn reaches only the one held
    // in `client`.
    std::unique_ptr<NetEaseOpenApiClient> newClient() {
        auto c = std::make_unique<NetEaseOpenApiClient>(*fixture.api, settings, fixture.clock);
        c->useLoopbackTls(FakeTlsPlatform::clientConfiguration());
        return c;
    }
    // Needs a successful startOpenApi first, as client is null before it.
    void signIn(const QString& token = QStringLiteral("T")) {
        client->updateDeviceLoginAccessTokenFromResponse({{QStringLiteral("access_token"), token}});
    }
};

// A player with NetEase's routes and the hand-over to it, with its pending song.
struct NetEaseControlStage {
    ApiTestFixture fixture;
    FakeNetEasePlayer netease{fixture.player};
    std::unique_ptr<NeteaseMusicApi> api;
    std::unique_ptr<NetEaseDeviceControl> control;
    std::unique_ptr<StreamingPlayFeedback> feedback;
    bool start() {
        if (!fixture.start()) return false;
        netease.install();
        api = std::make_unique<NeteaseMusicApi>(*fixture.api);
        control = std::make_unique<NetEaseDeviceControl>(*api, fixture.clock);
        feedback = std::make_unique<StreamingPlayFeedback>(fixture.clock);
        // The hooks capture this stage's address, so it must not be moved or copied after start.
        control->useFeedback({[this](const QString& songId) { return feedback->begin(songId); },
                              [this](quint64 token) { feedback->drop(token); }});
        return true;
    }
    QString pendingSongId() const { return feedback->pendingId(); }
    int plays() const { return fixture.player.requestCount(QStringLiteral("/netease/music/single")); }
};
