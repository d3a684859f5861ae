#pragma once
#include "fake_search_services.h"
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

}  // namespace FakeSearch
