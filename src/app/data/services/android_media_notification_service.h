#pragma once
#include "app_export.h"
#include <QCoroTask>

class QObject;

// The phone's media notification has no counterpart on the desktop: starting
// it completes at once and does nothing.
class APP_EXPORT AndroidMediaNotificationService {
public:
    QCoro::Task<> start(QObject* /*playbackState*/) { co_return; }
};
