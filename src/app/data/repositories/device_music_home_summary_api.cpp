/*
 * Serves the music home page by forwarding each request to the library or collections API and
 * returning its result unchanged, errors included. Each cancel token is taken by value, so it
 * lives in the coroutine while the call is suspended.
 */
#include "data/repositories/device_music_home_summary_api.h"
#include "data/services/device_api/collections_api.h"
#include "data/services/device_api/library_api.h"

DeviceMusicHomeSummaryApi::DeviceMusicHomeSummaryApi(LibraryApi& library, CollectionsApi& collections)
    : m_library(library), m_collections(collections) {}

QCoro::Task<ApiResult<MusicHomeSummary>> DeviceMusicHomeSummaryApi::loadSummary(CancelToken token, int limit) {
    co_return co_await m_library.getMusicHomeSummary(token, limit);
}

QCoro::Task<ApiResult<RecentPlayedPage>> DeviceMusicHomeSummaryApi::loadRecentPlayed(CancelToken token) {
    // The caller cannot choose a limit here; 20 is fixed.
    co_return co_await m_collections.getRecentlyPlayedPage({}, 20, {}, token);
}

QCoro::Task<ApiResult<CollectListResponse>> DeviceMusicHomeSummaryApi::loadRecentCollected(CancelToken token, int limit) {
    // Passes 0 and the caller's limit, with no value for the first argument.
    co_return co_await m_collections.getRecentlyCollected({}, 0, limit, token);
}

QCoro::Task<ApiResult<RecentlyCollectedArtistsResponse>> DeviceMusicHomeSummaryApi::loadFavoriteArtists(CancelToken token,
                                                                                                      int limit) {
    co_return co_await m_collections.getRecentlyCollectedArtists(token, limit);
}
