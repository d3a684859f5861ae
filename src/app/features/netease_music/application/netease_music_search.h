#pragma once
#include "app_export.h"
#include "data/models/library/music_model.h"
#include "data/services/streaming/capabilities/streaming_search.h"
#include "features/netease_music/data/netease_search_service.h"

class StreamingSearchChecks;

// NetEase Cloud Music's lanes of the search: each request signs the player
// in first (on the shared check queue, at most 3 s). Built without a client,
// the service is not available and has no hits.
class APP_EXPORT NeteaseMusicSearch final : public StreamingSearch {
public:
    static constexpr qint64 kLoginTimeoutMs = 3'000;
    static inline const QString kUnavailable = QStringLiteral("NetEase Music login is unavailable");

    NeteaseMusicSearch() = default;
    NeteaseMusicSearch(NetEaseSearchService& client, StreamingSearchChecks& checks);

    QString sourceIcon() const override { return QStringLiteral("#D81E06 N"); }
    QCoro::Task<Outcome<>> checkUsable() override;
    // `page` counts pages of `pageSize` from 0.
    QCoro::Task<Outcome<StreamingSearchPage>> searchPage(StreamingSearchKind kind, QString keyword, int page,
                                                         int pageSize) override;

    template <class T>
    using Result = Expected<T, QString>;
    QCoro::Task<Result<QList<MusicModel>>> songsPage(QString keyword, int limit, int offset);
    QCoro::Task<Result<QList<QJsonObject>>> albumsPage(QString keyword, int limit, int offset);
    QCoro::Task<Result<QList<QJsonObject>>> artistsPage(QString keyword, int limit, int offset);

private:
    QCoro::Task<bool> login();
    QCoro::Task<Result<QList<QJsonObject>>> cards(NetEaseSearchService::Kind kind, QString keyword, int limit,
                                                  int offset);

    NetEaseSearchService* m_client = nullptr;
    StreamingSearchChecks* m_checks = nullptr;
};
