#pragma once
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "data/services/search/search_device_library.h"
#include "data/services/device_api/api_service.h"
#include "data/services/search/streaming_search_checks.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "features/apple_music/apple_music_service.h"
#include "features/kugou_music/kugou_music_service.h"
#include "features/netease_music/domain/netease_search_rules.h"
#include "features/netease_music/netease_music_service.h"
#include "features/qq_music/qq_music_service.h"
#include <QStringList>
#include <functional>
#include <optional>

// Fakes of what the search state and its lanes call. Every call is counted;
// a reply can be held back behind a gate the test opens.
namespace FakeSearch {

// Holds answers back until the test opens it.
struct Gate {
    std::shared_ptr<AsyncLatch> latch;
    void close() { latch = AsyncLatch::create(); }
    void open() {
        if (latch) latch->open();
    }
    QCoro::Task<> pass(Clock& clock) {
        auto held = latch;
        if (held) co_await AsyncLatch::wait(held, clock, -1);
    }
};

inline MusicModel song(int n) {
    MusicModel m;
    m.name = QStringLiteral("Song %1").arg(n);
    m.path = QStringLiteral("/music/%1.flac").arg(n);
    return m;
}

class DeviceLibrary final : public SearchDeviceLibrary {
public:
    explicit DeviceLibrary(Clock& clock) : m_clock(clock) {}
    int songCount = 3;
    bool songsFail = false;
    int albumCount = 2;
    int artistCount = 2;
    QStringList singlesCalls, albumCalls, artistCalls, spotifyCalls;
    Gate songsGate, albumsGate;

    QCoro::Task<ApiResult<QList<MusicModel>>> searchSinglesPage(QString keyword, CancelToken token, int limit,
                                                                int offset) override {
        singlesCalls.append(QStringLiteral("%1|%2|%3").arg(keyword).arg(limit).arg(offset));
        co_await songsGate.pass(m_clock);
        if (token.isCancelled())
            co_return ApiResult<QList<MusicModel>>::failure(ApiError::make(ApiError::Kind::Cancelled, token.reason()));
        if (songsFail)
            co_return ApiResult<QList<MusicModel>>::failure(ApiError::make(ApiError::Kind::BadResponse, "HTTP 500", 500));
        QList<MusicModel> songs;
        for (int i = 0; i < songCount; ++i) songs.append(song(i));
        co_return ApiResult<QList<MusicModel>>::success(songs);
    }
    QCoro::Task<ApiResult<QList<AlbumItem>>> searchAlbumsPage(QString keyword, CancelToken, int, int) override {
        albumCalls.append(keyword);
        co_await albumsGate.pass(m_clock);
        QList<AlbumItem> albums;
        for (int i = 0; i < albumCount; ++i) {
            AlbumItem a;
            a.name = QStringLiteral("Album %1").arg(i);
            albums.append(a);
        }
        co_return ApiResult<QList<AlbumItem>>::success(albums);
    }
    QCoro::Task<ApiResult<QList<ArtistItem>>> searchArtistsPage(QString keyword, CancelToken, int, int) override {
        artistCalls.append(keyword);
        QList<ArtistItem> artists;
        for (int i = 0; i < artistCount; ++i) artists.append(ArtistItem{});
        co_return ApiResult<QList<ArtistItem>>::success(artists);
    }
    QCoro::Task<ApiResult<QList<MusicModel>>> searchSpotify(QString keyword, CancelToken) override {
        spotifyCalls.append(keyword);
        co_return ApiResult<QList<MusicModel>>::success({song(100)});
    }

private:
    Clock& m_clock;
};

class Apple final : public AppleMusicSearchService {
public:
    QString token;
    QList<StreamingSearchTrack> tracks;
    int songSearches = 0;
    QString developerToken() const override { return token; }
    QCoro::Task<bool> ensureCatalogToken(bool) override { co_return !token.isEmpty(); }
    QCoro::Task<Outcome<QList<StreamingSearchTrack>>> searchCatalogSongs(int, int, QString) override {
        ++songSearches;
        co_return Outcome<QList<StreamingSearchTrack>>::success(tracks);
    }
    QCoro::Task<Outcome<QList<QJsonObject>>> searchCatalogAlbums(int, int, QString) override {
        co_return Outcome<QList<QJsonObject>>::success({});
    }
    QCoro::Task<Outcome<QList<QJsonObject>>> searchCatalogArtists(int, int, QString) override {
        co_return Outcome<QList<QJsonObject>>::success({});
    }
    QCoro::Task<Outcome<Catalog>> searchCatalog(int, QString) override {
        co_return Outcome<Catalog>::success({});
    }
};

class NetEase final : public NetEaseSearchService {
public:
    std::optional<QJsonObject> loginReply;
    QList<QJsonObject> cards;
    int logins = 0;
    int searches = 0;
    QCoro::Task<std::optional<QJsonObject>> deviceLogin() override {
        ++logins;
        // A copy: returning the member would hand it over, and the next login would find it empty.
        co_return std::optional<QJsonObject>(loginReply);
    }
    bool adoptDeviceLogin(const std::optional<QJsonObject>& reply) override {
        return NeteaseSearchRules::carriesAccessToken(reply);
    }
    // Albums and artists answer these when set, else `cards` as songs do.
    std::optional<QList<QJsonObject>> albumCards, artistCards;
    QCoro::Task<Outcome<QList<QJsonObject>>> search(Kind kind, QString, int, int) override {
        ++searches;
        if (kind == Kind::Albums && albumCards) co_return *albumCards;
        if (kind == Kind::Artists && artistCards) co_return *artistCards;
        co_return cards;
    }
};

class Kugou final : public KugouSearchService {
public:
    // Answers of checkLogin(false) and checkLogin(true).
    std::optional<LoginState> login = LoginState{true, true};
    std::optional<LoginState> refreshed = LoginState{true, true};
    // One answer per fetch, in order; the last repeats.
    QList<Outcome<Page>> answers;
    int checks = 0, refreshes = 0, fetches = 0;
    QStringList requestIds;
    int nextId = 0;

    QString createSearchRequestId() override { return QStringLiteral("req-%1").arg(++nextId); }
    QCoro::Task<std::optional<LoginState>> checkLogin(bool forceRefresh) override {
        if (forceRefresh) {
            ++refreshes;
            co_return refreshed;
        }
        ++checks;
        co_return login;
    }
    QCoro::Task<Outcome<Page>> fetchSearch(Kind, QString, int, int, QString requestId) override {
        requestIds.append(requestId);
        const int at = qMin(fetches++, int(answers.size()) - 1);
        co_return answers.value(at, Outcome<Page>::success({}));
    }
};

class Qq final : public QqMusicSearchService {
public:
    LoginStatus status = LoginStatus::LoggedIn;
    Page page;
    int checks = 0, searches = 0;
    QCoro::Task<Expected<LoginStatus, QString>> checkLogin() override {
        ++checks;
        co_return Expected<LoginStatus, QString>::success(status);
    }
    QCoro::Task<Expected<Page, QString>> search(Kind, QString, int, int) override {
        ++searches;
        co_return Expected<Page, QString>::success(page);
    }
};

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
