#pragma once
#include "app_export.h"
#include "data/services/streaming/capabilities/streaming_search.h"
#include "features/qq_music/data/qq_music_queue_hand_over.h"
#include "features/qq_music/data/qq_music_search_service.h"
#include <memory>

class StreamingSearchChecks;

// QQ Music's lanes of the search, paged by number from 0: only while the
// player is signed in. The lanes of one search share one access check (made
// on the shared check queue, at most 4 s); a further page checks again.
// Built without a client, the service is not available and has no hits.
class APP_EXPORT QqMusicSearch final : public StreamingSearch {
public:
    static constexpr qint64 kLoginTimeoutMs = 4'000;
    static inline const QString kUnavailable = QStringLiteral("QQ Music search is unavailable");

    QqMusicSearch() = default;
    QqMusicSearch(QqMusicSearchService& client, StreamingSearchChecks& checks);
    ~QqMusicSearch() override { *m_alive = false; }

    QString sourceLabel(const QString& localeName) const override;
    QString sourceIcon() const override { return QStringLiteral("#31C27C Q"); }
    bool pagesFurther() const override { return true; }
    // Its songs stay the service's items, as its rows and its queue take them.
    bool songHitsAreRecords() const override { return true; }
    // The lanes of one search share the first one's check.
    QCoro::Task<Outcome<>> checkUsable() override;
    QCoro::Task<Outcome<StreamingSearchPage>> searchPage(StreamingSearchKind kind, QString keyword, int page,
                                                         int pageSize) override;
    // The first page without a check of its own: the lane's check has passed.
    QCoro::Task<Outcome<StreamingSearchPage>> searchLane(StreamingSearchKind kind, QString keyword,
                                                         int pageSize) override;
    // A new search checks anew.
    void dropPendingRequests() override { m_access.reset(); }
    // What the client and the check queue live in: a check still running when the search goes keeps it.
    void keepAliveWhileChecking(std::shared_ptr<void> owner) { m_owner = std::move(owner); }

    // --- record song hits on the results page ---
    static inline const QString kNotInResults = QStringLiteral("无法播放：当前歌曲不在 QQ 音乐搜索结果中");
    static inline const QString kNotPlayable = QStringLiteral("当前 QQ 音乐歌曲暂不可播放");
    static inline const QString kPlayFailed = QStringLiteral("QQ 音乐播放失败，请检查设备状态");
    // The device control the results page's flows use; "not available" until set.
    void useResultsControls(QqMusicQueueHandOver& handOver) { m_handOver = &handOver; }
    QString hitKeyWord() const override { return QStringLiteral("qq"); }
    int sourceRank() const override { return 40; }
    // Its songs group reads "QQ Music" and its albums and artists groups "QQ音乐", in any language.
    QString groupLabel(StreamingSearchKind kind, const QString&) const override {
        return kind == StreamingSearchKind::Songs ? QStringLiteral("QQ Music") : QStringLiteral("QQ音乐");
    }
    QString playSource() const override { return QStringLiteral("qq_music"); }
    QString recordIdentity(const QJsonObject& record) const override;
    bool recordPlayable(const QJsonObject& record) const override;
    QString notPlayableText() const override { return kNotPlayable; }
    bool hasPendingPlayback() const override { return m_handOver->hasPendingPlayback(); }
    QString recordRowState(const QJsonObject& record, bool pending) const override;
    bool recordIsPlaying(const QJsonObject& record) const override;
    QCoro::Task<> playRecord(std::shared_ptr<StreamingSearchHost> host, quint64 generation, QJsonObject record,
                             QList<QJsonObject> records) override;
    std::optional<std::pair<QString, QJsonObject>> recordPlayNext(const QJsonObject& record) const override;
    QCoro::Task<> showRecordMore(std::shared_ptr<StreamingSearchHost> host, QJsonObject record) override;
    // An album or singer hit opens the service's page for it.
    QCoro::Task<Outcome<>> openAlbum(StreamingSearchHit hit) override;
    QCoro::Task<Outcome<>> openArtist(StreamingSearchHit hit) override;

private:
    QCoro::Task<bool> allowed();
    QCoro::Task<Outcome<StreamingSearchPage>> search(StreamingSearchKind kind, QString keyword, int page, int pageSize,
                                                     bool afterReplyPage);
    struct Access;

    QqMusicSearchService* m_client = nullptr;
    StreamingSearchChecks* m_checks = nullptr;
    std::shared_ptr<Access> m_access;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::shared_ptr<void> m_owner;
    QqMusicQueueHandOver m_noHandOver;
    QqMusicQueueHandOver* m_handOver = &m_noHandOver;
};
