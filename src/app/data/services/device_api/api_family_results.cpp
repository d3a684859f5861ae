/*
 * Gives the endpoint families typed results, either by reading a reply body as an object or by
 * forwarding a feature call to ApiService.
 */
#include "data/services/device_api/api_family_results.h"

namespace ApiFamilyResults {

ApiResult<QJsonObject> objectOf(const QJsonValue& body, const QString& label) {
    if (std::optional<QJsonObject> object = ApiService::normalizeMapResponse(body, label))
        return ApiResult<QJsonObject>::success(std::move(*object));
    return ApiResult<QJsonObject>::failure(formatError(label + QStringLiteral(" 响应格式异常")));
}

// The arguments are taken by value so that they live in the coroutine frame across the suspension.
// `api` is only a reference and must outlive the awaited call.
QCoro::Task<ApiResult<QJsonObject>> featureRequest(ApiService& api, QString method, QByteArray httpMethod, QString path,
                                                   ApiService::FeatureParams params, bool paramsInBody,
                                                   int receiveTimeoutMs, CancelToken token, QString deviceIp) {
    co_return co_await api.deviceFeatureCall(std::move(method), std::move(httpMethod), std::move(path), std::move(params),
                                             paramsInBody, receiveTimeoutMs, std::move(token), std::move(deviceIp));
}

}  // namespace ApiFamilyResults
