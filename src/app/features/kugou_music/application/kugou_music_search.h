#pragma once
#include "app_export.h"
#include "data/models/library/music_model.h"
#include "data/services/streaming/capabilities/streaming_search.h"
#include "features/kugou_music/data/kugou_queue_hand_over.h"
#include "features/kugou_music/data/kugou_search_service.h"
#include "features/kugou_music/data/kugou_song_actions.h"
#include <functional>

class StreamingPageRoad;
class StreamingSearchChecks;

// Kugou's (Rodaz OvAv's) lanes of the search, paged by number from 1: the
// sign-in check and every request run on the shared check queue; an expired
// authorisation is refreshed once and the request retried once. Built
// without a client, the service is not available and has no hits.
class APP_EXPORT KugouMusicSearch final : public StreamingSearch {
public:
    static inline const QString kUnavailable = QStringLiteral("RODAZ OvAv search is unavailable");

    KugouMusicSearch() = default;
    KugouMusicSearch(KugouSearchService& client, StreamingSearchChecks& checks);
    // A lane still waiting on the shared check queue when the service goes ends as unavailable.
    ~KugouMusicSearch() override { *m_alive = false; }

    QString sourceLabel(const QString& localeName) const override;
    QString sourceIcon() const override { return QStringLiteral("#1E88E5 R"); }
    int firstPage() const override { return 1; }
    bool pagesFurther() const override { return true; }
    QCoro::Task<Outcome<>> checkUsable() override;
    QCoro::Task<Outcome<StreamingSearchPage>> searchPage(StreamingSearchKind kind, QString keyword, int page,
                                                         int pageSize) override;

    template <class T>
    using Result = Outcome<T>;
    using Page = KugouSearchService::Page;
    struct SongsPage {
        QList<MusicModel> items;
        int total = 0;
        int rawCount = 0;
    };
    QCoro::Task<Result<SongsPage>> songsPage(QString keyword, int page, int pageSize);
    QCoro::Task<Result<Page>> albumsPage(QString keyword, int page, int pageSize);
    QCoro::Task<Result<Page>> artistsPage(QString keyword, int page, int pageSize);

    // --- song hits on the results page ---
    static inline const QString kIdMissing = QStringLiteral("无法播放：缺少酷狗HIFI歌曲ID");
    static inline const QString kNotInResults = QStringLiteral("无法播放：当前歌曲不在酷狗HIFI搜索结果中");
    static inline const QString kPlayFailed = QStringLiteral("播放失败，请检查设备连接");
    static inline const QString kAlbumMissing = QStringLiteral("专辑信息缺失，暂时无法打开");
    static inline const QString kSingerMissing = QStringLiteral("歌手信息缺失，暂时无法打开");
    // The lookup of an album or singer the hits do not show.
    static constexpr int kLookupSize = 5;
    // The device control and song sheet the results page's flows use; "not available" until set.
    void useResultsControls(KugouQueueHandOver& handOver, KugouSongActions& actions) {
        m_handOver = &handOver;
        m_actions = &actions;
    }
    // Where the album and singer pages open (the service's road, once the registry gave it).
    void usePages(std::function<StreamingPageRoad*()> road) { m_pages = std::move(road); }
    // An album or singer row opens its page with what the hit carries.
    QCoro::Task<Outcome<>> openAlbum(StreamingSearchHit hit) override;
    QCoro::Task<Outcome<>> openArtist(StreamingSearchHit hit) override;
    QString hitKeyWord() const override { return QStringLiteral("kugou"); }
    int sourceRank() const override { return 30; }
    QString playSource() const override { return QStringLiteral("kugou"); }
    QString songIdOf(const MusicModel& hit) const override;
    QString missingSongIdText() const override { return kIdMissing; }
    bool rowShowsArtist() const override { return true; }
    bool rowShowsFormat() const override { return false; }
    QCoro::Task<> playInOwnQueue(std::shared_ptr<StreamingSearchHost> host, quint64 generation, MusicModel song,
                                 QString songId, QList<MusicModel> hits) override;
    QCoro::Task<> showSongMore(std::shared_ptr<StreamingSearchHost> host, MusicModel song) override;

private:
    QCoro::Task<Result<Page>> request(KugouSearchService::Kind kind, QString keyword, int page, int pageSize,
                                      QString label);

    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    KugouSearchService* m_client = nullptr;
    StreamingSearchChecks* m_checks = nullptr;
    KugouQueueHandOver m_noHandOver;
    KugouSongActions m_noActions;
    KugouQueueHandOver* m_handOver = &m_noHandOver;
    KugouSongActions* m_actions = &m_noActions;
    std::function<StreamingPageRoad*()> m_pages;
};
