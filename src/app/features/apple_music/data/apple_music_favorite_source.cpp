#include "features/apple_music/data/apple_music_favorite_source.h"
#include "core/async/timed_task.h"

FavoriteResourceType AppleMusicFavoriteSource::resourceType(const QString& typeText, FavoriteResourceType fallback) {
    const QString type = typeText.toLower();
    if (type.contains(u"song")) return FavoriteResourceType::song;
    if (type.contains(u"playlist")) return FavoriteResourceType::playlist;
    if (type.contains(u"artist")) return FavoriteResourceType::artist;
    if (type.contains(u"album")) return FavoriteResourceType::album;
    return fallback;
}

bool AppleMusicFavoriteSource::isPlayable(const AppleFavoriteEntry& e) {
    return !e.playabilityKnown || (e.isPlayable && e.hasPlayParameters);
}

int AppleMusicFavoriteSource::limitFor(const QString& sectionId, int pageSize) {
    return sectionId == u"apple_recently_added" ? std::clamp(pageSize, 1, 25) : pageSize;
}

FavoriteItem AppleMusicFavoriteSource::entryItem(const FavoriteSectionDefinition& d, const AppleFavoriteEntry& e) {
    FavoriteItem item = StreamingFavoritePaging::itemOf(d);
    item.title = e.title;
    item.artworkUrl = e.artworkUrl;
    item.resourceRef.collectionId = e.id;
    item.resourceRef.raw = e.raw;
    if (d.id == u"apple_songs") {  // library songs come as tracks
        item.resourceType = FavoriteResourceType::song;
        item.subtitle = !e.artistName.trimmed().isEmpty() ? e.artistName : e.subtitle;
        item.isPlayable = isPlayable(e);
        item.resourceRef.kind = FavoriteResourceRef::Kind::streamingSong;
        item.resourceRef.serviceType = u"track"_qs;
        return item;
    }
    item.resourceType = resourceType(e.type, d.resourceType);
    item.subtitle = e.subtitle;
    item.isPlayable = item.resourceType == FavoriteResourceType::song && isPlayable(e);
    item.resourceRef.kind = FavoriteResourceRef::streamingKindOf(item.resourceType);
    item.resourceRef.serviceType = u"item"_qs;
    return item;
}

QCoro::Task<Outcome<FavoriteAvailability>> AppleMusicFavoriteSource::checkSignIn() {
    using Status = FavoriteAvailabilityStatus;
    using Login = AppleFavoriteLibrary::LoginStatus;
    const auto reply = co_await Async::withTimeout(m_service.login(), m_clock, kLoginWaitMs);
    if (reply && !reply->ok())
        co_return favoriteAvailabilityOf(StreamingFavoritePaging::failureOf(reply->error(), u"Apple Music登录检查失败"_qs));
    switch (reply ? **reply : Login::timeout) {
    case Login::loggedIn: co_return FavoriteAvailability::available();
    case Login::loggedOut: co_return FavoriteAvailability{Status::unauthenticated, u"请先在设备端登录Apple Music"_qs};
    case Login::timeout: co_return FavoriteAvailability{Status::error, u"Apple Music登录检查超时"_qs};
    case Login::unknown: break;
    }
    co_return FavoriteAvailability{Status::error, u"暂时无法确认Apple Music登录状态"_qs};
}

QCoro::Task<FavoritePageResult> AppleMusicFavoriteSource::loadSection(FavoriteSectionDefinition d, int pageSize,
                                                                      std::optional<FavoritePageCursor> cursor) {
    using namespace StreamingFavoritePaging;
    const std::optional<FavoritePageCursor> at = cursorOfKind(cursor, FavoritePageCursor::Kind::offset);
    const int offset = at ? at->number : 0;
    const int limit = limitFor(d.id, pageSize);
    AppleFavoriteLibrary::Entries entries;
    if (d.id == u"apple_songs") entries = co_await m_service.getLibrarySongsStrict(limit, offset);
    else if (d.id == u"apple_playlists") entries = co_await m_service.getLibraryPlaylistsStrict(limit, offset);
    else if (d.id == u"apple_recently_added") entries = co_await m_service.getLibraryRecentlyAddedStrict(limit, offset);
    else if (d.id == u"apple_albums") entries = co_await m_service.getLibraryAlbumsStrict(limit, offset);
    else if (d.id == u"apple_artists") entries = co_await m_service.getLibraryArtistsStrict(limit, offset);
    else co_return unknownSection(u"暂不支持此Apple Music分类"_qs);
    if (!entries.ok()) co_return FavoritePageResult{std::nullopt, failureOf(entries.error(), u"Apple Music收藏加载失败"_qs)};
    QList<FavoriteItem> items;
    for (const AppleFavoriteEntry& e : *entries) items << entryItem(d, e);
    co_return FavoritePageResult::of(offsetPage(std::move(items), limit, offset));
}
