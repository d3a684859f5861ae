/*
 * Fills the hub's local sections from the player's collection API. loadSection turns the cursor
 * into a page number, and load picks the API call by section id and passes each entry through
 * songItem, collectionItem or playlistItem. Songs, albums and artists then go through pageOf,
 * which decides between a next cursor and a total, while playlists arrive as one complete page. A
 * failed request and a refusing reply both come back as a failure in place of a page. The mappers
 * and pageOf are static and keep no state.
 */
#include "features/unified_favorites/data/local_favorite_source_gateway.h"
#include "data/services/device_api/collections_api.h"
#include "features/unified_favorites/data/device_favorite_availability_service.h"

namespace {
const QString kFallback = u"本地收藏加载失败"_qs;

// Folds an absent and an empty text into one case, so callers need only test isEmpty().
QString nonEmpty(const std::optional<QString>& v) { return v && !v->isEmpty() ? *v : QString(); }

// A timeout counts as a transport failure too. Replies that arrived but carry a refusing code
// don't come here; load reports those as server failures.
FavoritePageResult transportFailure(const ApiError& error) {
    FavoriteGatewayFailure f = normalizeFavoriteFailure(error.message, error.isTransport() || error.isTimeout(), kFallback);
    return {std::nullopt, f};
}
}  // namespace

LocalFavoriteSourceGateway::LocalFavoriteSourceGateway(CollectionsApi& api, DeviceFavoriteAvailabilityService& availability)
    : m_api(api), m_availability(availability) {}

QCoro::Task<FavoriteAvailability> LocalFavoriteSourceGateway::checkAvailability() {
    return m_availability.check();
}

FavoriteItem LocalFavoriteSourceGateway::songItem(const FavoriteSectionDefinition& d, const MusicModel& track) {
    FavoriteItem item;
    item.source = d.source;
    item.resourceType = d.resourceType;
    item.membershipRole = d.role;
    item.title = track.displayTitle();
    item.subtitle = track.artist && !track.artist->isEmpty() ? *track.artist : u"未知艺术家"_qs;
    item.artworkUrl = track.coverArt.value_or(QString());
    item.isPlayable = true;
    item.resourceRef.kind = FavoriteResourceRef::Kind::localSong;
    item.resourceRef.music = track;
    return item;
}

FavoriteItem LocalFavoriteSourceGateway::collectionItem(const FavoriteSectionDefinition& d, const CollectAlbumsItem& e) {
    // The dereference is reached only when nonEmpty returned text, so the optional is known to
    // hold a value there.
    const QString singer = nonEmpty(e.singerName).isEmpty() ? u"未知歌手"_qs : *e.singerName;
    const bool album = d.resourceType == FavoriteResourceType::album;
    FavoriteItem item;
    item.source = d.source;
    item.resourceType = d.resourceType;
    item.membershipRole = d.role;
    // One entry type serves two sections: an album shows its own name with the singer below, an
    // artist shows the singer as title, the singer's photo and no subtitle.
    item.title = album ? e.displayAlbumName() : singer;
    item.subtitle = album ? singer : QString();
    item.artworkUrl = album ? e.effectiveCoverArt().value_or(QString()) : e.singerPhoto.value_or(QString());
    item.itemCount = e.songNum;
    FavoriteResourceRef& ref = item.resourceRef;
    ref.kind = FavoriteResourceRef::Kind::localCollection;
    // The shown title doubles as the id here, unlike playlists, which have a numeric one. A change
    // to the title's wording therefore changes the reference as well.
    ref.collectionId = item.title;
    ref.lookupName = album ? e.albumLookupName().value_or(item.title) : item.title;
    ref.artistName = singer;
    ref.artworkUrl = item.artworkUrl;
    // An unknown count becomes 0 in the reference, while itemCount above is given the optional
    // itself.
    ref.songCount = e.songNum.value_or(0);
    return item;
}

FavoriteItem LocalFavoriteSourceGateway::playlistItem(const FavoriteSectionDefinition& d, const PlaylistItem& p) {
    const QStringList covers = p.coverUrls.value_or(QStringList());
    FavoriteItem item;
    item.source = d.source;
    item.resourceType = d.resourceType;
    item.membershipRole = d.role;
    item.title = p.playListName;
    item.subtitle = QString::number(p.songCount) + u"首歌曲"_qs;
    // value(0) yields an empty string for a list without covers, where at(0) would assert.
    item.artworkUrl = covers.value(0);
    item.itemCount = p.songCount;
    FavoriteResourceRef& ref = item.resourceRef;
    ref.kind = FavoriteResourceRef::Kind::localCollection;
    ref.collectionId = QString::number(p.playListId);
    ref.lookupName = p.playListName;
    ref.songCount = p.songCount;
    ref.coverUrls = covers;
    return item;
}

