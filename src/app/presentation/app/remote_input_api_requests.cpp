/*
 * Sends the remote input calls through RemoteInputApi and reduces the results to what a caller
 * acts on: a poll result or nullopt, and a plain bool for the actions. The methods are not
 * coroutines themselves; they pass the API's task to one of two helpers that await it.
 */
#include "presentation/app/remote_input_api_requests.h"
#include "data/services/device_api/remote_input_api.h"

namespace {
QCoro::Task<std::optional<RemoteInputPollResult>> remoteInputPollOnce(QCoro::Task<ApiResult<RemoteInputPollResult>> poll) {
    const ApiResult<RemoteInputPollResult> result = co_await std::move(poll);
    // The cause of a failure is dropped here, and `*result` is read only once ok() holds.
    if (!result.ok()) co_return std::nullopt;
    co_return *result;
}

QCoro::Task<bool> remoteInputActionOk(QCoro::Task<ApiDone> action) {
    const ApiDone result = co_await std::move(action);
    co_return result.ok();
}
}  // namespace

QCoro::Task<std::optional<RemoteInputPollResult>> RemoteInputApiRequests::poll(QString clientId, qint64 cursor) {
    return remoteInputPollOnce(m_api.pollRemoteInput(std::move(clientId), cursor));
}

QCoro::Task<bool> RemoteInputApiRequests::claim(QString clientId, QString requestId) {
    return remoteInputActionOk(m_api.claimRemoteInput(std::move(clientId), std::move(requestId)));
}

QCoro::Task<bool> RemoteInputApiRequests::submit(QString clientId, RemoteInputEvent event, QString text) {
    return remoteInputActionOk(m_api.submitRemoteInput(std::move(clientId), std::move(event), std::move(text)));
}

QCoro::Task<bool> RemoteInputApiRequests::cancel(QString clientId, QString requestId) {
    return remoteInputActionOk(m_api.cancelRemoteInput(std::move(clientId), std::move(requestId)));
}
