#pragma once
#include "data/services/streaming/streaming_service_registry.h"
#include "fake_player_netease.h"
#include "features/netease_music/data/netease_music_settings.h"
#include "features/netease_music/data/netease_open_api_client.h"
#include "features/netease_music/netease_music_service.h"
#include "my_app.h"
#include "platform/preferences_plugin.h"
#include <QTemporaryDir>

// Points the real root's NetEase service at the fake OpenAPI (its loopback
// CA) and the fake player's app id, with the test key as the app's own
// signing key in `dir`. Null when the root has no NetEase client.
inline NeteaseMusicService* useNetEaseFakes(MyApp& app, const FakeNetEaseOpenApi& openApi,
                                            const FakeNetEasePlayer& netease, const QTemporaryDir& dir) {
    PreferencesPlugin& store = app.preferenceStore();
    const QString keyFile = dir.filePath(QStringLiteral("netease.pem"));
    if (!NetEaseTestKey::shared().writeOwnerOnly(keyFile)) return nullptr;
    store.setValue(NeteaseMusicSettings::kOpenApiHost, openApi.hostAndPort());
    store.setValue(NeteaseMusicSettings::kAppId, netease.appId);
    store.setValue(NeteaseMusicSettings::kOpenApiKeyFile, keyFile);
    auto* service = dynamic_cast<NeteaseMusicService*>(
        app.streamingServices().byPackage(QStringLiteral("com.vessany.vsncloudmusic")));
    if (!service || !service->openApiClient()) return nullptr;
    service->openApiClient()->useLoopbackTls(FakeTlsPlatform::clientConfiguration());
    return service;
}
