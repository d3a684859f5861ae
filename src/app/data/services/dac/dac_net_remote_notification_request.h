#pragma once
#include "app_export.h"
#include <memory>

class AsyncLatch;

// The handle of one GET_NOTIFIES long poll: cancelling it ends the call at
// once and drops the DAC's held connection.
class APP_EXPORT DacNetRemoteNotificationRequest {
public:
    DacNetRemoteNotificationRequest();
    void cancel();
    bool isCancelled() const;
    // Opens on cancel; the client's exchange listens to it.
    const std::shared_ptr<AsyncLatch>& cancelled() const { return m_cancelled; }

private:
    std::shared_ptr<AsyncLatch> m_cancelled;
};
