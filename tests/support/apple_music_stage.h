#pragma once
#include "api_test_fixture.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "features/apple_music/apple_music_service.h"
#include "my_app.h"
#include "data/services/preferences/streaming_service_settings.h"
#include "fake_tls_platform.h"
#include "features/apple_music/data/apple_music_clients.h"
#include "features/apple_music/data/apple_music_settings.h"
#include "platform/preferences_plugin.h"

// A fake player and a fake Apple Music API host on loopback, the service's
// settings pointing at that host: what the service's clients are built over.
struct AppleMusicStage {
    ApiTestFixture f;
    FakeTlsPlatform platform;
    PreferencesPlugin store;
    StreamingServiceSettings settings{store};

    bool startHosts() {
        if (!f.start() || !platform.start()) return false;
        settings.declare(AppleMusicSettings::keys());
        return store.setValue(AppleMusicSettings::kApiHost, platform.hostAndPort());
    }
    AppleMusicClients::Platform platformOf() { return {*f.api, settings, f.clock}; }
    // The clients over the hosts, trusting the fake host's certificate.
    std::unique_ptr<AppleMusicClients> makeClients() {
        auto clients = std::make_unique<AppleMusicClients>(platformOf());
        clients->client.useLoopbackTls(FakeTlsPlatform::clientConfiguration());
        return clients;
    }
};

// The root's Apple Music service over `platform` as its API host, trusting its certificate.
inline bool pointAppleMusicAt(MyApp& app, const FakeTlsPlatform& platform) {
    app.preferenceStore().setValue(AppleMusicSettings::kApiHost, platform.hostAndPort());
    auto* apple = app.streamingServices().service<AppleMusicService>();
    if (!apple || !apple->clients()) return false;
    apple->clients()->client.useLoopbackTls(FakeTlsPlatform::clientConfiguration());
    return true;
}
