#pragma once
#include "app_export.h"
#include "data/models/library/music_model.h"
#include "data/services/streaming/capabilities/streaming_search.h"
#include "features/apple_music/data/apple_music_search_service.h"
#include <memory>

class StreamingSearchChecks;

// Apple Music's lanes of the search: the catalogue once the player handed a
// developer token over. Its songs lane shows the first ten playable songs;
// one catalogue request per keyword serves the album and the artist lane.
// Built without a client, the service is not available and has no hits.
class APP_EXPORT AppleMusicSearch final : public StreamingSearch {
public:
    static constexpr qint64 kTokenTimeoutMs = 5'000;
    static constexpr qint64 kPageTimeoutMs = 8'000;
    static constexpr int kSongsFirstPage = 10;
    static constexpr int kCatalogLimit = 20;
    static inline const QString kUnavailable = QStringLiteral("Apple Music developer token is unavailable");

    AppleMusicSearch() = default;
    AppleMusicSearch(AppleMusicSearchService& client, StreamingSearchChecks& checks);
    ~AppleMusicSearch() override { *m_alive = false; }

    QString sourceLabel(const QString&) const override { return QStringLiteral("Apple Music"); }
    QString sourceIcon() const override { return QStringLiteral("#FA2D48 A"); }
    QCoro::Task<Outcome<>> checkUsable() override;
    // `page` counts pages of `pageSize` from 0.
    QCoro::Task<Outcome<StreamingSearchPage>> searchPage(StreamingSearchKind kind, QString keyword, int page,
                                                         int pageSize) override;
    QCoro::Task<Outcome<StreamingSearchPage>> searchLane(StreamingSearchKind kind, QString keyword,
                                                         int pageSize) override;
    void dropPendingRequests() override { m_pendingCatalog.reset(); }

    template <class T>
    using Result = Expected<T, QString>;
    QCoro::Task<Result<QList<MusicModel>>> songsPage(QString keyword, int limit, int offset);
    QCoro::Task<Result<QList<QJsonObject>>> albumsPage(QString keyword, int limit, int offset);
    QCoro::Task<Result<QList<QJsonObject>>> artistsPage(QString keyword, int limit, int offset);
    // The lanes of one search (empty on any failure).
    QCoro::Task<QList<MusicModel>> songsLane(QString keyword);
    QCoro::Task<QList<QJsonObject>> albumsLane(QString keyword);
    QCoro::Task<QList<QJsonObject>> artistsLane(QString keyword);

private:
    QCoro::Task<bool> ensureToken();
    struct CatalogRequest;
    std::shared_ptr<CatalogRequest> catalogRequest(const QString& keyword);

    AppleMusicSearchService* m_client = nullptr;
    StreamingSearchChecks* m_checks = nullptr;
    std::shared_ptr<CatalogRequest> m_pendingCatalog;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
