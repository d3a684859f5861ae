#pragma once
#include "app_export.h"
#include "features/kugou_music/data/kugou_platform_client.h"
#include "features/kugou_music/domain/kugou_song_records.h"
#include <QDateTime>
#include <QHash>
#include <memory>
#include <optional>

class KugouAuthService;
class KugouRuntimeConfig;

// The signed-in user's recently played songs, newest first.
struct APP_EXPORT KugouMineRecentSongsPayload {
    qint64 total = 0;
    QList<KugouMineRecentSongDto> songs;
};

// Recent plays over the platform's two paging schemes (offsets first, cursors
// as the fallback within one time budget), merged and de-duplicated, kept
// five minutes per account, device and budget; callers of one key share one fetch.
class APP_EXPORT KugouRecentPlays {
public:
    template <class T>
    using Result = KugouPlatformClient::Result<T>;
    static constexpr qint64 kFreshMs = 5 * 60 * 1000;
    static constexpr int kWanted = 500;
    static constexpr int kMaxPages = 20;
    static inline const QString kCursorFault = QStringLiteral("最近播放分页游标异常");
    static inline const QString kUnfinished = QStringLiteral("最近播放分页未完整结束");
    static inline const QString kTimedOut = QStringLiteral("最近播放请求超时");
    static inline const QString kFailed = QStringLiteral("最近播放加载失败");

    KugouRecentPlays(KugouPlatformClient& platform, KugouRuntimeConfig& config, KugouAuthService& auth);
    ~KugouRecentPlays();

    // `force` skips a fresh kept answer; `budgetMs` bounds the whole fetch, every page and the fallback.
    QCoro::Task<Result<KugouMineRecentSongsPayload>> fetchMineRecentPlayedSongs(bool force,
                                                                                std::optional<qint64> budgetMs = {});

private:
    struct Flight;
    struct Kept {
        KugouMineRecentSongsPayload payload;
        QDateTime cachedAt;
    };
    struct Record {
        KugouPlaylistSongDto song;
        qint64 operateTime = 0;
        int order = 0;
        bool hidden = false;
    };
    QString cacheKey(std::optional<qint64> budgetMs) const;
    QCoro::Task<Result<KugouMineRecentSongsPayload>> fetchWithFallback(std::optional<qint64> budgetMs);
    QCoro::Task<Result<KugouMineRecentSongsPayload>> fetchScheme(bool byCursor, std::optional<qint64> budgetMs);
    static int merge(const QList<QJsonObject>& items, QHash<QString, Record>& records, int nextOrder);
    static KugouMineRecentSongsPayload build(const QHash<QString, Record>& records);

    KugouPlatformClient& m_platform;
    KugouRuntimeConfig& m_config;
    KugouAuthService& m_auth;
    QHash<QString, Kept> m_cache;
    QHash<QString, std::shared_ptr<Flight>> m_inFlight;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
