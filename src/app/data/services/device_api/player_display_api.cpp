// Player display pages, VU meter styles and remote keys.
#include "data/services/device_api/player_display_api.h"
#include "data/services/device_api/api_call_helpers.h"
#include "data/services/device_api/api_service.h"
#include "data/services/device_api/device_route_call.h"
#include "core/json/ordered_json.h"
#include "core/log/log_categories.h"
#include <QPointer>

namespace {
const QString kDisplayTag = QStringLiteral("[ApiService] ");

std::optional<QJsonObject> displayBodyMap(const QByteArray& body, const QString& label) {
    if (body.isEmpty()) return std::nullopt;
    return ApiService::normalizeMapResponse(ApiReply::decodeJson(body), label);
}
}  // namespace

PlayerDisplayApi::PlayerDisplayApi(ApiService& api) : m_api(api) {}

QString PlayerDisplayApi::newDisplayRequestId() const {
    return QStringLiteral("display_") + QString::number(m_api.nowMicros()) + u'_' +
           QString::number(ApiCallHelpers::secureRandomBelow(Q_UINT64_C(4294967296)));
}

QCoro::Task<PlayerDisplayResult> PlayerDisplayApi::requestPlayerDisplay(QString deviceIp, QString target) {
    const QString label = QStringLiteral("player/display");
    target = target.trimmed();
    if (target.isEmpty()) {
        qCDebug(lcDeviceApi).noquote() << kDisplayTag + QStringLiteral("播放器展示页面目标为空");
        co_return PlayerDisplayResult::failed;
    }
    const std::optional<QString> url = DeviceRouteCall::targetUrl(m_api, QStringLiteral("/player/display"), deviceIp);
    if (!url) {
        qCDebug(lcDeviceApi).noquote() << kDisplayTag + QStringLiteral("播放器展示页面无法获取设备IP地址");
        co_return PlayerDisplayResult::failed;
    }
    ApiRequest request;
    request.method = "POST";
    request.path = *url;
    request.body = OrderedJson().set(QStringLiteral("target"), target).toJson();
    const ApiResult<QJsonObject> reply = co_await DeviceRouteCall::sendForMap(m_api, request, label);
    if (reply.ok()) co_return PlayerDisplayResults::fromResponse(*reply, target);
    const ApiError& error = reply.error;
    if (error.kind == ApiError::Kind::Format) co_return PlayerDisplayResult::failed;
    if (error.kind == ApiError::Kind::BadResponse && (error.status == 404 || error.status == 501))
        co_return PlayerDisplayResult::unsupported;
    if (error.kind == ApiError::Kind::BadResponse && error.status == 400) {
        const std::optional<QJsonObject> body = displayBodyMap(error.body, label);
        if (body && PlayerDisplayResults::fromResponse(*body, target) == PlayerDisplayResult::unsupported)
            co_return PlayerDisplayResult::unsupported;
    }
    qCDebug(lcDeviceApi).noquote() << kDisplayTag + QStringLiteral("播放器展示页面请求失败: ") + error.toString();
    co_return PlayerDisplayResult::failed;
}

QCoro::Task<PlayerDisplayCommandResult> PlayerDisplayApi::requestPlayerDisplayCommand(std::optional<QString> deviceIp,
                                                                                      QString target,
                                                                                      CancelToken cancelToken,
                                                                                      std::optional<QString> styleId) {
    using S = PlayerDisplayCommandStatus;
    const QString label = QStringLiteral("player/display");
    target = target.trimmed();
    const QString requestId = newDisplayRequestId();
    if (target.isEmpty()) co_return PlayerDisplayCommandResult{S::failed, QStringLiteral("INVALID_REQUEST")};
    const std::optional<QString> url =
        DeviceRouteCall::targetUrl(m_api, QStringLiteral("/player/display"), deviceIp, /*absoluteWhenGiven=*/true);
    if (!url) co_return PlayerDisplayCommandResult{S::failed, QStringLiteral("DEVICE_NOT_CONNECTED")};

    OrderedJson body;
    body.set(QStringLiteral("target"), target);
    body.set(QStringLiteral("requestId"), requestId);
    if (styleId) body.set(QStringLiteral("styleId"), *styleId);
    ApiRequest request;
    request.method = "POST";
    request.path = *url;
    request.body = body.toJson();
    request.headers.append({QByteArrayLiteral("X-VSN-Request-Id"), requestId.toUtf8()});
    request.sendTimeoutMs = kDisplaySendTimeoutMs;
    request.receiveTimeoutMs = kDisplayReceiveTimeoutMs;
    // The deadline bounds the whole call and cancels the caller's token too.
    request.cancelToken = cancelToken;
    request.overallTimeoutMs = kDisplayDeadlineMs;
    request.overallTimeoutCancelReason = QStringLiteral("player display deadline exceeded");

    const ApiResult<QJsonObject> reply = co_await DeviceRouteCall::sendForMap(m_api, request, label);
    if (reply.ok()) co_return PlayerDisplayCommandResult::fromResponse(*reply, requestId, styleId, target);
    const ApiError& error = reply.error;
    if (error.kind == ApiError::Kind::Format)
        co_return PlayerDisplayCommandResult{S::unconfirmed, QStringLiteral("INVALID_RESPONSE")};
    if (error.kind == ApiError::Kind::BadResponse && (error.status == 404 || error.status == 501))
        co_return PlayerDisplayCommandResult{S::unsupported, std::nullopt};
    if (error.isTransport() || error.kind == ApiError::Kind::Timeout) {
        if (const std::optional<QJsonObject> map = displayBodyMap(error.body, label))
            co_return PlayerDisplayCommandResult::fromResponse(*map, requestId, styleId, target);
        const S status = error.kind == ApiError::Kind::ConnectTimeout ? S::failed : S::unconfirmed;
        co_return PlayerDisplayCommandResult{status, QStringLiteral("PLAYER_DISPLAY_TRANSPORT_ERROR")};
    }
    qCDebug(lcDeviceApi).noquote() << kDisplayTag + QStringLiteral("播放样式指令异常: ") + error.toString();
    co_return PlayerDisplayCommandResult{S::unconfirmed, std::nullopt};
}

