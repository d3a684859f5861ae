#pragma once
#include "fake_search_lanes.h"
#include "fake_search_services.h"
#include "search_sources.h"
#include "features/netease_music/domain/netease_search_rules.h"
#include "features/netease_music/netease_music_service.h"

// NetEase Cloud Music's search and device login as a test scripts them; every call is counted.
namespace FakeSearch {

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

// NetEase searching through the fake client, as the search page's tests build it.
template <>
struct Lane<NeteaseMusicService> : LaneOver<NeteaseMusicService, NeteaseMusicSearch, NetEase> {};

// A NetEase card among its search hits, with this song id.
inline QJsonObject neteaseCard(const QString& songId) {
    return {{"id", songId}, {"songId", songId}, {"title", "NetEase " + songId}, {"artistLine", "Artist"}};
}

}  // namespace FakeSearch

// NetEase's source on the results page: second of the services, its rows' keys carrying "netease".
namespace SearchSources {
inline const SearchMusicSource Netease = SearchMusicSource::service("netease");
template <> struct Of<NeteaseMusicService> { static constexpr Placing placing{"netease", "netease", 1}; };
}  // namespace SearchSources
