#include "device_music_home_summary_api.h"
#include "api_service.h"

namespace {

// A reply object read by its record's reader; an unreadable one fails as Format.
template <class Record, class Reader>
ApiResult<Record> homeSummaryRecord(const ApiResult<QJsonObject>& reply, Reader read) {
    if (!reply.ok()) return ApiResult<Record>::failure(reply.error);
    QString error;
    std::optional<Record> record = read(*reply, &error);
    if (!record) return ApiResult<Record>::failure(ApiError::make(ApiError::Kind::Format, error));
    return ApiResult<Record>::success(std::move(*record));
}

}  // namespace

DeviceMusicHomeSummaryApi::DeviceMusicHomeSummaryApi(ApiService& api) : m_api(api) {}

QCoro::Task<ApiResult<MusicHomeSummary>> DeviceMusicHomeSummaryApi::loadSummary(CancelToken token, int limit) {
    co_return co_await m_api.getMusicHomeSummary(token, limit);
}

QCoro::Task<ApiResult<RecentPlayedPage>> DeviceMusicHomeSummaryApi::loadRecentPlayed(CancelToken token) {
    const ApiResult<QJsonObject> reply = co_await m_api.getRecentlyPlayedPage({}, 20, {}, token);
    co_return homeSummaryRecord<RecentPlayedPage>(reply, &RecentPlayedPage::tryFromResponseJson);
}

QCoro::Task<ApiResult<CollectListResponse>> DeviceMusicHomeSummaryApi::loadRecentCollected(CancelToken token, int limit) {
    const ApiResult<QJsonObject> reply = co_await m_api.getRecentlyCollected({}, 0, limit, token, true);
    co_return homeSummaryRecord<CollectListResponse>(reply, &CollectListResponse::tryFromJson);
}

QCoro::Task<ApiResult<RecentlyCollectedArtistsResponse>> DeviceMusicHomeSummaryApi::loadFavoriteArtists(CancelToken token,
                                                                                                      int limit) {
    const ApiResult<QJsonObject> reply = co_await m_api.getRecentlyCollectedArtists(token, limit);
    co_return homeSummaryRecord<RecentlyCollectedArtistsResponse>(reply, &RecentlyCollectedArtistsResponse::tryFromJson);
}
