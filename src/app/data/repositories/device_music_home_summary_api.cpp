#include "data/repositories/device_music_home_summary_api.h"
#include "data/services/device_api/api_service.h"

DeviceMusicHomeSummaryApi::DeviceMusicHomeSummaryApi(ApiService& api) : m_api(api) {}

QCoro::Task<ApiResult<MusicHomeSummary>> DeviceMusicHomeSummaryApi::loadSummary(CancelToken token, int limit) {
    co_return co_await m_api.getMusicHomeSummary(token, limit);
}

QCoro::Task<ApiResult<RecentPlayedPage>> DeviceMusicHomeSummaryApi::loadRecentPlayed(CancelToken token) {
    co_return co_await m_api.getRecentlyPlayedPage({}, 20, {}, token);
}

QCoro::Task<ApiResult<CollectListResponse>> DeviceMusicHomeSummaryApi::loadRecentCollected(CancelToken token, int limit) {
    co_return co_await m_api.getRecentlyCollected({}, 0, limit, token, true);
}

QCoro::Task<ApiResult<RecentlyCollectedArtistsResponse>> DeviceMusicHomeSummaryApi::loadFavoriteArtists(CancelToken token,
                                                                                                      int limit) {
    co_return co_await m_api.getRecentlyCollectedArtists(token, limit);
}
