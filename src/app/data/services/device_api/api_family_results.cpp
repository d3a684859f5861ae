#include "data/services/device_api/api_family_results.h"

namespace ApiFamilyResults {

ApiResult<QJsonObject> objectOf(const QJsonValue& body, const QString& label) {
    if (std::optional<QJsonObject> object = ApiService::normalizeMapResponse(body, label))
        return ApiResult<QJsonObject>::success(std::move(*object));
    return ApiResult<QJsonObject>::failure(formatError(label + QStringLiteral(" 响应格式异常")));
}

QCoro::Task<ApiResult<QJsonObject>> featureRequest(ApiService& api, QString method, QByteArray httpMethod, QString path,
                                                   ApiService::FeatureParams params, bool paramsInBody,
                                                   int receiveTimeoutMs, CancelToken token, QString deviceIp) {
    using Result = ApiResult<QJsonObject>;
    const std::optional<QString> ip = api.resolveTargetDeviceIp(deviceIp);
    ApiError failure;
    std::optional<QJsonObject> reply = co_await api.deviceFeatureRequest(method, httpMethod, path, std::move(params),
                                                                        paramsInBody, receiveTimeoutMs, token,
                                                                        deviceIp, &failure);
    if (reply) co_return Result::success(std::move(*reply));
    if (failure.isError()) co_return Result::failure(failure);
    if (!ip || ip->isEmpty())
        co_return Result::failure(ApiError::make(ApiError::Kind::EndpointUnavailable,
                                                 method + QStringLiteral(" 无法获取设备IP地址")));
    co_return Result::failure(formatError(method + QStringLiteral(" 响应格式异常")));
}

}  // namespace ApiFamilyResults
