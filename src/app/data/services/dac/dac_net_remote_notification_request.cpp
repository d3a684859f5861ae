#include "data/services/dac/dac_net_remote_notification_request.h"
#include "core/async/async_latch.h"

DacNetRemoteNotificationRequest::DacNetRemoteNotificationRequest() : m_cancelled(AsyncLatch::create()) {}

void DacNetRemoteNotificationRequest::cancel() { m_cancelled->open(); }

bool DacNetRemoteNotificationRequest::isCancelled() const { return m_cancelled->isOpen(); }
