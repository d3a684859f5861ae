/*
 * Implements the RemoteInputRequests interface on top of a RemoteInputApi, so code written against
 * the interface does not depend on the API client.
 */
#pragma once
#include "app_export.h"
#include "presentation/app/remote_input_requests.h"

class RemoteInputApi;

// The remote input routes over the device API's remote input client.
class APP_EXPORT RemoteInputApiRequests : public RemoteInputRequests {
public:
    explicit RemoteInputApiRequests(RemoteInputApi& api) : m_api(api) {}

    QCoro::Task<std::optional<RemoteInputPollResult>> poll(QString clientId, qint64 cursor) override;
    QCoro::Task<bool> claim(QString clientId, QString requestId) override;
    QCoro::Task<bool> submit(QString clientId, RemoteInputEvent event, QString text) override;
    QCoro::Task<bool> cancel(QString clientId, QString requestId) override;

private:
    // Not owned: the API client must outlive this object.
    RemoteInputApi& m_api;
};
