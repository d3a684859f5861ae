#pragma once
#include "data/services/device_api/api_result.h"
#include "app_export.h"
#include "data/models/library/collect_list_response.h"
#include "data/models/library/music_home_summary.h"
#include "data/models/library/recent_played_page.h"
#include "data/models/library/recently_collected_artists_response.h"
#include <QCoroTask>

class CollectionsApi;
class LibraryApi;

// The home summary's requests to the device: the summary route, and the three
// older lists it is assembled from on firmware without that route. Replies
// that cannot be read as their record fail with kind Format.
class APP_EXPORT DeviceMusicHomeSummaryApi {
public:
    DeviceMusicHomeSummaryApi(LibraryApi& library, CollectionsApi& collections);
    virtual ~DeviceMusicHomeSummaryApi() = default;

    // Kind Unsupported when the firmware lacks the route.
    virtual QCoro::Task<ApiResult<MusicHomeSummary>> loadSummary(CancelToken token, int limit);
    virtual QCoro::Task<ApiResult<RecentPlayedPage>> loadRecentPlayed(CancelToken token);
    virtual QCoro::Task<ApiResult<CollectListResponse>> loadRecentCollected(CancelToken token, int limit);
    virtual QCoro::Task<ApiResult<RecentlyCollectedArtistsResponse>> loadFavoriteArtists(CancelToken token, int limit);

private:
    LibraryApi& m_library;
    CollectionsApi& m_collections;
};
