#pragma once
#include "data/services/device_api/api_result.h"
#include "data/models/library/album_item.h"
#include "data/models/library/artist_item.h"
#include "data/models/library/music_model.h"
#include "core/net/strict_url_query.h"
#include "app_export.h"
#include <QCoroTask>
#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <functional>
#include <optional>

class ApiService;

// Keyword search pages.
class APP_EXPORT SearchApi {
public:
    explicit SearchApi(ApiService& api);

    // ---- keyword search pages -------------------------------------------------------------
    struct SearchPage {
        QJsonArray items;  // the entry objects, in the device's order
        bool hasMore = false;
        qint64 nextOffset = 0;
        qint64 total = 0;
    };
    static int normalizeSearchLimit(int limit);
    static SearchPage parseSearchPage(const QJsonValue& body, int limit);
    // A page whose entries the item reader rejects fails with Kind::Format.
    QCoro::Task<ApiResult<QList<ArtistItem>>> searchArtistsByKeywordPage(QString keyword, CancelToken token, int limit,
                                                                         int offset);
    QCoro::Task<ApiResult<QList<AlbumItem>>> searchAlbumsByKeywordPage(QString keyword, CancelToken token, int limit,
                                                                       int offset);
    QCoro::Task<ApiResult<QList<MusicModel>>> searchSinglesBySourcePage(QString keyword, CancelToken token, int limit,
                                                                        int offset);
    // Every page of the external source; an unreadable entry fails the whole search.
    QCoro::Task<ApiResult<QList<MusicModel>>> searchSinglesBySource(QString keyword, CancelToken token = {});

private:
    QCoro::Task<ApiResult<SearchPage>> fetchSearchPage(QString path, StrictUrlQuery query, CancelToken token, int limit);
    ApiService& m_api;
};
