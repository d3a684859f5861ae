#pragma once
#include "app_export.h"
#include "data/models/device/service_info.h"
#include "data/models/device/standby_timer_status.h"
#include <QCoroTask>
#include <QObject>
#include <chrono>
#include <optional>

class DeviceCommandTransport;

// The player as a remote control: direction, OK, Back and Home keys (HTTP
// first, the WebSocket when HTTP is down or refuses), restart (same roads),
// standby, screen off and the standby timer (HTTP only).
class APP_EXPORT RemoteKeyCommands : public QObject {
    Q_OBJECT
public:
    explicit RemoteKeyCommands(DeviceCommandTransport& transport, QObject* parent = nullptr);

    QCoro::Task<bool> sendUpKeyViaWebSocket();
    QCoro::Task<bool> sendDownKeyViaWebSocket();
    QCoro::Task<bool> sendLeftKeyViaWebSocket();
    QCoro::Task<bool> sendRightKeyViaWebSocket();
    QCoro::Task<bool> sendOkKeyViaWebSocket();
    QCoro::Task<bool> sendBackKeyViaWebSocket();
    QCoro::Task<bool> sendHomeKeyViaWebSocket();

    // Without a device: the current one. A reboot that cuts the connection
    // after the whole request went out counts as accepted.
    QCoro::Task<bool> restartDeviceViaWebSocket(std::optional<ServiceInfo> device = std::nullopt);
    QCoro::Task<bool> standbyDeviceViaHttp(std::optional<ServiceInfo> device = std::nullopt);
    QCoro::Task<bool> screenOffDevice();
    // None switches the timer off (sent as 0 ms).
    QCoro::Task<bool> setStandbyTimer(std::optional<std::chrono::milliseconds> delay);
    QCoro::Task<std::optional<StandbyTimerStatus>> getStandbyTimerStatus();

private:
    QCoro::Task<bool> sendRemoteKeyCommand(QString label, QString direction, QString systemKey);

    DeviceCommandTransport& m_transport;
};
