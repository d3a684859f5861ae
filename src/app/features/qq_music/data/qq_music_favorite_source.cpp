/*
 * Turns the QQ Music library's login status, items and singers into the hub's availability,
 * favourite items and pages. checkSignIn asks for the login under a time limit and maps the answer
 * with forLogin. loadSection picks a library call by section id, converts the entries with itemOf
 * or artistItem and derives the cursor of the following page. Nothing is remembered between pages:
 * the position travels in the cursor, and a failed call comes back as a result that carries the
 * failure.
 */
#include "features/qq_music/data/qq_music_favorite_source.h"
#include "core/async/timed_task.h"

FavoriteAvailability QqMusicFavoriteSource::forLogin(QqMusicFavoriteLibrary::LoginStatus status) {
    using Login = QqMusicFavoriteLibrary::LoginStatus;
    using Status = FavoriteAvailabilityStatus;
    // No default case: failed and unknown leave the switch and share the error return below it.
    switch (status) {
    case Login::loggedIn: return FavoriteAvailability::available();
    case Login::loggedOut:
    // An unavailable login reads as signed out, so the user gets the sign-in text and not the
    // error.
    case Login::unavailable: return {Status::unauthenticated, u"请在设备端授权登录"_qs};
    case Login::consentRequired: return {Status::unauthenticated, u"请先在设备端同意隐私协议"_qs};
    case Login::failed:
    case Login::unknown: break;
    }
    return {Status::error, u"暂时无法确认QQ音乐登录状态"_qs};
}

FavoriteItem QqMusicFavoriteSource::itemOf(const FavoriteSectionDefinition& d, const QqMusicFavoriteItem& q) {
    FavoriteItem item = StreamingFavoritePaging::itemOf(d);
    item.title = q.title;
    // A blank artist counts as missing: artist "  " with subtitle " Live " gives "Live".
    item.subtitle = !q.artist.trimmed().isEmpty() ? q.artist.trimmed() : q.subtitle.trimmed();
    item.artworkUrl = q.artworkUrl;
    // A count of 0 or less is not passed on; itemCount then stays as
    // StreamingFavoritePaging::itemOf left it.
    if (q.songCount >= 1) item.itemCount = q.songCount;
    // Only a song section yields playable items; an album or playlist stays unplayable here even
    // when the service marks it playable.
    item.isPlayable = d.resourceType == FavoriteResourceType::song && q.isPlayable;
    item.resourceRef.kind = FavoriteResourceRef::streamingKindOf(d.resourceType);
    item.resourceRef.serviceType = u"item"_qs;
    item.resourceRef.collectionId = q.id;
    item.resourceRef.raw = q.raw;
    return item;
}

FavoriteItem QqMusicFavoriteSource::artistItem(const FavoriteSectionDefinition& d, const QqMusicFavoriteArtist& r) {
    FavoriteItem item = StreamingFavoritePaging::itemOf(d);
    // Type and kind are fixed here, so the result is an artist whatever the section definition
    // says, whereas itemOf derives the kind from the definition.
    item.resourceType = FavoriteResourceType::artist;
    item.title = r.name;
    item.artworkUrl = r.artworkUrl;
    item.resourceRef.kind = FavoriteResourceRef::Kind::streamingCollection;
    item.resourceRef.serviceType = u"artist"_qs;
    item.resourceRef.collectionId = r.id;
    item.resourceRef.raw = r.raw;
    return item;
}

QCoro::Task<Outcome<FavoriteAvailability>> QqMusicFavoriteSource::checkSignIn() {
    // The reply has two layers: the outer one is empty when nothing came within kLoginWaitMs, the
    // inner one is the library's own outcome. Both must be tested, in this order, before the
    // double dereference at the end.
    const auto reply = co_await Async::withTimeout(m_service.checkLogin(), m_clock, kLoginWaitMs);
    if (!reply) co_return favoriteAvailabilityOf({FavoriteFailureKind::network, u"QQ音乐登录检查超时"_qs});
    if (!reply->ok())
        co_return favoriteAvailabilityOf(StreamingFavoritePaging::failureOf(reply->error(), u"QQ音乐登录检查失败"_qs));
    co_return forLogin(**reply);
}

