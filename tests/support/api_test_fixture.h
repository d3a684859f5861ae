#pragma once
#include "data/services/device_api/api_service.h"
#include "data/services/device_api/playback_api.h"
#include "data/services/device_api/now_playing_api.h"
#include "data/services/device_api/queue_api.h"
#include "data/services/device_api/library_api.h"
#include "data/services/device_api/collections_api.h"
#include "data/services/device_api/search_api.h"
#include "data/services/device_api/scan_api.h"
#include "data/services/device_api/folder_api.h"
#include "data/services/device_api/storage_api.h"
#include "data/services/device_api/library_actions_api.h"
#include "data/services/device_api/covers_api.h"
#include "data/services/device_api/lyrics_api.h"
#include "data/services/device_api/karaoke_api.h"
#include "data/services/device_api/encyclopedia_api.h"
#include "fake_clock.h"
#include "fake_player.h"
#include <QCoroTask>
#include <QNetworkAccessManager>
#include <memory>

// A fake player on loopback with an ApiService bound to it and one client
// per endpoint family over it. The service's
// LAN address lookup answers 127.0.0.1 so loopback counts as the LAN.
struct ApiTestFixture {
    FakePlayer player;
    FakeClock clock;
    QNetworkAccessManager network;
    std::unique_ptr<ApiService> api;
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
    // The scan and recent-play calls' settings; none by default.
    ScanSyncSettings scanSettings;

    bool start(bool bind = true) {
        if (!player.start()) return false;
        api = std::make_unique<ApiService>(&network, &clock, [](const QString&) { return QStringLiteral("127.0.0.1"); });
        makeFamilies();
        if (bind) api->setMdnsDevice({QStringLiteral("Fake"), player.host(), player.httpPort(), QStringLiteral("sn-1")});
        return true;
    }

    // (Re)builds the family clients over `api`, e.g. after changing scanSettings.
    void makeFamilies() {
        playback = std::make_unique<PlaybackApi>(*api);
        nowPlaying = std::make_unique<NowPlayingApi>(*api);
        queue = std::make_unique<QueueApi>(*api);
        library = std::make_unique<LibraryApi>(*api);
        collections = std::make_unique<CollectionsApi>(*api, scanSettings.clientId);
        search = std::make_unique<SearchApi>(*api);
        scan = std::make_unique<ScanApi>(*api, scanSettings);
        folders = std::make_unique<FolderApi>(*api);
        storage = std::make_unique<StorageApi>(*api);
        libraryActions = std::make_unique<LibraryActionsApi>(*api);
        covers = std::make_unique<CoversApi>(*api);
        lyrics = std::make_unique<LyricsApi>(*api);
        karaoke = std::make_unique<KaraokeApi>(*api);
        encyclopedia = std::make_unique<EncyclopediaApi>(*api);
    }

    // Runs a started task to its end, spinning the event loop.
    template <class T>
    static T await(QCoro::Task<T>&& task) {
        return QCoro::waitFor(std::move(task));
    }
};
