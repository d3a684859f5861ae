/*
 * Loads the home summary, trying the single summary route first and falling back to three list
 * requests. load() picks the way, and loadLegacySequential() gathers the lists and stops at the
 * first that fails.
 */
#include "data/repositories/music_home_summary_repository.h"
#include "data/repositories/device_music_home_summary_api.h"
#include "data/models/device/service_capabilities.h"

MusicHomeSummaryRepository::MusicHomeSummaryRepository(DeviceMusicHomeSummaryApi& api) : m_api(api) {}

QCoro::Task<ApiResult<MusicHomeSummary>> MusicHomeSummaryRepository::load(CancelToken token,
                                                                          std::optional<ServiceCapabilities> capabilities) {
    if (!capabilities || capabilities->supportsHttpMusicHomeSummaryV1()) {
        ApiResult<MusicHomeSummary> summary = co_await m_api.loadSummary(token, kLimit);
        // Only Unsupported leads on to the older lists. A time-out or a cancellation is returned
        // as it is, since three more requests would not mend it.
        if (summary.ok() || summary.error.kind != ApiError::Kind::Unsupported) co_return summary;
    }
    co_return co_await loadLegacySequential(token);
}

QCoro::Task<ApiResult<MusicHomeSummary>> MusicHomeSummaryRepository::loadLegacySequential(CancelToken token) {
    using Result = ApiResult<MusicHomeSummary>;
    const auto refused = [](const QString& message) {
        return Result::failure(ApiError::make(ApiError::Kind::Other, message));
    };
    const ApiResult<RecentPlayedPage> played = co_await m_api.loadRecentPlayed(token);
    if (!played.ok()) co_return Result::failure(played.error);
    const ApiResult<CollectListResponse> collected = co_await m_api.loadRecentCollected(token, kLimit);
    if (!collected.ok()) co_return Result::failure(collected.error);
    // A reply can arrive intact and still carry a refusal. A code of 0, for example, ends the load
    // with kind Other and the device's own message.
    if (collected->code != 1 && collected->code != 200) co_return refused(collected->message);
    const ApiResult<RecentlyCollectedArtistsResponse> artists = co_await m_api.loadFavoriteArtists(token, kLimit);
    if (!artists.ok()) co_return Result::failure(artists.error);
    if (artists->code != 1 && artists->code != 200) co_return refused(artists->message);
    // Reached only when all three lists are in, so a partial summary is never returned.
    co_return Result::success(MusicHomeSummary::legacy(artists->data, kLimit, collected->data, played->records));
}
