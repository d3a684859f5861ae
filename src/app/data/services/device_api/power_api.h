#pragma once
#include "data/services/device_api/api_family_results.h"
#include "data/models/device/standby_timer_status.h"
#include "app_export.h"
#include <QCoroTask>
#include <chrono>
#include <optional>

class ApiService;

// Standby, screen off and the standby timer. An explicit address wins over
// the bound endpoint; without either nothing is sent.
class APP_EXPORT PowerApi {
public:
    explicit PowerApi(ApiService& api);

    // Done when the device accepted the command (envelope or `data` flag).
    QCoro::Task<ApiDone> standbyDevice(QString deviceIp = {});
    // Done on envelope success.
    QCoro::Task<ApiDone> screenOffDevice(QString deviceIp = {});
    // No delay sends 0 (timer off); the delay is sent in whole milliseconds.
    QCoro::Task<ApiDone> setStandbyTimer(std::optional<std::chrono::milliseconds> delay = std::nullopt,
                                         QString deviceIp = {});
    QCoro::Task<ApiResult<StandbyTimerStatus>> getStandbyTimerStatus(QString deviceIp = {});

private:
    ApiService& m_api;
};
