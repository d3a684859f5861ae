#pragma once
#include "app_export.h"
#include "data/models/device/remote_input_event.h"
#include "data/models/device/remote_input_poll_result.h"
#include <QCoroTask>
#include <QString>
#include <optional>

// The player's remote input routes: ask for a request, claim it, submit or
// cancel the text. Each answers none or false on failure. The app's
// implementation calls the device API; tests script the answers.
class APP_EXPORT RemoteInputRequests {
public:
    virtual ~RemoteInputRequests() = default;

    virtual QCoro::Task<std::optional<RemoteInputPollResult>> poll(QString clientId, qint64 cursor) = 0;
    virtual QCoro::Task<bool> claim(QString clientId, QString requestId) = 0;
    virtual QCoro::Task<bool> submit(QString clientId, RemoteInputEvent event, QString text) = 0;
    virtual QCoro::Task<bool> cancel(QString clientId, QString requestId) = 0;
};
