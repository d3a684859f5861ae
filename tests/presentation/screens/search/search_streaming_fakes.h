#pragma once
#include "fake_apple_music_search.h"
#include "fake_kugou_search.h"
#include "fake_netease_search.h"
#include "fake_qq_music_search.h"
#include "data/services/device_api/api_service.h"
#include "data/services/search/streaming_search_checks.h"
#include "data/services/streaming/streaming_service_registry.h"

// The search page's tests' streaming side: the app's services, each over its fake search client.
namespace FakeSearch {

// The app's four services in a registry, each searching through its fake
// client, their checks on one shared queue.
struct Streaming {
    explicit Streaming(Clock& clock) : checks(clock) {
        auto appleService = std::make_unique<AppleMusicService>();
        auto neteaseService = std::make_unique<NeteaseMusicService>();
        auto kugouService = std::make_unique<KugouMusicService>();
        auto qqService = std::make_unique<QqMusicService>(api);
        auto apples = std::make_unique<AppleMusicSearch>(apple, checks);
        auto neteases = std::make_unique<NeteaseMusicSearch>(netease, checks);
        auto kugous = std::make_unique<KugouMusicSearch>(kugou, checks);
        auto qqs = std::make_unique<QqMusicSearch>(qq, checks);
        appleSearch = apples.get();
        neteaseSearch = neteases.get();
        kugouSearch = kugous.get();
        qqSearch = qqs.get();
        appleService->useSearch(std::move(apples));
        neteaseService->useSearch(std::move(neteases));
        kugouService->useSearch(std::move(kugous));
        qqService->useSearch(std::move(qqs));
        // In the app's registry order; the results page orders its sources by each search's rank.
        registry.add(std::move(kugouService));
        registry.add(std::move(appleService));
        registry.add(std::move(neteaseService));
        registry.add(std::move(qqService));
    }
    Apple apple;
    NetEase netease;
    Kugou kugou;
    Qq qq;
    ApiService api;  // QQ Music's quality client; never asked by search
    StreamingSearchChecks checks;
    StreamingServiceRegistry registry;
    // The services' searches, owned by the registry.
    AppleMusicSearch* appleSearch = nullptr;
    NeteaseMusicSearch* neteaseSearch = nullptr;
    KugouMusicSearch* kugouSearch = nullptr;
    QqMusicSearch* qqSearch = nullptr;
};

}  // namespace FakeSearch
