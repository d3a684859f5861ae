#pragma once
#include "app_export.h"
#include "data/models/streaming/device_service_reply.h"
#include "data/services/device_api/api_request.h"
#include "data/services/device_api/api_result.h"
#include <QCoroTask>
#include <functional>
#include <optional>

class ApiService;
class OrderedJson;

// The request pattern every streaming service's device routes share: one fenced request to the bound device, the
// tagged log lines, the reply object through the map normaliser, and every
// failure logged as "[ApiService] <label> 失败: ...".
class APP_EXPORT StreamingRouteCall {
public:
    enum class BodyLog { Plain, Masked };

    struct Call {
        QString label;         // normalisation label and name in log lines
        QString failureLabel;  // name in the failure line; `label` when empty
        ApiRequest request;
        std::optional<QString> requestLog;  // text after "<label> request -> "
        bool logRawResponse = false;
        bool logNormalizedResponse = false;
        BodyLog bodyLog = BodyLog::Plain;
        // Replaces "<failureLabel> 失败: " before the error text.
        std::optional<QString> failurePrefix;
        // A failure this returns a reply for is answered with that reply.
        std::function<std::optional<DeviceServiceReply>(const ApiError&)> recover;
    };

    // Without a bound device the call fails as EndpointUnavailable and sends
    // nothing; a reply from a device that is no longer current is dropped.
    static QCoro::Task<ApiResult<DeviceServiceReply>> run(ApiService& api, Call call);
    // A refused call: logs "[ApiService] " + label + ending (unless empty).
    static ApiResult<DeviceServiceReply> refuse(const QString& label, const QString& ending = {});
    static ApiResult<DeviceServiceReply> refuseNoLocalAddress(const QString& label);
    // With no device bound: the failure (logged under `label`) the call answers
    // before it looks for a local address or sends anything.
    static std::optional<ApiResult<DeviceServiceReply>> unbound(ApiService& api, const QString& label,
                                                                const QString& path);
    // The JSON as a log shows it, masked when asked.
    static QString logJson(const QJsonValue& value, BodyLog mode);
    static void setJsonBody(ApiRequest& request, const OrderedJson& body,
                            const QByteArray& contentType = "application/json");
    // Query and form body from the same fields (list values stay one text each).
    static void setQueryAndForm(ApiRequest& request, const StrictUrlQuery& fields);
    static void log(const QString& line);
};
