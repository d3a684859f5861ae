#pragma once
#include "data/services/device_api/api_result.h"
#include "app_export.h"
#include "data/models/library/music_home_summary.h"
#include <QCoroTask>
#include <optional>

class DeviceMusicHomeSummaryApi;
struct ServiceCapabilities;

// The home screen's summary of the current device: the summary route where
// the firmware has it, else assembled from the three older lists, one after
// another. Every failure but the missing route reaches the caller.
class APP_EXPORT MusicHomeSummaryRepository {
public:
    static constexpr int kLimit = 10;

    explicit MusicHomeSummaryRepository(DeviceMusicHomeSummaryApi& api);

    // `capabilities` none: not known yet, so the summary route is tried.
    QCoro::Task<ApiResult<MusicHomeSummary>> load(CancelToken token, std::optional<ServiceCapabilities> capabilities);

private:
    QCoro::Task<ApiResult<MusicHomeSummary>> loadLegacySequential(CancelToken token);

    DeviceMusicHomeSummaryApi& m_api;
};
