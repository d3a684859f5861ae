#pragma once
#include "data/services/device_api/api_result.h"
#include "app_export.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <optional>

class ApiService;

// The steps the settings, power, display and app routes share: where a
// request goes, sending it and reading the device's envelope.
namespace DeviceRouteCall {
// Where `path` goes: "http://" + address + ":5000" + path when no endpoint is
// bound or an explicit address was given (`absoluteWhenGiven` also for an
// empty one), else the path relative to the bound endpoint. None when there is
// no device to send to.
APP_EXPORT std::optional<QString> targetUrl(const ApiService& api, const QString& path,
                                            const std::optional<QString>& deviceIp = std::nullopt,
                                            bool absoluteWhenGiven = false);
// The reply of `request` as the device's envelope; a body that is no JSON
// object fails with Format (logged under `label`).
APP_EXPORT QCoro::Task<ApiResult<QJsonObject>> sendForMap(ApiService& api, ApiRequest request, QString label);
// Sent through the endpoint fence: a reply from a device that stopped being
// current fails with StaleEndpoint.
APP_EXPORT QCoro::Task<ApiResult<QJsonObject>> sendFencedForMap(ApiService& api, ApiRequest request, QString label);
// `code` 1 or 200 (number or text), or `data` true, 1, "1" or "true".
APP_EXPORT bool isCommandAccepted(const QJsonObject& reply);
// `code` is the number 1 and nothing else.
APP_EXPORT bool isStrictSuccess(const QJsonObject& reply);
// `data` as an object, when it is one.
APP_EXPORT std::optional<QJsonObject> dataObject(const QJsonObject& reply);
// No device to send to: logs `tag` + `line` and answers EndpointUnavailable.
APP_EXPORT ApiError notConnected(const QString& tag, const QString& line);
// A failed call: logs `tag` + `line` + the failure and hands it on with that text.
APP_EXPORT ApiError failed(const QString& tag, const QString& line, ApiError error);
// A reply the device sent but that does not count as success.
APP_EXPORT ApiError refused(const QString& tag, const QString& line, const QJsonObject& reply);
}  // namespace DeviceRouteCall
