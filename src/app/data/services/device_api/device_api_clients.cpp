#include "data/services/device_api/device_api_clients.h"
#include "data/services/device_api/collections_api.h"
#include "data/services/device_api/covers_api.h"
#include "data/services/device_api/encyclopedia_api.h"
#include "data/services/device_api/folder_api.h"
#include "data/services/device_api/karaoke_api.h"
#include "data/services/device_api/library_actions_api.h"
#include "data/services/device_api/library_api.h"
#include "data/services/device_api/lyrics_api.h"
#include "data/services/device_api/now_playing_api.h"
#include "data/services/device_api/playback_api.h"
#include "data/services/device_api/queue_api.h"
#include "data/services/device_api/scan_api.h"
#include "data/services/device_api/search_api.h"
#include "data/services/device_api/storage_api.h"
#include "data/services/device_api/device_settings_api.h"
#include "data/services/device_api/power_api.h"
#include "data/services/device_api/remote_input_api.h"
#include "data/services/device_api/player_display_api.h"
#include "data/services/device_api/sound_processing_api.h"
#include "data/services/device_api/streaming_apps_api.h"

DeviceApiClients::DeviceApiClients(ApiService& api, const ScanSyncSettings& scanSettings)
    : playback(std::make_unique<PlaybackApi>(api)),
      nowPlaying(std::make_unique<NowPlayingApi>(api)),
      queue(std::make_unique<QueueApi>(api)),
      library(std::make_unique<LibraryApi>(api)),
      collections(std::make_unique<CollectionsApi>(api, scanSettings.clientId)),
      search(std::make_unique<SearchApi>(api)),
      scan(std::make_unique<ScanApi>(api, scanSettings)),
      folders(std::make_unique<FolderApi>(api)),
      storage(std::make_unique<StorageApi>(api)),
      libraryActions(std::make_unique<LibraryActionsApi>(api)),
      covers(std::make_unique<CoversApi>(api)),
      lyrics(std::make_unique<LyricsApi>(api)),
      karaoke(std::make_unique<KaraokeApi>(api)),
      encyclopedia(std::make_unique<EncyclopediaApi>(api)),
      deviceSettings(std::make_unique<DeviceSettingsApi>(api)),
      power(std::make_unique<PowerApi>(api)),
      remoteInput(std::make_unique<RemoteInputApi>(api)),
      playerDisplay(std::make_unique<PlayerDisplayApi>(api)),
      soundProcessing(std::make_unique<SoundProcessingApi>(api)),
      streamingApps(std::make_unique<StreamingAppsApi>(api)) {}

DeviceApiClients::~DeviceApiClients() = default;
