#pragma once
#include "app_export.h"
#include "data/models/library/music_model.h"
#include "data/services/streaming/capabilities/streaming_search.h"
#include "features/apple_music/data/apple_music_queue_hand_over.h"
#include "features/apple_music/data/apple_music_search_service.h"
#include "features/apple_music/data/apple_music_song_actions.h"
#include <memory>

class AppleMusicSongSheets;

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
    using Result = Outcome<T>;
    QCoro::Task<Result<QList<MusicModel>>> songsPage(QString keyword, int limit, int offset);
    QCoro::Task<Result<QList<QJsonObject>>> albumsPage(QString keyword, int limit, int offset);
    QCoro::Task<Result<QList<QJsonObject>>> artistsPage(QString keyword, int limit, int offset);
    // The lanes of one search (empty on any failure).
    QCoro::Task<QList<MusicModel>> songsLane(QString keyword);
    QCoro::Task<QList<QJsonObject>> albumsLane(QString keyword);
    QCoro::Task<QList<QJsonObject>> artistsLane(QString keyword);

    // --- song hits on the results page ---
    static inline const QString kIdMissing = QStringLiteral("无法播放：缺少 Apple Music 歌曲ID");
    static inline const QString kNotInResults = QStringLiteral("无法播放：当前歌曲不在 Apple Music 搜索结果中");
    static inline const QString kBusy = QStringLiteral("Apple Music 正在处理播放，请稍候");
    static constexpr qint64 kLoginCheckMs = 10'000;
    static constexpr qint64 kPlayRequestMs = 15'000;
    // The device control and song actions the results page's flows use; "not available" until set.
    void useResultsControls(AppleMusicQueueHandOver& handOver, AppleMusicSongActions& actions) {
        m_handOver = &handOver;
        m_actions = &actions;
    }
    // The window's sheet for a song hit's more button; without it the page shows the entries itself.
    void useSongSheets(AppleMusicSongSheets* sheets) { m_sheets = sheets; }
    QString hitKeyWord() const override { return QStringLiteral("apple"); }
    int sourceRank() const override { return 10; }
    QString playSource() const override { return QStringLiteral("apple_music"); }
    QString songIdOf(const MusicModel& hit) const override;
    QString missingSongIdText() const override { return kIdMissing; }
    bool rowShowsArtist() const override { return true; }
    QCoro::Task<> playInOwnQueue(std::shared_ptr<StreamingSearchHost> host, quint64 generation, MusicModel song,
                                 QString songId, QList<MusicModel> hits) override;
    // The recent list's five entries; a search hit offers no Remove.
    QVariantList songSheetEntries(const MusicModel&) const override;
    QCoro::Task<> showSongMore(std::shared_ptr<StreamingSearchHost> host, MusicModel song) override;
    // An album or artist row opens the service's page of its record.
    QCoro::Task<Outcome<>> openAlbum(StreamingSearchHit hit) override;
    QCoro::Task<Outcome<>> openArtist(StreamingSearchHit hit) override;
    QCoro::Task<> chooseSongSheetEntry(std::shared_ptr<StreamingSearchHost> host, MusicModel song, QString key) override;

private:
    QCoro::Task<bool> ensureToken();
    struct CatalogRequest;
    std::shared_ptr<CatalogRequest> catalogRequest(const QString& keyword);

    AppleMusicSearchService* m_client = nullptr;
    StreamingSearchChecks* m_checks = nullptr;
    std::shared_ptr<CatalogRequest> m_pendingCatalog;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    QCoro::Task<> sendPlayRequest(std::shared_ptr<StreamingSearchHost> host, quint64 generation, MusicModel song,
                                  QString songId, QList<AppleMusicQueueTrack> queue, int index);
    AppleMusicQueueHandOver m_noHandOver;
    AppleMusicSongActions m_noActions;
    AppleMusicQueueHandOver* m_handOver = &m_noHandOver;
    AppleMusicSongActions* m_actions = &m_noActions;
    AppleMusicSongSheets* m_sheets = nullptr;
    // A hand-over is under way: a second one waits for it.
    bool m_inFlight = false;
};