// Page 2 with 37 items has no next cursor and a total of 2 * 100 + 37 = 237. With exactly 200
// favourites, pages 0 and 1 are both full, so page 2 is asked for, comes back empty and settles
// the total at 200.
FavoritePage LocalFavoriteSourceGateway::pageOf(QList<FavoriteItem> items, int page) {
    FavoritePage out;
    if (items.size() == kDevicePageSize) out.nextCursor = FavoritePageCursor::page(page + 1);
    else out.total = qint64(page) * kDevicePageSize + items.size();
    // The move comes last because both branches above still read the size of items.
    out.items = std::move(items);
    return out;
}

QCoro::Task<FavoritePageResult> LocalFavoriteSourceGateway::loadSection(FavoriteSectionDefinition definition, int,
                                                                        std::optional<FavoritePageCursor> cursor) {
    // The limit is ignored, as the page size is fixed. No cursor, or one that isn't numbered,
    // starts at page 0.
    const int page = cursor && cursor->kind == FavoritePageCursor::Kind::numbered ? cursor->number : 0;
    return load(std::move(definition), page);
}

QCoro::Task<FavoritePageResult> LocalFavoriteSourceGateway::load(FavoriteSectionDefinition d, int page) {
    if (d.id == u"local_songs") {
        const ApiResult<CollectListResponse> reply = co_await m_api.getCollectList(u"singleSong"_qs, page, 0, kDevicePageSize);
        // This test has to come before the reply's fields are read, since a failed request has
        // only its error.
        if (!reply.ok()) co_return transportFailure(reply.error);
        // Songs accept 1 and 200 as success, whereas albums and artists accept 1 alone.
        if (reply->code != 1 && reply->code != 200)
            co_return FavoritePageResult::failed(FavoriteFailureKind::server, reply->message.isEmpty() ? kFallback : reply->message);
        QList<FavoriteItem> items;
        for (const MusicModel& t : reply->data) items << songItem(d, t);
        co_return FavoritePageResult::of(pageOf(std::move(items), page));
    }
    if (d.id == u"local_albums" || d.id == u"local_artists") {
        const bool albums = d.id == u"local_albums";
        // The second argument selects the list, 1 for albums and 2 for artists. No page size is
        // sent, yet pageOf still takes kDevicePageSize entries as a full page.
        const ApiResult<CollectAlbumsResponse> reply = co_await m_api.getCollectAlbums(page, albums ? 1 : 2);
        if (!reply.ok()) co_return transportFailure(reply.error);
        if (reply->code != 1) {
            const QString message = nonEmpty(reply->message);
            co_return FavoritePageResult::failed(FavoriteFailureKind::server,
                                                 !message.isEmpty() ? message : albums ? u"专辑加载失败"_qs : u"艺人加载失败"_qs);
        }
        QList<FavoriteItem> items;
        for (const CollectAlbumsItem& e : reply->data) items << collectionItem(d, e);
        co_return FavoritePageResult::of(pageOf(std::move(items), page));
    }
    if (d.id == u"local_playlists") {
        // The call takes no page number: the reply is treated as the whole list, so the total is
        // its length and no cursor is set.
        const ApiResult<PlaylistResponse> reply = co_await m_api.getPlaylistList();
        if (!reply.ok()) co_return transportFailure(reply.error);
        // A reply without a code counts as success; only a code that is present and not 1 fails.
        if (reply->code && *reply->code != 1) {
            const QString message = nonEmpty(reply->message);
            co_return FavoritePageResult::failed(FavoriteFailureKind::server, message.isEmpty() ? u"歌单加载失败"_qs : message);
        }
        FavoritePage out;
        for (const PlaylistItem& p : reply->playlists) out.items << playlistItem(d, p);
        out.total = out.items.size();
        co_return FavoritePageResult::of(std::move(out));
    }
    co_return FavoritePageResult::failed(FavoriteFailureKind::unsupported, u"暂不支持此收藏分类"_qs);
}