namespace {
// One template serves item pages and singer pages. A count below 1 leaves the total untouched, so
// 0 is not reported as a known total.
template <class T>
void fillQqMusicTotal(FavoritePage& out, const QqMusicFavoritePage<T>& page) {
    if (page.totalCount >= 1) out.total = page.totalCount;
}
}  // namespace

// The definition is taken by value because the coroutine still reads it after a co_await, when a
// caller's object might be gone.
QCoro::Task<FavoritePageResult> QqMusicFavoriteSource::loadSection(FavoriteSectionDefinition d, int pageSize,
                                                                   std::optional<FavoritePageCursor> cursor) {
    using StreamingFavoritePaging::cursorOfKind;
    using StreamingFavoritePaging::failureOf;
    const QString fallback = u"QQ音乐收藏加载失败"_qs;
    FavoritePage out;
    if (d.id == u"qq_liked_songs") {
        const std::optional<FavoritePageCursor> at = cursorOfKind(cursor, FavoritePageCursor::Kind::token);
        const QqMusicFavoriteLibrary::Items liked = co_await m_service.getLikedSongs(at ? at->token : QString(), pageSize);
        if (!liked.ok()) co_return FavoritePageResult{std::nullopt, failureOf(liked.error(), fallback)};
        for (const QqMusicFavoriteItem& q : liked->items) out.items << itemOf(d, q);
        const QString token = liked->nextToken.trimmed();
        // Another page needs both the flag and a token that is not blank; hasMore with a blank
        // token ends the list, as there is nothing to continue from.
        if (liked->hasMore && !token.isEmpty()) out.nextCursor = FavoritePageCursor::continuation(token);
        fillQqMusicTotal(out, *liked);
        co_return FavoritePageResult::of(std::move(out));
    }
    const std::optional<FavoritePageCursor> at = cursorOfKind(cursor, FavoritePageCursor::Kind::numbered);
    // Numbered pages start at 0, which is also used when there is no numbered cursor.
    const int page = at ? at->number : 0;
    // The service's next page wins, otherwise the number counts on: page 2 with hasMore and no
    // nextPage gives page 3. Without hasMore the list ends, even if a nextPage was sent.
    const auto next = [page](bool hasMore, std::optional<int> nextPage) -> std::optional<FavoritePageCursor> {
        if (!hasMore) return std::nullopt;
        return FavoritePageCursor::page(nextPage.value_or(page + 1));
    };
    if (d.id == u"qq_artists") {
        const auto artists = co_await m_service.getFollowedArtists(page, pageSize);
        if (!artists.ok()) co_return FavoritePageResult{std::nullopt, failureOf(artists.error(), fallback)};
        for (const QqMusicFavoriteArtist& r : artists->items) out.items << artistItem(d, r);
        out.nextCursor = next(artists->hasMore, artists->nextPage);
        fillQqMusicTotal(out, *artists);
        co_return FavoritePageResult::of(std::move(out));
    }
    // The remaining sections share one reply type and differ only in the call; an unknown id
    // returns before any request is made.
    QqMusicFavoriteLibrary::Items items;
    if (d.id == u"qq_created_playlists") items = co_await m_service.getMinePlaylists(page, pageSize);
    else if (d.id == u"qq_collected_playlists") items = co_await m_service.getCollectedPlaylists(page, pageSize);
    else if (d.id == u"qq_albums") items = co_await m_service.getCollectedAlbums(page, pageSize);
    else co_return StreamingFavoritePaging::unknownSection(u"暂不支持此QQ音乐分类"_qs);
    if (!items.ok()) co_return FavoritePageResult{std::nullopt, failureOf(items.error(), fallback)};
    for (const QqMusicFavoriteItem& q : items->items) out.items << itemOf(d, q);
    out.nextCursor = next(items->hasMore, items->nextPage);
    fillQqMusicTotal(out, *items);
    co_return FavoritePageResult::of(std::move(out));
}
