#pragma once
#include "data/services/device_api/api_service.h"
#include "data/services/device_api/device_api_clients.h"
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
#include "fake_current_device.h"
#include "fake_player.h"
#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <memory>

// A fake player on loopback with an ApiService bound to it (through a fake
// session, `device`) and one client per endpoint family over it. The service's
// LAN address lookup answers 127.0.0.1 so loopback counts as the LAN.
struct ApiTestFixture {
    FakePlayer player;
    FakeClock clock;
    QNetworkAccessManager network;
    FakeCurrentDevice device;  // the session as the transport reads it
    std::unique_ptr<ApiService> api;
    PlaybackApi* playback = nullptr;
    NowPlayingApi* nowPlaying = nullptr;
    QueueApi* queue = nullptr;
    LibraryApi* library = nullptr;
    CollectionsApi* collections = nullptr;
    SearchApi* search = nullptr;
    ScanApi* scan = nullptr;
    FolderApi* folders = nullptr;
    StorageApi* storage = nullptr;
    LibraryActionsApi* libraryActions = nullptr;
    CoversApi* covers = nullptr;
    LyricsApi* lyrics = nullptr;
    KaraokeApi* karaoke = nullptr;
    EncyclopediaApi* encyclopedia = nullptr;
    std::unique_ptr<DeviceApiClients> clients;  // the set the app root builds too
    // The scan and recent-play calls' settings; none by default.
    ScanSyncSettings scanSettings;
    // Requests made through `network` and not yet ended: one counts from the
    // moment the app makes it, so a request set off by a clock step shows at once.
    qsizetype openRequests() const { return network.findChildren<QNetworkReply*>().size(); }

    bool start(bool bind = true) {
        if (!player.start()) return false;
        api = std::make_unique<ApiService>(&network, clock, [](const QString&) { return QStringLiteral("127.0.0.1"); });
        api->setCurrentDeviceSource(&device);
        makeFamilies();
        if (bind) bindDevice({QStringLiteral("Fake"), player.host(), player.httpPort(), QStringLiteral("sn-1")});
        return true;
    }

    // Makes `d` the session's current player (a new endpoint), or none.
    void bindDevice(const ApiService::Device& d) { device.setPlayer(d.name, d.address, d.port, d.sn); }
    void clearDevice() { device.clearPlayer(); }

    // (Re)builds the family clients over `api`, e.g. after changing scanSettings.
    void makeFamilies() {
        clients = std::make_unique<DeviceApiClients>(*api, scanSettings);
        playback = clients->playback.get();
        nowPlaying = clients->nowPlaying.get();
        queue = clients->queue.get();
        library = clients->library.get();
        collections = clients->collections.get();
        search = clients->search.get();
        scan = clients->scan.get();
        folders = clients->folders.get();
        storage = clients->storage.get();
        libraryActions = clients->libraryActions.get();
        covers = clients->covers.get();
        lyrics = clients->lyrics.get();
        karaoke = clients->karaoke.get();
        encyclopedia = clients->encyclopedia.get();
    }

    // Runs a started task to its end, spinning the event loop.
    template <class T>
    static T await(QCoro::Task<T>&& task) {
        return QCoro::waitFor(std::move(task));
    }

    // Awaits a request the player leaves unanswered, stepping the clock past `ms` until it
    // answers: the player can see the request before the client has armed its time-out.
    template <typename T>
    T awaitTimedOut(QCoro::Task<T>&& task, qint64 ms) {
        QTimer nudge;
        QObject::connect(&nudge, &QTimer::timeout, &nudge, [this, ms] { clock.advance(ms); });
        nudge.start(20);
        clock.advance(ms);
        return QCoro::waitFor(std::move(task));
    }
};
