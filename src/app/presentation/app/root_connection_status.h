#pragma once
#include "app_export.h"
#include "data/services/realtime/web_socket_connection_status.h"
#include "platform/connectivity_plugin.h"
#include <QList>
#include <QString>

// What the root state reads of the link to the player: who connects, whether
// the player answers, what is saved, the realtime link and the network.
class APP_EXPORT RootConnectionStatus {
public:
    virtual ~RootConnectionStatus() = default;

    // A player is set, nothing is connecting, and it answers over HTTP.
    virtual bool primaryControlAvailable() const = 0;
    virtual bool manualSelectionActive() const = 0;
    virtual bool sessionConnecting() const = 0;
    virtual bool olderProviderConnecting() const = 0;
    virtual bool recoveryActive() const = 0;
    // An HTTP main connection check of the current player is under way.
    virtual bool httpMainCheckInFlight() const = 0;
    virtual bool hasCurrentDevice() const = 0;
    virtual bool hasSavedDevice() const = 0;
    virtual bool confirmedHttpFailure() const = 0;
    virtual QString healthContext() const = 0;
    virtual QString healthSummary() const = 0;
    virtual WebSocketConnectionStatus webSocketStatus() const = 0;
    virtual bool realtimeRequested() const = 0;
    virtual QList<ConnectivityPlugin::Result> currentConnectivity() const = 0;
};
