#pragma once
#include "api_test_fixture.h"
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
    AppleMusicClients::Platform platformOf() { return {*f.api, f.network, settings, f.clock}; }
    // The clients over the hosts, trusting the fake host's certificate.
    std::unique_ptr<AppleMusicClients> makeClients() {
        auto clients = std::make_unique<AppleMusicClients>(platformOf());
        clients->client.setLoopbackTlsConfiguration(FakeTlsPlatform::clientConfiguration());
        return clients;
    }
};
