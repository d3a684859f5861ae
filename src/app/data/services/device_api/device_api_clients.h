#pragma once
#include "app_export.h"
#include "data/services/preferences/scan_sync_settings.h"
#include <memory>

class ApiService;
class PlaybackApi;
class NowPlayingApi;
class QueueApi;
class LibraryApi;
class CollectionsApi;
class SearchApi;
class ScanApi;
class FolderApi;
class StorageApi;
class LibraryActionsApi;
class CoversApi;
class LyricsApi;
class KaraokeApi;
class EncyclopediaApi;
class DeviceSettingsApi;
class PowerApi;
class RemoteInputApi;
class PlayerDisplayApi;
class SoundProcessingApi;
class StreamingAppsApi;

// One client per endpoint family, all over the same transport. The root
// builds one set; each caller is handed the families it uses. A streaming
// service's own routes are not here: its folder builds that client over the
// same transport when the service is built.
struct APP_EXPORT DeviceApiClients {
    DeviceApiClients(ApiService& api, const ScanSyncSettings& scanSettings);
    ~DeviceApiClients();
    DeviceApiClients(const DeviceApiClients&) = delete;
    DeviceApiClients& operator=(const DeviceApiClients&) = delete;

    std::unique_ptr<PlaybackApi> playback;
    std::unique_ptr<NowPlayingApi> nowPlaying;
    std::unique_ptr<QueueApi> queue;
    std::unique_ptr<LibraryApi> library;
    std::unique_ptr<CollectionsApi> collections;
    std::unique_ptr<SearchApi> search;
    std::unique_ptr<ScanApi> scan;
    std::unique_ptr<FolderApi> folders;
    std::unique_ptr<StorageApi> storage;
    std::unique_ptr<LibraryActionsApi> libraryActions;
    std::unique_ptr<CoversApi> covers;
    std::unique_ptr<LyricsApi> lyrics;
    std::unique_ptr<KaraokeApi> karaoke;
    std::unique_ptr<EncyclopediaApi> encyclopedia;
    std::unique_ptr<DeviceSettingsApi> deviceSettings;
    std::unique_ptr<PowerApi> power;
    std::unique_ptr<RemoteInputApi> remoteInput;
    std::unique_ptr<PlayerDisplayApi> playerDisplay;
    std::unique_ptr<SoundProcessingApi> soundProcessing;
    std::unique_ptr<StreamingAppsApi> streamingApps;
};
