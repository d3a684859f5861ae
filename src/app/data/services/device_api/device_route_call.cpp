#include "data/services/device_api/device_route_call.h"
#include "data/services/device_api/api_call_helpers.h"
#include "data/services/device_api/api_service.h"
#include "core/log/log_categories.h"
#include <QPointer>

namespace DeviceRouteCall {

std::optional<QString> targetUrl(const ApiService& api, const QString& path, const std::optional<QString>& deviceIp,
                                 bool absoluteWhenGiven) {
    const QString given = deviceIp.value_or(QString()).trimmed();
    const std::optional<QString> address = api.resolveTargetDeviceIp(given);
    const bool noBase = api.baseUrl().trimmed().isEmpty();
    if ((!address || address->isEmpty()) && noBase) return std::nullopt;
    const bool absolute = noBase || !given.isEmpty() || (absoluteWhenGiven && deviceIp.has_value());
    if (absolute && address && !address->isEmpty()) return QStringLiteral("http://") + *address + QStringLiteral(":5000") + path;
    return path;
}

namespace {
ApiResult<QJsonObject> readEnvelope(const ApiReply& reply, const QString& label) {
    if (!reply.ok()) return ApiResult<QJsonObject>::failure(reply.error);
    const std::optional<QJsonObject> map = ApiService::normalizeMapResponse(reply.json(), label);
    if (!map) return ApiResult<QJsonObject>::failure(ApiError::make(ApiError::Kind::Format, QStringLiteral("响应格式错误")));
    return ApiResult<QJsonObject>::success(*map);
}
}  // namespace

QCoro::Task<ApiResult<QJsonObject>> sendForMap(ApiService& api, ApiRequest request, QString label) {
    QPointer<ApiService> self(&api);
    const ApiReply reply = co_await api.send(std::move(request));
    if (!self) co_return ApiResult<QJsonObject>::failure(ApiError::make(ApiError::Kind::Cancelled, QStringLiteral("请求被取消")));
    co_return readEnvelope(reply, label);
}

QCoro::Task<ApiResult<QJsonObject>> sendFencedForMap(ApiService& api, ApiRequest request, QString label) {
    QPointer<ApiService> self(&api);
    const ApiResult<ApiReply> reply = co_await api.sendFenced(std::move(request));
    if (!self) co_return ApiResult<QJsonObject>::failure(ApiError::make(ApiError::Kind::Cancelled, QStringLiteral("请求被取消")));
    if (!reply.ok()) co_return ApiResult<QJsonObject>::failure(reply.error);
    co_return readEnvelope(*reply, label);
}

bool isCommandAccepted(const QJsonObject& reply) {
    return ApiService::isSuccessfulCommandResponse(reply) || ApiService::isTruthyDataFlag(reply.value(QStringLiteral("data")));
}

bool isStrictSuccess(const QJsonObject& reply) {
    const QJsonValue code = reply.value(QStringLiteral("code"));
    return code.isDouble() && code.toDouble() == 1.0;
}

std::optional<QJsonObject> dataObject(const QJsonObject& reply) {
    const QJsonValue data = reply.value(QStringLiteral("data"));
    if (!data.isObject()) return std::nullopt;
    return data.toObject();
}

ApiError notConnected(const QString& tag, const QString& line) {
    qCDebug(lcDeviceApi).noquote() << tag + line;
    return ApiError::make(ApiError::Kind::EndpointUnavailable, line);
}

ApiError failed(const QString& tag, const QString& line, ApiError error) {
    const QString text = ApiService::withoutUrlQueries(ApiService::errorText(error));
    qCDebug(lcDeviceApi).noquote() << tag + line + text;
    error.message = line + text;
    return error;
}

ApiError refused(const QString& tag, const QString& line, const QJsonObject& reply) {
    const QString text = ApiService::compactPreview(ApiCallHelpers::logText(reply));
    qCDebug(lcDeviceApi).noquote() << tag + line + text;
    return ApiError::make(ApiError::Kind::Other, line + text);
}

}  // namespace DeviceRouteCall
