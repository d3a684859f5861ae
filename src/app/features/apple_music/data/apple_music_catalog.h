#pragma once
#include "app_export.h"
#include "features/apple_music/data/apple_music_api_client.h"
#include "features/apple_music/data/apple_music_records.h"
#include "features/apple_music/data/apple_music_search_service.h"

// The catalogue's searches (storefront "cn", the developer token alone):
// the combined search over every type in pages of 25, the paged searches of
// one type, and the search hints. Failures reach the caller.
class APP_EXPORT AppleMusicCatalog final : public AppleMusicSearchService {
public:
    static constexpr int kPageSize = 25;
    static constexpr int kMaxPagedLimit = 100;
    static constexpr int kMaxHints = 10;
    template <class T>
    using Result = AppleMusicApiClient::Result<T>;

    // One page of the combined search: each type's items of that page (stations only
    // in the best matches), and whether the catalogue took only the core types.
    struct SearchPage {
        AppleMusicSearchResult result;
        QList<AppleMusicItem> stations;
        bool coreTypes = false;
        bool empty() const;
    };

    explicit AppleMusicCatalog(AppleMusicApiClient& client) : m_client(client) {}

    QCoro::Task<Result<AppleMusicSearchResult>> searchCatalogResult(QString term, int limit);
    // `limit` of each type from `offset`. A first page refused over every type is asked
    // again over the core types; `coreTypes` asks those from the start (a later page).
    QCoro::Task<Result<SearchPage>> searchCatalogPage(QString term, int limit, int offset, bool coreTypes);
    QCoro::Task<Result<QList<AppleMusicTrackItem>>> searchCatalogTracks(QString term, int limit, int offset);
    QCoro::Task<Result<QList<AppleMusicItem>>> searchCatalogItemsPage(QString term, int limit, int offset,
                                                                      QString type);
    QCoro::Task<Result<QStringList>> getSearchHints(QString term);
    // The first `limit` distinct items (by id, else type, title and subtitle).
    static QList<AppleMusicItem> buildBestMatchItems(const QList<AppleMusicItem>& items, int limit);

    // --- the global search's lanes ---
    QString developerToken() const override { return m_client.developerToken(); }
    QCoro::Task<bool> ensureCatalogToken(bool forceRefresh) override;
    QCoro::Task<Outcome<QList<StreamingSearchTrack>>> searchCatalogSongs(int limit, int offset,
                                                                                 QString term) override;
    QCoro::Task<Outcome<QList<QJsonObject>>> searchCatalogAlbums(int limit, int offset, QString term) override;
    QCoro::Task<Outcome<QList<QJsonObject>>> searchCatalogArtists(int limit, int offset,
                                                                          QString term) override;
    QCoro::Task<Outcome<Catalog>> searchCatalog(int limit, QString term) override;

    static StreamingSearchTrack searchTrack(const AppleMusicTrackItem& track);

private:
    QCoro::Task<Result<QJsonObject>> searchRequest(QString term, QString types, int limit, int offset);
    AppleMusicApiClient& m_client;
};
