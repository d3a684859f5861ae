#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "data/services/streaming/streaming_page_request.h"
#include "features/unified_favorites/domain/favorite_records.h"
#include <QString>
#include <optional>

class StreamingPageRoad;

// The album, singer and playlist pages other screens open, with what the
// opener knows of the item; the page loads the rest itself.
struct APP_EXPORT KugouPageRequests {
    static inline const QString kAlbumMissing = QStringLiteral("专辑信息缺失，暂时无法打开");
    static inline const QString kSingerMissing = QStringLiteral("歌手信息缺失，暂时无法打开");
    static inline const QString kPlaylistMissing = QStringLiteral("歌单信息缺失，暂时无法打开");

    struct Album {
        QString id, title, cover, singer, publishTime, quality, intro, extraId;
    };
    struct Singer {
        QString id, name, image, intro;
    };
    struct Playlist {
        QString id, extraId, title, cover, intro;
        bool selfBuilt = false;  // else one the account keeps
        qint64 songCount = 0;
    };
    static StreamingPageRequest album(const Album& album);
    static StreamingPageRequest singer(const Singer& singer);
    static StreamingPageRequest playlist(const Playlist& playlist);

    // A hub card's page: an own or kept playlist, an album, a singer; none for songs.
    static std::optional<StreamingPageRequest> ofFavorite(const FavoriteItem& item);

    // Pushed on the current tab; "not available" before the road is given,
    // the hint of the missing id when the request has none.
    static Outcome<> open(StreamingPageRoad* road, const StreamingPageRequest& request);
};
