#pragma once
#include "app_export.h"
#include "data/models/library/music_model.h"
#include "data/services/streaming/capabilities/streaming_search.h"
#include "features/netease_music/data/netease_queue_hand_over.h"
#include "features/netease_music/data/netease_search_service.h"
#include "features/netease_music/data/netease_song_actions.h"

class StreamingSearchChecks;

// NetEase Cloud Music's lanes of the search: each request signs the player
// in first (on the shared check queue, at most 3 s). Built without a client,
// the service is not available and has no hits.
class APP_EXPORT NeteaseMusicSearch final : public StreamingSearch {
public:
    static constexpr qint64 kLoginTimeoutMs = 3'000;

    NeteaseMusicSearch() = default;
    NeteaseMusicSearch(NetEaseSearchService& client, StreamingSearchChecks& checks);

    QString sourceIcon() const override { return QStringLiteral("#D81E06 N"); }
    QCoro::Task<Outcome<>> checkUsable() override;
    // `page` counts pages of `pageSize` from 0.
    QCoro::Task<Outcome<StreamingSearchPage>> searchPage(StreamingSearchKind kind, QString keyword, int page,
                                                         int pageSize) override;

    template <class T>
    using Result = Outcome<T>;
    QCoro::Task<Result<QList<MusicModel>>> songsPage(QString keyword, int limit, int offset);
    QCoro::Task<Result<QList<QJsonObject>>> albumsPage(QString keyword, int limit, int offset);
    QCoro::Task<Result<QList<QJsonObject>>> artistsPage(QString keyword, int limit, int offset);

    // --- song hits on the results page ---
    static inline const QString kIdMissing = QStringLiteral("无法播放：缺少网易云歌曲ID");
    static inline const QString kNotInResults = QStringLiteral("无法播放：当前歌曲不在网易云搜索结果中");
    // The device control and song sheet the results page's flows use; "not available" until set.
    void useResultsControls(NetEaseQueueHandOver& handOver, NetEaseSongActions& actions) {
        m_handOver = &handOver;
        m_actions = &actions;
    }
    QString hitKeyWord() const override { return QStringLiteral("netease"); }
    int sourceRank() const override { return 20; }
    // Its songs group and filter tile take the catalogue's name; its albums and artists the Chinese one.
    QString groupLabel(StreamingSearchKind kind, const QString&) const override {
        return kind == StreamingSearchKind::Songs ? QString() : QStringLiteral("网易云音乐");
    }
    QString groupLabelKey(StreamingSearchKind kind) const override {
        return kind == StreamingSearchKind::Songs ? QStringLiteral("unifiedFavoritesSourceNetEase") : QString();
    }
    QString playSource() const override { return QStringLiteral("netease"); }
    bool formatIsQualityName() const override { return true; }
    QString songIdOf(const MusicModel& hit) const override;
    QString missingSongIdText() const override { return kIdMissing; }
    QCoro::Task<> playInOwnQueue(std::shared_ptr<StreamingSearchHost> host, quint64 generation, MusicModel song,
                                 QString songId, QList<MusicModel> hits) override;
    QCoro::Task<> showSongMore(std::shared_ptr<StreamingSearchHost> host, MusicModel song) override;
    // An album or artist row of the results opens the service's page of its card.
    QCoro::Task<Outcome<>> openAlbum(StreamingSearchHit hit) override;
    QCoro::Task<Outcome<>> openArtist(StreamingSearchHit hit) override;

private:
    QCoro::Task<bool> login();
    QCoro::Task<Result<QList<QJsonObject>>> cards(NetEaseSearchService::Kind kind, QString keyword, int limit,
                                                  int offset);

    NetEaseSearchService* m_client = nullptr;
    StreamingSearchChecks* m_checks = nullptr;
    NetEaseQueueHandOver m_noHandOver;
    NetEaseSongActions m_noActions;
    NetEaseQueueHandOver* m_handOver = &m_noHandOver;
    NetEaseSongActions* m_actions = &m_noActions;
    // The hand-over under way: a second tap on its song waits for it.
    quint64 m_handOverGeneration = 0;
    QString m_pendingSongId;
};
