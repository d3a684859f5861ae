#pragma once
#include "app_export.h"
#include "core/async/cancel_token.h"
#include "data/models/device/service_info.h"
#include "data/models/playback/now_playing_snapshot.h"
#include <QCoroTask>
#include <QString>
#include <optional>

// Why a connection to a device is made.
enum class HttpMainConnectionOrigin { manualDeviceList, manualIp, startupAuto, resumeAuto, restartAuto };
APP_EXPORT QString originName(HttpMainConnectionOrigin origin);

struct DeviceConnectOptions {
    HttpMainConnectionOrigin origin = HttpMainConnectionOrigin::manualDeviceList;
    bool allowRoutedPrivateNetwork = false;
    bool preemptAutomaticConnection = false;
    bool requireExpectedIdentity = false;
    bool fromRestartAutoReconnect = false;
    std::optional<CancelToken> cancellationHandle;
};

// What the rest of the app asks of the session: connect, switch, check and let
// go of the current player, hold its realtime session, and record what the
// player accepted. The session is the app's one.
class CurrentDeviceCommands {
public:
    virtual ~CurrentDeviceCommands() = default;

    // Binds the clients once. A run that failed is retried by the next call.
    virtual QCoro::Task<bool> initialize() = 0;
    virtual void setAppForeground(bool foreground) = 0;

    // ---- connecting ----------------------------------------------------------------
    virtual QCoro::Task<bool> connectToDevice(ServiceInfo device, DeviceConnectOptions options) = 0;
    virtual QCoro::Task<bool> connectToDeviceByIp(QString address, std::optional<CancelToken> handle) = 0;
    virtual QCoro::Task<bool> connectToLastDevice(HttpMainConnectionOrigin origin) = 0;
    virtual QCoro::Task<bool> switchToDevice(ServiceInfo device) = 0;
    virtual QCoro::Task<bool> ensurePrimaryControlAvailable(
        HttpMainConnectionOrigin origin = HttpMainConnectionOrigin::resumeAuto) = 0;
    virtual bool cancelActiveAutomaticHttpConnection(const QString& reason) = 0;
    virtual QCoro::Task<bool> checkHttpMainConnectionNow(
        QString reason, std::optional<quint64> identityVerifiedNetworkGeneration = std::nullopt) = 0;
    // The user ends the connection: the device is told and forgotten.
    virtual QCoro::Task<> disconnectDevice() = 0;

    // ---- what the player accepted ---------------------------------------------------
    virtual void updateCurrentDeviceName(const QString& name) = 0;
    // Local effect of a standby or shutdown the device accepted: the device is
    // cleared and its announcements are ignored for 30 s.
    virtual void applyShutdownDisconnect(std::optional<ServiceInfo> device = std::nullopt) = 0;
    // Local effect of an accepted restart: reconnection attempts from 8 s on, every 5 s, for 90 s.
    virtual void applyRestartDisconnect(std::optional<ServiceInfo> device = std::nullopt) = 0;
    // The now-playing family's last accepted v2 snapshot (or none) of the current player.
    virtual void setNowPlayingV2Snapshot(std::optional<NowPlayingSnapshot> snapshot) = 0;

    // ---- realtime session -------------------------------------------------------------
    virtual QCoro::Task<bool> ensureRealtimeSession(QString reason, bool forceReconnect = false,
                                                    bool keepRequestedOnFailure = false) = 0;
    virtual void releaseRealtimeSession(const QString& reason) = 0;
};
