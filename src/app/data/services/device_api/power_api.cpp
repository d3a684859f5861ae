// Power routes: standby, screen off and the standby timer.
#include "data/services/device_api/power_api.h"
#include "data/services/device_api/api_service.h"
#include "data/services/device_api/device_route_call.h"
#include "core/json/ordered_json.h"

namespace {
const QString kPowerTag = QStringLiteral("[ApiService] ");

struct PowerRoute {
    QByteArray method;
    QString path;
    QString label;
    QString missingLine;
    QString failureLine;
};

PowerRoute standbyRoute() {
    return {"POST", QStringLiteral("/device/shutdown"), QStringLiteral("device/shutdown"),
            QStringLiteral("待机命令无法获取设备IP地址"), QStringLiteral("待机命令失败: ")};
}
PowerRoute screenOffRoute() {
    return {"POST", QStringLiteral("/device/screen-off"), QStringLiteral("device/screen-off"),
            QStringLiteral("息屏命令无法获取设备IP地址"), QStringLiteral("息屏命令失败: ")};
}
PowerRoute setTimerRoute() {
    return {"POST", QStringLiteral("/device/standby-timer"), QStringLiteral("device/standby-timer"),
            QStringLiteral("设置定时关闭无法获取设备IP地址"), QStringLiteral("设置定时关闭失败: ")};
}
PowerRoute timerStatusRoute() {
    return {"GET", QStringLiteral("/device/standby-timer"), QStringLiteral("device/standby-timer"),
            QStringLiteral("定时关闭状态查询无法获取设备IP地址"), QStringLiteral("定时关闭状态查询失败: ")};
}

// Sends one power route; the reply envelope, or the logged failure.
QCoro::Task<ApiResult<QJsonObject>> sendPowerRoute(ApiService& api, PowerRoute route, QByteArray body, QString deviceIp) {
    const std::optional<QString> url = DeviceRouteCall::targetUrl(api, route.path, deviceIp);
    if (!url) co_return ApiResult<QJsonObject>::failure(DeviceRouteCall::notConnected(kPowerTag, route.missingLine));
    ApiRequest request;
    request.method = route.method;
    request.path = *url;
    request.body = std::move(body);
    ApiResult<QJsonObject> reply = co_await DeviceRouteCall::sendForMap(api, request, route.label);
    if (!reply.ok()) reply.error = DeviceRouteCall::failed(kPowerTag, route.failureLine, reply.error);
    co_return reply;
}
}  // namespace

PowerApi::PowerApi(ApiService& api) : m_api(api) {}

QCoro::Task<ApiDone> PowerApi::standbyDevice(QString deviceIp) {
    const PowerRoute route = standbyRoute();
    const ApiResult<QJsonObject> reply = co_await sendPowerRoute(m_api, route, {}, deviceIp);
    if (!reply.ok()) co_return ApiDone::failure(reply.error);
    if (!DeviceRouteCall::isCommandAccepted(*reply))
        co_return ApiDone::failure(DeviceRouteCall::refused(kPowerTag, route.failureLine, *reply));
    co_return ApiFamilyResults::done();
}

QCoro::Task<ApiDone> PowerApi::screenOffDevice(QString deviceIp) {
    const PowerRoute route = screenOffRoute();
    const ApiResult<QJsonObject> reply = co_await sendPowerRoute(m_api, route, QByteArrayLiteral("{}"), deviceIp);
    if (!reply.ok()) co_return ApiDone::failure(reply.error);
    if (!ApiService::isSuccessfulCommandResponse(*reply))
        co_return ApiDone::failure(DeviceRouteCall::refused(kPowerTag, route.failureLine, *reply));
    co_return ApiFamilyResults::done();
}

QCoro::Task<ApiDone> PowerApi::setStandbyTimer(std::optional<std::chrono::milliseconds> delay, QString deviceIp) {
    const PowerRoute route = setTimerRoute();
    const qint64 millis = delay ? qint64(delay->count()) : 0;
    OrderedJson body;
    body.set(QStringLiteral("delayMillis"), millis);
    const ApiResult<QJsonObject> reply = co_await sendPowerRoute(m_api, route, body.toJson(), deviceIp);
    if (!reply.ok()) co_return ApiDone::failure(reply.error);
    if (!ApiService::isSuccessfulCommandResponse(*reply))
        co_return ApiDone::failure(DeviceRouteCall::refused(kPowerTag, route.failureLine, *reply));
    co_return ApiFamilyResults::done();
}

QCoro::Task<ApiResult<StandbyTimerStatus>> PowerApi::getStandbyTimerStatus(QString deviceIp) {
    using Result = ApiResult<StandbyTimerStatus>;
    const PowerRoute route = timerStatusRoute();
    const ApiResult<QJsonObject> reply = co_await sendPowerRoute(m_api, route, {}, deviceIp);
    if (!reply.ok()) co_return Result::failure(reply.error);
    const std::optional<QJsonObject> data = DeviceRouteCall::dataObject(*reply);
    if (!ApiService::isSuccessfulCommandResponse(*reply) || !data)
        co_return Result::failure(DeviceRouteCall::refused(kPowerTag, route.failureLine, *reply));
    co_return Result::success(StandbyTimerStatus::fromJson(*data));
}
