#pragma once
#include "data/models/device/service_capabilities.h"
#include "data/models/device/service_info.h"
#include "data/services/realtime/web_socket_connection_status.h"
#include "data/services/session/current_device.h"
#include "data/services/session/device_endpoint_identity.h"
#include "data/services/session/device_link.h"
#include "domain/device/device_status_message_data.h"
#include <QCoroTask>
#include <QMetaObject>
#include <functional>
#include <optional>

class QObject;

// What the rest of the app reads of the session: the current player, its link
// and its capabilities. The session is the app's one; tests may give a fake.
class CurrentDeviceSource {
public:
    virtual ~CurrentDeviceSource() = default;

    // ---- the current player ------------------------------------------------------
    virtual CurrentDevice currentDeviceValue() const = 0;
    // The current player's address; empty without one.
    virtual QString currentDeviceAddress() const = 0;
    virtual bool hasCurrentDevice() const = 0;
    virtual QString currentDeviceName() const = 0;
    // The player's record as announced or saved (its own serial, attributes, ports).
    virtual std::optional<ServiceInfo> currentDevice() const = 0;
    // The current endpoint; its serial is the confirmed capabilities' when they carry one.
    virtual std::optional<DeviceEndpointIdentity> currentDeviceEndpointIdentity() const = 0;
    // Changes with every connection the session makes.
    virtual quint64 connectionGeneration() const = 0;
    // Endpoint, serial and generations in one text: a check begun under one
    // context is stale once it changes.
    virtual QString connectionHealthContext() const = 0;
    // Calls `onChange` (in `context`'s thread, until it goes) whenever the
    // device or its link changes.
    virtual QMetaObject::Connection observeCurrentDevice(QObject* context, std::function<void()> onChange) = 0;
    // Calls `onDisconnect` whenever the current player is let go.
    virtual QMetaObject::Connection observeDeviceDisconnected(QObject* context, std::function<void()> onDisconnect) = 0;

    // ---- its link ------------------------------------------------------------------
    virtual DeviceLinkState linkState() const = 0;
    virtual bool isConnecting() const = 0;
    // Another player was picked and its attempt has not begun (then: connecting).
    virtual bool isSwitchingDevice() const = 0;
    virtual bool isReachable() const = 0;
    virtual bool isHttpMainOnline() const = 0;
    virtual bool isCurrentDeviceHealthy() const = 0;
    virtual bool isWebSocketConnected() const = 0;
    virtual QString errorMessage() const = 0;
    virtual QString connectionDiagnosticMessage() const = 0;

    // ---- how the link is doing (the connecting dialog, the root's recovery) ---------
    virtual std::optional<DeviceStatusMessageData> linkStatusMessage() const = 0;
    virtual WebSocketConnectionStatus webSocketStatus() const = 0;
    virtual int webSocketReconnectAttempts() const = 0;
    virtual int webSocketMaxReconnectAttempts() const = 0;
    virtual bool isRealtimeSessionRequested() const = 0;
    virtual bool isHeartbeatInFlight() const = 0;
    virtual bool isAutomaticHttpConnectionActive() const = 0;
    virtual bool hasConfirmedHttpMainFailure() const = 0;
    virtual QString connectionHealthDiagnosticSummary() const = 0;

    // ---- capabilities and now playing ------------------------------------------------
    virtual std::optional<ServiceCapabilities> serviceCapabilities() const = 0;
    // The last probe's outcome, and whether a load for the current endpoint is out.
    virtual ServiceCapabilitiesProbeResult serviceCapabilitiesProbeResult() const = 0;
    virtual bool isServiceCapabilitiesLoadInFlight() const = 0;
    // Known capabilities at once unless forced; a failed probe falls back to
    // the confirmed ones unless forced.
    virtual QCoro::Task<ServiceCapabilitiesProbeResult> resolveServiceCapabilities(bool forceRefresh = false) = 0;
    // The now-playing v2 snapshot of the current player (one owner: the session).
    virtual const std::optional<NowPlayingSnapshot>& nowPlayingV2Snapshot() const = 0;
};
