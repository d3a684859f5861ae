#pragma once
#include "app_export.h"
#include "data/services/session/current_device_commands.h"
#include <QCoroTask>
#include <QString>

// What the root state asks of the link to the player: connect, reconnect,
// check, cancel, and tell it whether the app is in front.
class APP_EXPORT RootConnectionCommands {
public:
    virtual ~RootConnectionCommands() = default;

    virtual QCoro::Task<bool> ensurePrimaryControl(HttpMainConnectionOrigin origin) = 0;
    virtual bool cancelAutomaticConnection(QString reason) = 0;
    // A player the session found again at a new address.
    virtual QCoro::Task<bool> connectToDevice(ServiceInfo device) = 0;
    // The sheet's retry: the current player again, or the last one.
    virtual QCoro::Task<bool> manualReconnect() = 0;
    virtual QCoro::Task<bool> checkHttpMainNow(QString reason) = 0;
    virtual void setAppForeground(bool foreground) = 0;
};
