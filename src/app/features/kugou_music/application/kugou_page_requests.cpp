/*
 * Builds the page requests for Kugou albums, singers and playlists, and opens them. The three
 * builders tidy their input into a route and its named properties, and ofFavorite feeds them from
 * a saved favourite. open then reads the route back to know which id the request must carry, so a
 * builder's route and id key have to stay in step with it.
 */
#include "features/kugou_music/application/kugou_page_requests.h"
#include "data/services/streaming/streaming_page_road.h"
#include "data/services/streaming/streaming_unavailable.h"

namespace {
const QString kKugouAlbumRoute = QStringLiteral("KugouAlbumDetailPage");
const QString kKugouSingerRoute = QStringLiteral("KugouSingerDetailPage");
const QString kKugouPlaylistRoute = QStringLiteral("KugouPlaylistDetailPage");

// Returns the trimmed text, or the fallback untouched when nothing is left.
QString kugouOr(const QString& text, const QString& fallback) {
    const QString t = text.trimmed();
    return t.isEmpty() ? fallback : t;
}
// Going through a variant lets a numeric value be read as text: 123 becomes "123", and a missing
// key becomes an empty string.
QString kugouRefText(const FavoriteItem& item, const char* key) {
    return item.resourceRef.raw.value(QLatin1String(key)).toVariant().toString().trimmed();
}
}  // namespace

StreamingPageRequest KugouPageRequests::album(const Album& a) {
    return {kKugouAlbumRoute,
            {{"albumId", a.id.trimmed()},
             {"albumTitle", kugouOr(a.title, QStringLiteral("专辑详情"))},
             {"albumImagePath", a.cover.trimmed()},
             {"artistName", a.singer.trimmed()},
             {"publishTime", a.publishTime},
             {"qualityLabel", a.quality.trimmed()},
             {"intro", a.intro},
             {"albumExtraId", a.extraId.trimmed()}},
            nullptr};
}

StreamingPageRequest KugouPageRequests::singer(const Singer& s) {
    return {kKugouSingerRoute,
            {{"singerId", s.id.trimmed()},
             {"singerName", kugouOr(s.name, QStringLiteral("歌手详情"))},
             {"imageUrl", s.image.trimmed()},
             {"intro", s.intro}},
            nullptr};
}

// The title gets no placeholder here, unlike the album's and singer's. A negative song count is
// shown as 0.
StreamingPageRequest KugouPageRequests::playlist(const Playlist& p) {
    return {kKugouPlaylistRoute,
            {{"playlistId", p.id.trimmed()},
             {"playlistExtraId", p.extraId.trimmed()},
             {"playlistTitle", p.title.trimmed()},
             {"coverUrl", p.cover.trimmed()},
             {"intro", p.intro},
             {"source", p.selfBuilt ? QStringLiteral("selfBuilt") : QStringLiteral("favorite")},
             {"songCount", qMax<qint64>(0, p.songCount)}},
            nullptr};
}

// The entry's raw record comes first for id and cover; the collection id and the artwork stand in
// when those are blank.
std::optional<StreamingPageRequest> KugouPageRequests::ofFavorite(const FavoriteItem& item) {
    const QString sourceId = kugouOr(kugouRefText(item, "sourceId"), item.resourceRef.collectionId);
    const QString cover = kugouOr(kugouRefText(item, "imageUrl"), item.artworkUrl);
    const QJsonObject& raw = item.resourceRef.raw;
    switch (item.resourceType) {
    case FavoriteResourceType::playlist:
        // The fields are given by position, so their order must follow the struct. The song count
        // is the raw one if it is a whole number, else the item count, else 0.
        return playlist({sourceId, kugouRefText(item, "extraId"), item.title, cover, kugouRefText(item, "intro"),
                         raw.value(QLatin1String("isSelfBuilt")).toBool(),
                         raw.value(QLatin1String("songCount")).toInteger(item.itemCount.value_or(0))});
    case FavoriteResourceType::album:
        return album({sourceId, item.title, cover, kugouRefText(item, "singerName"), kugouRefText(item, "publishTime"),
                      kugouRefText(item, "qualityLabel"), kugouRefText(item, "intro"), kugouRefText(item, "extraId")});
    case FavoriteResourceType::artist:
        // A followed singer without an id of its own goes by the entry's.
        return singer({kugouOr(kugouRefText(item, "singerId"), sourceId), item.title, cover, kugouRefText(item, "intro")});
    // A song has no page of its own, so it falls through to the empty result.
    case FavoriteResourceType::song: break;
    }
    return std::nullopt;
}

Outcome<> KugouPageRequests::open(StreamingPageRoad* road, const StreamingPageRequest& request) {
    // Any route other than these two is treated as a playlist and judged by its playlistId.
    const bool album = request.route == kKugouAlbumRoute;
    const bool singer = request.route == kKugouSingerRoute;
    const QString idKey = album ? QStringLiteral("albumId") : singer ? QStringLiteral("singerId") : QStringLiteral("playlistId");
    // Tested before the road, so a request without an id reports the missing album, singer or
    // playlist even when there is nowhere to open it.
    if (request.properties.value(idKey).toString().trimmed().isEmpty())
        return Failure{OutcomeKind::Failed, album ? kAlbumMissing : singer ? kSingerMissing : kPlaylistMissing};
    if (!road) return StreamingUnavailable::failure();
    return road->open(request);
}
