/*
 * Stands up a fake player and a fake OpenAPI host, and builds one client for each over the same
 * ApiService. start() must succeed before either client is used: it brings up the servers,
 * installs their routes, writes the settings and makes the clients last. When it returns false,
 * both client pointers are still null.
 */
#pragma once
#include "api_test_fixture.h"
#include "data/services/preferences/streaming_service_settings.h"
#include "fake_netease_catalogue.h"
#include "fake_player_netease.h"
#include "features/netease_music/data/netease_music_api.h"
#include "features/netease_music/data/netease_music_settings.h"
#include "features/netease_music/data/netease_open_api_client.h"
#include "platform/preferences_plugin.h"
#include <QTemporaryDir>
#include <memory>

// A player with NetEase's routes, the OpenAPI with its generated catalogue on
// a loopback host of its own, and the OpenAPI client over both, configured.
struct NetEaseCatalogueStage {
    ApiTestFixture fixture;
    FakeNetEasePlayer netease{fixture.player};
    FakeNetEaseOpenApi openApi;
    FakeNetEaseCatalogue catalogue{openApi};
    PreferencesPlugin store;
    StreamingServiceSettings settings{store};
    QTemporaryDir dir;
    std::unique_ptr<NeteaseMusicApi> player;
    std::unique_ptr<NetEaseOpenApiClient> client;

    bool start() {
        if (!fixture.start() || !openApi.start()) return false;
        netease.install();
        openApi.install();
        catalogue.install();
        settings.declare(NeteaseMusicSettings::keys());
        const QString keyFile = dir.filePath(QStringLiteral("key.pem"));
        // The key file lies in the stage's temporary directory, so it goes away with the stage.
        if (!NetEaseTestKey::shared().writeOwnerOnly(keyFile)) return false;
        store.setValue(NeteaseMusicSettings::kOpenApiHost, openApi.hostAndPort());
        // Taken from the fake player, so the app's setting and the player agree on one id.
        store.setValue(NeteaseMusicSettings::kAppId, netease.appId);
        store.setValue(NeteaseMusicSettings::kAppSecret, QStringLiteral("fedcba9876543210fedcba9876543210"));
        store.setValue(NeteaseMusicSettings::kOpenApiKeyFile, keyFile);
        player = std::make_unique<NeteaseMusicApi>(*fixture.api);
        client = std::make_unique<NetEaseOpenApiClient>(*fixture.api, settings, fixture.clock);
        client->useLoopbackTls(FakeTlsPlatform::clientConfiguration());
        // Needs the client made above: the token is handed to it as a login response, not through
        // the store.
        client->updateDeviceLoginAccessTokenFromResponse({{QStringLiteral("access_token"), QStringLiteral("T")}});
        return true;
    }
    // The OpenAPI answers `path` once with a failing envelope.
    void failOnce(const QString& path) {
        // The failure stands in the body's `code` field.
        openApi.queueReply("GET", path, FakeReply::json(R"({"code":500,"message":"section down"})"));
    }
    // One field of each card, in order.
    static QStringList field(const QList<QJsonObject>& cards, const QString& key) {
        // A card without the key, or with a value that is no string, adds an empty string, so
        // positions still match the cards.
        QStringList out;
        for (const QJsonObject& c : cards) out << c.value(key).toString();
        return out;
    }
    // bizContent is JSON text inside a query parameter, so it is parsed on its own; a missing or
    // malformed one gives an empty object.
    static QJsonObject queryBiz(const RecordedRequest& r) {
        return QJsonDocument::fromJson(FakeNetEaseOpenApi::queryOf(r).value(u"bizContent").toString().toUtf8()).object();
    }
};
