#pragma once
#include "fake_search_lanes.h"
#include "fake_search_services.h"
#include "search_sources.h"
#include "features/apple_music/apple_music_service.h"

// Apple Music's catalogue search as a test scripts it; every call is counted.
namespace FakeSearch {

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

// Apple Music searching through the fake client, as the search page's tests build it.
template <>
struct Lane<AppleMusicService> : LaneOver<AppleMusicService, AppleMusicSearch, Apple> {};

}  // namespace FakeSearch

// Apple Music's source on the results page: first of the services, its rows' keys carrying "apple".
namespace SearchSources {
inline const SearchMusicSource AppleMusic = SearchMusicSource::service("appleMusic");
template <> struct Of<AppleMusicService> { static constexpr Placing placing{"appleMusic", "apple", 0}; };
}  // namespace SearchSources