QCoro::Task<VuDisplayStylesResult> PlayerDisplayApi::fetchVuDisplayStyles(CancelToken cancelToken, QString deviceIp) {
    using S = VuDisplayStylesStatus;
    const QString unavailable = QStringLiteral("VU_CATALOGUE_UNAVAILABLE");
    const QString address = deviceIp.trimmed();
    if (address.isEmpty()) co_return VuDisplayStylesResult{S::failed, {}, std::nullopt, unavailable};
    ApiRequest request;
    request.path = QStringLiteral("http://") + address + QStringLiteral(":5000/player/display/vu/styles");
    request.receiveTimeoutMs = kVuReceiveTimeoutMs;
    request.cancelToken = cancelToken;
    request.overallTimeoutMs = kVuDeadlineMs;
    request.overallTimeoutCancelReason = QStringLiteral("VU catalogue deadline exceeded");
    const ApiResult<QJsonObject> reply =
        co_await DeviceRouteCall::sendForMap(m_api, request, QStringLiteral("player/display/vu/styles"));
    if (reply.ok()) co_return VuDisplayStylesResult::fromResponse(*reply);
    const ApiError& error = reply.error;
    if (error.kind == ApiError::Kind::Format)
        co_return VuDisplayStylesResult{S::failed, {}, std::nullopt, QStringLiteral("INVALID_VU_CATALOGUE")};
    if (error.kind == ApiError::Kind::BadResponse && (error.status == 404 || error.status == 405 || error.status == 501))
        co_return VuDisplayStylesResult{S::unsupported, {}, std::nullopt, std::nullopt};
    if (!error.isTransport() && error.kind != ApiError::Kind::Timeout)
        qCDebug(lcDeviceApi).noquote() << kDisplayTag + QStringLiteral("VU catalogue request failed: ") + error.toString();
    co_return VuDisplayStylesResult{S::failed, {}, std::nullopt, unavailable};
}

QCoro::Task<ApiDone> PlayerDisplayApi::sendRemoteKeyCommand(QString deviceIp, QString direction, QString systemKey) {
    using Result = ApiDone;
    const QString failureLine = QStringLiteral("遥控按键命令失败: ");
    direction = direction.trimmed();
    systemKey = systemKey.trimmed();
    if (direction.isEmpty() && systemKey.isEmpty()) {
        qCDebug(lcDeviceApi).noquote() << kDisplayTag + QStringLiteral("遥控按键命令为空");
        co_return Result::failure(ApiError::make(ApiError::Kind::Other, QStringLiteral("遥控按键命令为空")));
    }
    const std::optional<QString> url = DeviceRouteCall::targetUrl(m_api, QStringLiteral("/remote/key"), deviceIp);
    if (!url) co_return Result::failure(DeviceRouteCall::notConnected(kDisplayTag, QStringLiteral("遥控按键无法获取设备IP地址")));
    OrderedJson body;
    if (!direction.isEmpty()) {
        body.set(QStringLiteral("type"), QStringLiteral("direction_key"));
        body.set(QStringLiteral("direction"), direction);
    } else {
        body.set(QStringLiteral("type"), QStringLiteral("system_key"));
        body.set(QStringLiteral("key"), systemKey);
    }
    ApiRequest request;
    request.method = "POST";
    request.path = *url;
    request.body = body.toJson();
    const ApiResult<QJsonObject> reply = co_await DeviceRouteCall::sendForMap(m_api, request, QStringLiteral("remote/key"));
    if (!reply.ok()) co_return Result::failure(DeviceRouteCall::failed(kDisplayTag, failureLine, reply.error));
    if (!DeviceRouteCall::isCommandAccepted(*reply))
        co_return Result::failure(DeviceRouteCall::refused(kDisplayTag, failureLine, *reply));
    co_return Result::success();
}
