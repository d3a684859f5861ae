#pragma once
#include "app_export.h"
#include "data/services/device_api/api_result.h"
#include "data/services/device_api/api_service.h"
#include <QCoroTask>
#include <QJsonObject>
#include <variant>

// A call that succeeds with nothing more to answer.
using ApiDone = ApiResult<void>;

// Results the endpoint families build from replies.
namespace ApiFamilyResults {
inline ApiDone done() { return ApiDone::success(); }
inline ApiError formatError(const QString& message) { return ApiError::make(ApiError::Kind::Format, message); }
// The reply body as an object (a JSON text holding one is read too), else a
// format failure; the reason is logged under `label` as before.
APP_EXPORT ApiResult<QJsonObject> objectOf(const QJsonValue& body, const QString& label);
// A device feature route: without a device address it fails as
// EndpointUnavailable, with an unreadable reply as Format, else with the
// request's own failure.
APP_EXPORT QCoro::Task<ApiResult<QJsonObject>> featureRequest(ApiService& api, QString method, QByteArray httpMethod,
                                                              QString path, ApiService::FeatureParams params,
                                                              bool paramsInBody, int receiveTimeoutMs = 0,
                                                              CancelToken token = {}, QString deviceIp = {});
}  // namespace ApiFamilyResults
