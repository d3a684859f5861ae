#pragma once
#include "data/services/device_api/api_result.h"
#include "data/models/device/standby_timer_status.h"
#include "app_export.h"
#include <QCoroTask>
#include <QJsonObject>
#include <chrono>
#include <optional>

class ApiService;

// Standby, screen off and the standby timer. An explicit address wins over
// the bound endpoint; without either nothing is sent.
class APP_EXPORT PowerApi {
public:
    explicit PowerApi(ApiService& api);

    // The reply when the device accepted the command (envelope or `data` flag).
    QCoro::Task<ApiResult<QJsonObject>> standbyDevice(QString deviceIp = {});
    // The reply on envelope success.
    QCoro::Task<ApiResult<QJsonObject>> screenOffDevice(QString deviceIp = {});
    // No delay sends 0 (timer off); the delay is sent in whole milliseconds.
    QCoro::Task<ApiResult<QJsonObject>> setStandbyTimer(std::optional<std::chrono::milliseconds> delay = std::nullopt,
                                                        QString deviceIp = {});
    QCoro::Task<ApiResult<StandbyTimerStatus>> getStandbyTimerStatus(QString deviceIp = {});

private:
    ApiService& m_api;
};
