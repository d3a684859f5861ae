/*
 * Serves the player's recent plays as a hub section and removes single records from them.
 * loadSection wraps the device call in a loader and hands it to the visibility filter, which may
 * read several device pages before it answers; recentItem then maps the surviving records. A load
 * without a cursor resets the filter, and later pages share its sign-in answers. removeItem relies
 * on the record id and removable flag that recentItem put into the item.
 */
#include "features/unified_favorites/data/recent_favorite_source_gateway.h"
#include "data/services/device_api/collections_api.h"
#include "features/unified_favorites/data/device_favorite_availability_service.h"
#include "features/unified_favorites/data/local_favorite_source_gateway.h"

// The filter keeps a reference to the hook set, so the hooks have to outlive this gateway; the two
// maps are moved in.
RecentFavoriteSourceGateway::RecentFavoriteSourceGateway(CollectionsApi& api,
                                                         DeviceFavoriteAvailabilityService& availability,
                                                         bool chinaMusicRegion,
                                                         RecentPlayServices services)
    : m_api(api), m_availability(availability), m_chinaRegion(chinaMusicRegion), m_sources(std::move(services.sources)),
      m_filter(std::move(services.probes), services.hooks) {}

QCoro::Task<FavoriteAvailability> RecentFavoriteSourceGateway::checkAvailability() {
    return m_availability.check();
}

// Starts from the local song mapping, then overrides what differs for a recent play: playability,
// the source it plays through and the reference.
FavoriteItem RecentFavoriteSourceGateway::recentItem(const FavoriteSectionDefinition& d, const RecentPlayedRecord& r) const {
    FavoriteItem item = LocalFavoriteSourceGateway::songItem(d, r.music);
    const RecentMusicSourceIdentity identity = m_filter.identityOf(r);
    // A record id below 1 makes even a local track unplayable here.
    item.isPlayable = identity.origin != RecentMusicOrigin::unsupported && r.recordId >= 1;
    // A streaming service without an entry in m_sources, like an unsupported origin, leaves
    // playbackSource at its default.
    if (identity.origin == RecentMusicOrigin::local) item.playbackSource = FavoriteSource::local;
    else if (identity.origin == RecentMusicOrigin::streaming && m_sources.contains(identity.service))
        item.playbackSource = m_sources.value(identity.service);
    item.resourceRef.kind = FavoriteResourceRef::Kind::recentSong;
    item.resourceRef.recordId = r.recordId;
    item.resourceRef.isRemovable = r.hasAuthoritativeRecordId && r.recordId > 0;
    return item;
}

QCoro::Task<FavoritePageResult> RecentFavoriteSourceGateway::loadSection(FavoriteSectionDefinition definition, int limit,
                                                                         std::optional<FavoritePageCursor> cursor) {
    // A numbered cursor is refused, because treating it as no cursor would silently start again
    // from the first page.
    if (cursor && cursor->kind != FavoritePageCursor::Kind::token)
        co_return FavoritePageResult::failed(FavoriteFailureKind::server, u"最近播放分页参数无效"_qs);
    std::optional<QString> token;
    if (cursor) token = cursor->token;
    else m_filter.reset();  // a first page asks every service afresh
    CollectionsApi* api = &m_api;
    // A limit of 0 becomes 1 and 250 becomes 100. The lower bound also satisfies loadVisiblePage,
    // which refuses a target below 1.
    const int pageSize = std::clamp(limit, 1, 100);
    // A coroutine lambda reads its captures from the closure, so the closure must outlive each
    // call it starts; loadVisiblePage holds it in its own parameter for that time.
    RecentPlayedVisibilityFilter::PageLoader loader =
        [api, pageSize](std::optional<QString> at) -> QCoro::Task<RecentPlayedVisibilityFilter::DevicePage> {
        const ApiResult<RecentPlayedPage> reply = co_await api->getRecentlyPlayedPage({}, pageSize, at.value_or(QString()));
        if (!reply.ok()) co_return {std::nullopt, reply.error.message, reply.error.isTransport() || reply.error.isTimeout()};
        co_return {*reply, {}, false};
    };
    // The same number is the device's page size and the count of visible records aimed at. It
    // isn't a cap: the result can hold more records than the limit.
    const RecentPlayedVisibilityFilter::VisiblePage visible =
        co_await m_filter.loadVisiblePage(token, std::move(loader), m_chinaRegion, pageSize);
    // Also taken when the filter was destroyed during the wait, so no member is used after that
    // point.
    if (!visible.page)
        co_return FavoritePageResult{std::nullopt,
                                     normalizeFavoriteFailure(visible.error, visible.transportFailure, u"最近播放加载失败"_qs)};
    FavoritePage page;
    for (const RecentPlayedRecord& r : visible.page->records) page.items << recentItem(definition, r);
    if (visible.page->nextCursor) page.nextCursor = FavoritePageCursor::continuation(*visible.page->nextCursor);
    co_return FavoritePageResult::of(std::move(page));
}

QCoro::Task<bool> RecentFavoriteSourceGateway::checkItemRemovalAvailability() {
    const RecentPlayedRemoveCapability capability = co_await m_api.probeRecentPlayedRemoveCapability();
    co_return capability.removeByRecordId;
}

QCoro::Task<FavoriteItemRemovalResult> RecentFavoriteSourceGateway::removeItem(FavoriteItem item) {
    // The reference stays valid across the wait below because item is a by-value parameter, kept
    // in the coroutine's frame.
    const FavoriteResourceRef& ref = item.resourceRef;
    // Refuses before any request is sent unless the item is a recent play with a positive,
    // authoritative id.
    if (ref.kind != FavoriteResourceRef::Kind::recentSong || !ref.isRemovable || ref.recordId <= 0)
        co_return FavoriteItemRemovalResult{false, u"最近播放记录标识无效"_qs};
    // An absent start offset or track id is sent as 0.
    const RecentPlayedRemoveResult r = co_await m_api.removeRecentlyPlayedRecord(
        ref.music.path, ref.recordId, ref.music.startOffset.value_or(0), ref.music.trackId.value_or(0));
    QString message = r.message;
    if (message.isEmpty()) message = r.removed ? u"已从最近播放中移除"_qs : u"最近播放移除失败"_qs;
    co_return FavoriteItemRemovalResult{r.removed, message};
}
