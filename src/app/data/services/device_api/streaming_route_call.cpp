#include "data/services/device_api/streaming_route_call.h"
#include "data/services/device_api/api_call_helpers.h"
#include "core/json/ordered_json.h"
#include "core/log/log_categories.h"
#include "core/log/log_redactor.h"
#include "data/services/device_api/api_service.h"
#include <QJsonDocument>

namespace {
const QString kStreamingRouteTag = QStringLiteral("[ApiService] ");
}

void StreamingRouteCall::log(const QString& line) {
    qCDebug(lcDeviceApi).noquote() << kStreamingRouteTag + line;
}

QString StreamingRouteCall::logJson(const QJsonValue& value, BodyLog mode) {
    if (mode == BodyLog::Masked) return LogRedactor::redactSensitiveJson(value);
    return ApiCallHelpers::logText(value);
}

ApiResult<DeviceServiceReply> StreamingRouteCall::refuse(const QString& label, const QString& ending) {
    if (!ending.isEmpty()) log(label + ending);
    const QString message = ending.trimmed().isEmpty() ? QStringLiteral("invalid arguments") : ending.trimmed();
    return ApiResult<DeviceServiceReply>::failure(ApiError::make(ApiError::Kind::Other, message));
}

ApiResult<DeviceServiceReply> StreamingRouteCall::refuseNoLocalAddress(const QString& label) {
    return refuse(label, QStringLiteral(" 无法获取本地局域网IP地址"));
}

std::optional<ApiResult<DeviceServiceReply>> StreamingRouteCall::unbound(ApiService& api, const QString& label,
                                                                         const QString& path) {
    const auto endpoint = api.captureDeviceEndpoint(path);
    if (endpoint.ok()) return std::nullopt;
    log(label + QStringLiteral(" 失败: ") + endpoint.error.message);
    return ApiResult<DeviceServiceReply>::failure(endpoint.error);
}

void StreamingRouteCall::setJsonBody(ApiRequest& request, const OrderedJson& body, const QByteArray& contentType) {
    request.body = body.toJson();
    request.contentType = contentType;
}

void StreamingRouteCall::setQueryAndForm(ApiRequest& request, const StrictUrlQuery& fields) {
    request.query = fields;
    request.body = fields.toEncodedString().toUtf8();
    request.contentType = "application/x-www-form-urlencoded";
}

QCoro::Task<ApiResult<DeviceServiceReply>> StreamingRouteCall::run(ApiService& api, Call call) {
    using Result = ApiResult<DeviceServiceReply>;
    const QString failurePrefix = call.failurePrefix.value_or(
        (call.failureLabel.isEmpty() ? call.label : call.failureLabel) + QStringLiteral(" 失败: "));
    const ApiRequest request = call.request;
    if (call.requestLog) log(call.label + QStringLiteral(" request -> ") + *call.requestLog);
    const ApiResult<ApiReply> sent = co_await api.sendFenced(request);
    if (!sent.ok()) {
        log(failurePrefix + ApiService::withoutUrlQueries(ApiService::errorText(sent.error)));
        co_return Result::failure(sent.error);
    }
    const ApiReply& reply = *sent;
    ApiResult<QJsonValue> body;
    // Routes that take the device's 4xx refusals as answers accept them here.
    if (reply.ok() && reply.status < request.acceptStatusBelow && reply.status >= 200)
        body = ApiResult<QJsonValue>::success(reply.json());
    else
        body = api.handleResponse(request, reply);
    if (!body.ok()) {
        if (call.recover) {
            if (std::optional<DeviceServiceReply> recovered = call.recover(body.error))
                co_return Result::success(*recovered);
        }
        log(failurePrefix + ApiService::withoutUrlQueries(ApiService::errorText(body.error)));
        co_return Result::failure(body.error);
    }
    if (call.logRawResponse) log(call.label + QStringLiteral(" raw response <- ") + logJson(*body, call.bodyLog));
    const std::optional<QJsonObject> map = ApiService::normalizeMapResponse(*body, call.label);
    if (call.logNormalizedResponse)
        log(call.label + QStringLiteral(" normalized response <- ") +
            (map ? logJson(*map, call.bodyLog) : QStringLiteral("null")));
    if (!map) co_return Result::failure(ApiError::make(ApiError::Kind::Format, QStringLiteral("响应格式异常")));
    co_return Result::success(DeviceServiceReply::fromJson(*map));
}
