#pragma once
#include "app_export.h"
#include "core/async/serial_task_queue.h"
#include "data/services/search/streaming_search_services.h"
#include <functional>
#include <memory>

class Clock;

// The streaming half of a search: one lane per service and kind, and the page
// operations of the further-results pages. Service checks and Rodaz OvAv
// requests run one at a time on one queue; the searches themselves run side
// by side once their check has passed. A service that is not usable gives
// empty lanes; its page operations fail with its "unavailable" text.
class APP_EXPORT StreamingSearchLanes {
public:
    struct Services {
        AppleMusicSearchService& apple;
        NetEaseSearchService& netease;
        KugouSearchService& kugou;
        QqMusicSearchService& qq;
    };
    StreamingSearchLanes(Services services, Clock& clock);
    ~StreamingSearchLanes() { *m_alive = false; }
    StreamingSearchLanes(const StreamingSearchLanes&) = delete;
    StreamingSearchLanes& operator=(const StreamingSearchLanes&) = delete;

    template <class T>
    using Result = Expected<T, QString>;
    using KugouPage = KugouSearchService::Page;
    using QqPage = QqMusicSearchService::Page;
    // Whether the search a lane belongs to is still the current one.
    using IsCurrent = std::function<bool()>;

    // ---- page operations ----
    QCoro::Task<Result<QList<MusicModel>>> searchAppleSongsPage(QString keyword, int limit, int offset);
    QCoro::Task<Result<QList<QJsonObject>>> searchAppleAlbumsPage(QString keyword, int limit, int offset);
    QCoro::Task<Result<QList<QJsonObject>>> searchAppleArtistsPage(QString keyword, int limit, int offset);
    QCoro::Task<Result<QList<MusicModel>>> searchNeteaseSongsPage(QString keyword, int limit, int offset);
    QCoro::Task<Result<QList<QJsonObject>>> searchNeteaseAlbumsPage(QString keyword, int limit, int offset);
    QCoro::Task<Result<QList<QJsonObject>>> searchNeteaseArtistsPage(QString keyword, int limit, int offset);
    struct KugouSongsPage {
        QList<MusicModel> items;
        int total = 0;
        int rawCount = 0;
    };
    QCoro::Task<Result<KugouSongsPage>> searchKugouSongsPage(QString keyword, int page, int pageSize);
    QCoro::Task<Result<KugouPage>> searchKugouAlbumsPage(QString keyword, int page, int pageSize);
    QCoro::Task<Result<KugouPage>> searchKugouArtistsPage(QString keyword, int page, int pageSize);
    QCoro::Task<Result<QqPage>> searchQqMusicSongsPage(QString keyword, int page, int pageSize);
    QCoro::Task<Result<QqPage>> searchQqMusicAlbumsPage(QString keyword, int page, int pageSize);
    QCoro::Task<Result<QqPage>> searchQqMusicArtistsPage(QString keyword, int page, int pageSize);

    // ---- lanes of one search (empty on any failure) ----
    QCoro::Task<QList<MusicModel>> appleSongsLane(QString keyword);
    // One catalogue request per keyword serves the album and the artist lane.
    QCoro::Task<QList<QJsonObject>> appleAlbumsLane(QString keyword);
    QCoro::Task<QList<QJsonObject>> appleArtistsLane(QString keyword);
    QCoro::Task<QList<MusicModel>> neteaseSongsLane(QString keyword);
    QCoro::Task<QList<QJsonObject>> neteaseAlbumsLane(QString keyword);
    QCoro::Task<QList<QJsonObject>> neteaseArtistsLane(QString keyword);
    // `nextPage` is written only while the search is current.
    QCoro::Task<QList<MusicModel>> kugouSongsLane(QString keyword, IsCurrent current, std::optional<int>* nextPage);
    QCoro::Task<QList<QJsonObject>> kugouAlbumsLane(QString keyword, IsCurrent current, std::optional<int>* nextPage);
    QCoro::Task<QList<QJsonObject>> kugouArtistsLane(QString keyword, IsCurrent current, std::optional<int>* nextPage);
    // The QQ Music lanes of one search share one access check: made by
    // qqAccessCheck() and handed to each of them.
    struct QqAccess;
    std::shared_ptr<QqAccess> qqAccessCheck();
    QCoro::Task<Result<QList<QJsonObject>>> qqLane(QqMusicSearchService::Kind kind, QString keyword,
                                                   std::shared_ptr<QqAccess> access, IsCurrent current,
                                                   std::optional<int>* nextPage);

    // Forgets the shared catalogue request (a superseded search).
    void dropPendingCatalogRequest();

private:
    template <class T>
    QCoro::Task<T> runChecked(QString label, std::function<QCoro::Task<T>()> operation);
    QCoro::Task<bool> ensureAppleToken();
    QCoro::Task<bool> neteaseLogin();
    QCoro::Task<bool> qqAllowed();
    QCoro::Task<Expected<KugouPage, QString>> kugouRequest(KugouSearchService::Kind kind, QString keyword, int page,
                                                          int pageSize, QString label);
    QCoro::Task<Result<QList<QJsonObject>>> neteasePage(NetEaseSearchService::Kind kind, QString keyword, int limit,
                                                        int offset);
    QCoro::Task<Result<QqPage>> qqPage(QqMusicSearchService::Kind kind, QString keyword, int page, int pageSize);
    struct CatalogRequest;
    std::shared_ptr<CatalogRequest> catalogRequest(const QString& keyword);

    Services m_services;
    Clock& m_clock;
    SerialTaskQueue m_authQueue;
    std::shared_ptr<CatalogRequest> m_pendingCatalog;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
