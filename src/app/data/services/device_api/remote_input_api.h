#pragma once
#include "data/services/device_api/api_family_results.h"
#include "data/models/device/remote_input_event.h"
#include "data/models/device/remote_input_poll_result.h"
#include "app_export.h"
#include <QCoroTask>

class ApiService;

// Typing into a text field on the player's screen: poll for a request, claim
// it, then submit the text or cancel. A device without the feature raises no
// compatibility notice.
class APP_EXPORT RemoteInputApi {
public:
    static constexpr int kPollTimeoutMs = 1'000;
    static constexpr int kActionTimeoutMs = 2'000;

    explicit RemoteInputApi(ApiService& api);

    // A rejected poll (code neither 1 nor 200) is still answered, so the
    // caller can act on its error code.
    QCoro::Task<ApiResult<RemoteInputPollResult>> pollRemoteInput(QString clientId, qint64 cursor);
    // Each is done when its `code` is the number 1 or 200.
    QCoro::Task<ApiDone> claimRemoteInput(QString clientId, QString requestId);
    QCoro::Task<ApiDone> cancelRemoteInput(QString clientId, QString requestId);
    QCoro::Task<ApiDone> submitRemoteInput(QString clientId, RemoteInputEvent event, QString text);

private:
    QCoro::Task<ApiDone> postRemoteInputAction(QString action, QByteArray body, QString requestId);

    ApiService& m_api;
};
