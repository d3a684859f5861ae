#pragma once

class ApiService;
class Clock;
class CurrentDeviceSource;
class PreferencesPlugin;
class SecureCredentialStore;
class StreamingPlaybackStaging;
class StreamingServiceSettings;

// What the root hands every streaming service it builds, the same for all:
// each takes the pieces it needs.
struct StreamingRootLinks {
    ApiService& api;
    Clock& clock;
    StreamingServiceSettings& settings;
    PreferencesPlugin& preferences;
    SecureCredentialStore& credentials;
    CurrentDeviceSource& player;
    StreamingPlaybackStaging& staging;
};
