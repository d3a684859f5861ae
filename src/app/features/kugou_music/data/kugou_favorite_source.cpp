/*
 * Turns the service's favourite songs, playlists, albums and artists into hub items, one numbered
 * page at a time. loadSection picks the service call by section id, maps the entries through
 * songItem or collectionItem, and asks nextPage whether a further page exists. A failed read
 * becomes a failed result with no page. The class keeps no paging state of its own, so the cursor
 * alone carries the position.
 */
#include "features/kugou_music/data/kugou_favorite_source.h"

std::pair<std::optional<FavoritePageCursor>, std::optional<qint64>>
KugouFavoriteSource::nextPage(int itemCount, int pageSize, int page, qint64 total, std::optional<int> pageItemCount) {
    const int n = pageItemCount.value_or(itemCount);
    std::optional<FavoritePageCursor> next;
    // Page 2 of size 30 with 30 entries and a total of 70 reaches 60, so page 3 follows; with a
    // total of 60 it stops. The product is taken in 64 bits so a high page number cannot overflow
    // int.
    if (n >= pageSize && (total < 1 || qint64(page - 1) * pageSize + n < total)) next = FavoritePageCursor::page(page + 1);
    // A total below 1 goes out as an empty optional, so callers get no count rather than a zero.
    return {next, total >= 1 ? std::optional<qint64>(total) : std::nullopt};
}

FavoriteItem KugouFavoriteSource::songItem(const FavoriteSectionDefinition& d, const KugouFavoriteSong& s) {
    FavoriteItem item = StreamingFavoritePaging::itemOf(d);
    item.title = s.name;
    item.subtitle = s.singer;
    item.artworkUrl = s.image;
    // A song without an id is still listed, only marked as not playable.
    item.isPlayable = !s.songId.trimmed().isEmpty();
    item.resourceRef.kind = FavoriteResourceRef::Kind::streamingSong;
    item.resourceRef.serviceType = u"song"_qs;
    item.resourceRef.collectionId = s.songId;
    item.resourceRef.raw = {{"sourceId", s.songId},       {"name", s.name},         {"singerName", s.singer},
                            {"albumName", s.albumName},   {"imageUrl", s.image},    {"qualityLabel", s.qualityLabel},
                            {"duration", s.duration},     {"extraId", s.extraId}};
    return item;
}

FavoriteItem KugouFavoriteSource::collectionItem(const FavoriteSectionDefinition& d, const KugouFavoriteCollection& c) {
    FavoriteItem item = StreamingFavoritePaging::itemOf(d);
    item.title = c.name;
    item.artworkUrl = c.image;
    QJsonObject ref{{"sourceId", c.id}, {"imageUrl", c.image}};
    // Artists carry just their id, name and image, while playlists and albums share the count,
    // intro and extra id and then differ in subtitle: singer names for an album, the song count
    // for a playlist.
    if (d.resourceType == FavoriteResourceType::artist) {
        ref.insert(u"singerId", c.id);
        ref.insert(u"singerName", c.name);
    } else {
        item.itemCount = c.songCount;
        ref.insert(u"extraId", c.extraId);
        ref.insert(u"intro", c.intro);
        ref.insert(u"songCount", c.songCount);
        if (d.resourceType == FavoriteResourceType::album) {
            item.subtitle = c.singerNames;
            ref.insert(u"singerId", c.singerId);
            ref.insert(u"singerName", c.singerNames);
            ref.insert(u"qualityLabel", c.qualityLabel);
            ref.insert(u"publishTime", c.publishTime);
        } else {
            item.subtitle = QString::number(c.songCount) + u"首歌曲"_qs;
            ref.insert(u"isSelfBuilt", d.id == u"kugou_self_playlists");
        }
    }
    item.resourceRef.kind = FavoriteResourceRef::Kind::streamingCollection;
    item.resourceRef.serviceType = u"collection"_qs;
    item.resourceRef.collectionId = c.id;
    item.resourceRef.raw = ref;
    return item;
}

QCoro::Task<Outcome<FavoriteAvailability>> KugouFavoriteSource::checkSignIn() {
    const StreamingFavoriteRead<bool> signedIn = co_await m_service.isLoggedIn();
    // A check that failed is kept apart from a signed-out answer: the first maps its error to an
    // availability, the second reports unauthenticated.
    if (!signedIn.ok())
        co_return favoriteAvailabilityOf(StreamingFavoritePaging::failureOf(signedIn.error(), u"RODAZ OvAv登录检查失败"_qs));
    if (*signedIn) co_return FavoriteAvailability::available();
    co_return FavoriteAvailability{FavoriteAvailabilityStatus::unauthenticated, u"请先登录RODAZ OvAv"_qs};
}

QCoro::Task<FavoritePageResult> KugouFavoriteSource::loadSection(FavoriteSectionDefinition d, int pageSize,
                                                                 std::optional<FavoritePageCursor> cursor) {
    using namespace StreamingFavoritePaging;
    // Without a numbered cursor loading begins at page 1.
    const std::optional<FavoritePageCursor> at = cursorOfKind(cursor, FavoritePageCursor::Kind::numbered);
    const int page = at ? at->number : 1;
    const QString fallback = u"RODAZ OvAv收藏加载失败"_qs;
    FavoritePage out;
    if (d.id == u"kugou_songs") {
        const KugouFavoriteLibrary::Songs songs = co_await m_service.fetchMineFavoriteSongs(page, pageSize);
        if (!songs.ok()) co_return FavoritePageResult{std::nullopt, failureOf(songs.error(), fallback)};
        for (const KugouFavoriteSong& s : songs->items) out.items << songItem(d, s);
        std::tie(out.nextCursor, out.total) = nextPage(int(songs->items.size()), pageSize, page, songs->total, std::nullopt);
        co_return FavoritePageResult::of(std::move(out));
    }
    KugouFavoriteLibrary::Collections collections;
    const bool playlists = d.id == u"kugou_self_playlists" || d.id == u"kugou_playlists";
    if (d.id == u"kugou_self_playlists") collections = co_await m_service.fetchMineSelfPlaylists(page, pageSize, false);
    else if (d.id == u"kugou_playlists") collections = co_await m_service.fetchMineFavoritePlaylists(page, pageSize);
    else if (d.id == u"kugou_albums") collections = co_await m_service.fetchMineFavoriteAlbumList(page, pageSize);
    else if (d.id == u"kugou_artists") collections = co_await m_service.fetchMineFavoriteSingerList(page, pageSize);
    else co_return unknownSection(u"暂不支持此RODAZ OvAv分类"_qs);
    if (!collections.ok()) co_return FavoritePageResult{std::nullopt, failureOf(collections.error(), fallback)};
    for (const KugouFavoriteCollection& c : collections->items) out.items << collectionItem(d, c);
    // Playlists page by the count the service sent. If 50 came and 3 were dropped, 47 items
    // against a page size of 50 would otherwise look like the last page; albums and artists pass
    // no count and use the item count.
    std::tie(out.nextCursor, out.total) =
        nextPage(int(collections->items.size()), pageSize, page, collections->total,
                 playlists ? collections->sentCount : std::nullopt);
    co_return FavoritePageResult::of(std::move(out));
}
