#pragma once
#include "app_export.h"
#include "core/async/cancel_token.h"
#include "core/async/serial_task_queue.h"
#include "data/services/search/search_device_library.h"
#include "core/result/expected.h"
#include "domain/search/search_rules.h"
#include "data/services/streaming/capabilities/streaming_search.h"
#include <QObject>
#include <memory>

class Clock;
class SearchHistoryRepository;
class StreamingServiceRegistry;

// The one search of the app: a keyword and a scope fan out to lanes (the
// player's library, its "spotify" search, each registered streaming service), each
// filling its own list as soon as it answers. Two counters move together on
// every accepted search, clear and cancel; a lane applies its answer only
// while the counter it captured is still current.
class APP_EXPORT SearchState : public QObject {
    Q_OBJECT
public:
    static constexpr int kDeviceSongLimit = 10;
    static constexpr qint64 kDeviceSongTimeoutMs = 65'000;
    static constexpr qint64 kSpotifyTimeoutMs = 5'000;
    static constexpr int kDeviceCollectionLimit = 10;
    static inline const QString kLocalSearchFailed = QStringLiteral("本地歌曲搜索失败，请重试");

    struct Results {
        QList<MusicModel> localSongs, spotifySongs;
        QList<AlbumItem> localAlbums;
        QList<ArtistItem> localArtists;
        // The lanes of the registered services that search, one per service, in the registry's order.
        struct StreamingLane {
            QString sourceKind;
            QList<StreamingSearchHit> songs, albums, artists;
            std::optional<int> songsNextPage, albumsNextPage, artistsNextPage;
            QList<StreamingSearchHit>& hits(StreamingSearchKind kind);
            std::optional<int>& nextPage(StreamingSearchKind kind);
            const QList<StreamingSearchHit>& hits(StreamingSearchKind kind) const;
            std::optional<int> nextPage(StreamingSearchKind kind) const;
        };
        QList<StreamingLane> streaming;
        const StreamingLane* streamingLane(const QString& sourceKind) const;
        bool isEmpty() const;
    };

    SearchState(SearchDeviceLibrary& device, StreamingServiceRegistry& services, SearchHistoryRepository* history,
                Clock& clock, QObject* parent = nullptr);
    ~SearchState() override;

    const Results& results() const { return m_results; }
    QString currentQuery() const { return m_currentQuery; }
    const SearchFlags& flags() const { return m_flags; }
    std::optional<QString> errorMessage() const { return m_errorMessage; }
    bool hasResults() const { return !m_results.isEmpty(); }
    bool isRemoteSearching() const {
        return m_flags.singles || m_flags.albums || m_flags.artists || m_flags.loadingSingles;
    }
    quint64 generation() const { return *m_generation; }

    // Completes when the search has ended or was skipped.
    QCoro::Task<> searchMusic(QString keyword, SearchScope scope);
    void clearSearch();
    void cancelSearch();
    void clearError();

    QCoro::Task<ApiResult<QList<MusicModel>>> searchLocalSongsPage(QString keyword, int limit, int offset);
    QCoro::Task<ApiResult<QList<AlbumItem>>> searchLocalAlbumsPage(QString keyword, int limit, int offset,
                                                                   CancelToken token = {});
    QCoro::Task<ApiResult<QList<ArtistItem>>> searchLocalArtistsPage(QString keyword, int limit, int offset,
                                                                     CancelToken token = {});
    StreamingServiceRegistry& streamingServices() { return m_services; }

signals:
    void changed();

private:
    struct Run;
    void cancelActiveTransport(const QString& reason);
    void notify() { emit changed(); }
    QCoro::Task<> runLanes(std::shared_ptr<Run> run);
    QCoro::Task<> deviceSongLane(std::shared_ptr<Run> run);
    template <class T>
    QCoro::Task<> lane(std::shared_ptr<Run> run, QString label, QCoro::Task<Expected<QList<T>, QString>> operation,
                       QList<T> Results::*list);
    // One registered service's lane of one kind; its hits land under its source kind.
    QCoro::Task<> streamingLane(std::shared_ptr<Run> run, QString sourceKind, StreamingSearchKind kind);
    void clearStreaming(StreamingSearchKind kind);
    void recordHistory(const QString& keyword);
    bool isCurrent(const Run& run) const;

    SearchDeviceLibrary& m_device;
    StreamingServiceRegistry& m_services;
    SearchHistoryRepository* m_history;
    Clock& m_clock;

    Results m_results;
    QString m_currentQuery;
    SearchFlags m_flags;
    std::optional<QString> m_errorMessage;

    // Both counters of the design move together, so one cell serves; lanes
    // hold it weakly so a late answer after the state is gone is dropped.
    std::shared_ptr<quint64> m_generation = std::make_shared<quint64>(0);
    std::optional<CancelToken> m_activeCancelToken;
    std::optional<QString> m_cachedSinglesQuery, m_cachedAlbumsQuery, m_cachedArtistsQuery;
    SerialTaskQueue m_deviceSinglesQueue;
    bool m_historyReady = false;
};
