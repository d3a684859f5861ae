// Remote input routes: poll, claim, cancel, submit.
#include "data/services/device_api/remote_input_api.h"
#include "data/services/device_api/api_call_helpers.h"
#include "data/services/device_api/api_service.h"
#include "core/json/ordered_json.h"
#include "core/log/log_categories.h"
#include <QPointer>

namespace {
const QString kRemoteInputTag = QStringLiteral("[RemoteInput] ");

ApiRequest remoteInputRequest(const QString& path, QByteArray body, int timeoutMs) {
    ApiRequest request;
    request.method = "POST";
    request.path = path;
    request.body = std::move(body);
    request.contentType = "application/json; charset=UTF-8";
    request.suppressApiCompatibilityNotification = true;
    request.sendTimeoutMs = timeoutMs;
    request.receiveTimeoutMs = timeoutMs;
    return request;
}

bool isRemoteInputCode(const QJsonValue& code) {
    return code.isDouble() && (code.toDouble() == 1.0 || code.toDouble() == 200.0);
}

ApiError remoteInputNotConnected() {
    return ApiError::make(ApiError::Kind::EndpointUnavailable, QStringLiteral("not connected"));
}
}  // namespace

RemoteInputApi::RemoteInputApi(ApiService& api) : m_api(api) {}

QCoro::Task<ApiResult<RemoteInputPollResult>> RemoteInputApi::pollRemoteInput(QString clientId, qint64 cursor) {
    using Result = ApiResult<RemoteInputPollResult>;
    if (m_api.baseUrl().trimmed().isEmpty()) {
        qCDebug(lcDeviceApi).noquote() << kRemoteInputTag + QStringLiteral("poll failed: not connected");
        co_return Result::failure(remoteInputNotConnected());
    }
    OrderedJson body;
    body.set(QStringLiteral("clientId"), clientId);
    body.set(QStringLiteral("cursor"), cursor);
    body.set(QStringLiteral("appState"), QStringLiteral("foreground"));
    const ApiRequest request = remoteInputRequest(QStringLiteral("/remote-input/poll"), body.toJson(), kPollTimeoutMs);
    QPointer<ApiService> self(&m_api);
    const ApiReply reply = co_await m_api.send(request);
    if (!self) co_return Result::failure(ApiError::make(ApiError::Kind::Cancelled, QStringLiteral("请求被取消")));
    const ApiResult<QJsonValue> payload = m_api.handleResponse(request, reply);
    if (!payload.ok()) {
        qCDebug(lcDeviceApi).noquote() << kRemoteInputTag + QStringLiteral("poll failed: ") + payload.error.toString();
        co_return Result::failure(payload.error);
    }
    if (!payload->isObject()) {
        const QString text = ApiService::compactPreview(ApiCallHelpers::logText(*payload));
        qCDebug(lcDeviceApi).noquote() << kRemoteInputTag + QStringLiteral("poll returned invalid payload: ") + text;
        co_return Result::failure(ApiError::make(ApiError::Kind::Format, QStringLiteral("poll returned invalid payload")));
    }
    const RemoteInputPollResult result = RemoteInputPollResult::fromJson(payload->toObject());
    if (!result.isAccepted())
        qCDebug(lcDeviceApi).noquote() << kRemoteInputTag + QStringLiteral("poll rejected: code=") + QString::number(result.code) +
                                              QStringLiteral(", errorCode=") + result.errorCode.value_or(QStringLiteral("none")) +
                                              QStringLiteral(", message=") + result.message;
    co_return Result::success(result);
}

QCoro::Task<ApiDone> RemoteInputApi::postRemoteInputAction(QString action, QByteArray body, QString requestId) {
    using Result = ApiDone;
    const QString failedLine = kRemoteInputTag + action + QStringLiteral(" failed: ");
    if (m_api.baseUrl().trimmed().isEmpty()) {
        qCDebug(lcDeviceApi).noquote() << failedLine + QStringLiteral("not connected");
        co_return Result::failure(remoteInputNotConnected());
    }
    // The id names a path segment: encoded, so it can never reach another route.
    const QString path = QStringLiteral("/remote-input/") + QString::fromLatin1(QUrl::toPercentEncoding(requestId)) + u'/' + action;
    const ApiRequest request = remoteInputRequest(path, std::move(body), kActionTimeoutMs);
    QPointer<ApiService> self(&m_api);
    const ApiReply reply = co_await m_api.send(request);
    if (!self) co_return Result::failure(ApiError::make(ApiError::Kind::Cancelled, QStringLiteral("请求被取消")));
    const ApiResult<QJsonValue> payload = m_api.handleResponse(request, reply);
    if (!payload.ok()) {
        qCDebug(lcDeviceApi).noquote() << failedLine + payload.error.toString();
        co_return Result::failure(payload.error);
    }
    if (!payload->isObject() || !isRemoteInputCode(payload->toObject().value(QStringLiteral("code")))) {
        const QString text = ApiService::compactPreview(ApiCallHelpers::logText(*payload));
        qCDebug(lcDeviceApi).noquote() << failedLine + text;
        co_return Result::failure(ApiError::make(ApiError::Kind::Other, action + QStringLiteral(" refused: ") + text));
    }
    co_return Result::success();
}

QCoro::Task<ApiDone> RemoteInputApi::claimRemoteInput(QString clientId, QString requestId) {
    co_return co_await postRemoteInputAction(QStringLiteral("claim"), OrderedJson().set(QStringLiteral("clientId"), clientId).toJson(),
                                             requestId);
}

QCoro::Task<ApiDone> RemoteInputApi::cancelRemoteInput(QString clientId, QString requestId) {
    co_return co_await postRemoteInputAction(QStringLiteral("cancel"), OrderedJson().set(QStringLiteral("clientId"), clientId).toJson(),
                                             requestId);
}

QCoro::Task<ApiDone> RemoteInputApi::submitRemoteInput(QString clientId, RemoteInputEvent event,
                                                                      QString text) {
    OrderedJson body;
    body.set(QStringLiteral("clientId"), clientId);
    body.set(QStringLiteral("fieldToken"), event.fieldToken);
    body.set(QStringLiteral("fieldRevision"), event.fieldRevision);
    body.set(QStringLiteral("text"), text);
    co_return co_await postRemoteInputAction(QStringLiteral("submit"), body.toJson(), event.requestId);
}
