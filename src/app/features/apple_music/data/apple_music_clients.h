#pragma once
#include "app_export.h"
#include "data/services/search/streaming_search_checks.h"
#include "features/apple_music/data/apple_music_api.h"
#include "features/apple_music/data/apple_music_api_client.h"
#include "features/apple_music/data/apple_music_catalog.h"
#include "features/apple_music/data/apple_music_device_control.h"
#include "features/apple_music/data/apple_music_device_hand_over.h"
#include "features/apple_music/data/apple_music_local_config.h"

class ApiService;
class Clock;
class StreamingServiceSettings;

// The service's clients over the app's transport and settings, in
// the order they depend on each other: the player's routes, the tokens they
// hand over, the device control, the API client and the catalogue.
struct APP_EXPORT AppleMusicClients {
    struct Platform {
        ApiService& api;
        const StreamingServiceSettings& settings;
        Clock& clock;
    };
    explicit AppleMusicClients(const Platform& platform)
        : deviceApi(platform.api),
          deviceControl(deviceApi, tokens, platform.clock),
          client(platform.settings, deviceControl, platform.clock),
          catalog(client),
          searchChecks(platform.clock),
          handOver(deviceControl) {}

    AppleMusicApi deviceApi;
    AppleMusicLocalConfig tokens;  // memory only
    AppleMusicDeviceControlService deviceControl;
    AppleMusicApiClient client;
    AppleMusicCatalog catalog;
    StreamingSearchChecks searchChecks;
    AppleMusicDeviceHandOver handOver;
};
