#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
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

    QCoro::Task<Outcome<>> sendUpKeyViaWebSocket();
    QCoro::Task<Outcome<>> sendDownKeyViaWebSocket();
    QCoro::Task<Outcome<>> sendLeftKeyViaWebSocket();
    QCoro::Task<Outcome<>> sendRightKeyViaWebSocket();
    QCoro::Task<Outcome<>> sendOkKeyViaWebSocket();
    QCoro::Task<Outcome<>> sendBackKeyViaWebSocket();
    QCoro::Task<Outcome<>> sendHomeKeyViaWebSocket();

    // Without a device: the current one. A reboot that cuts the connection
    // after the whole request went out counts as accepted.
    QCoro::Task<Outcome<>> restartDeviceViaWebSocket(std::optional<ServiceInfo> device = std::nullopt);
    QCoro::Task<Outcome<>> standbyDeviceViaHttp(std::optional<ServiceInfo> device = std::nullopt);
    QCoro::Task<Outcome<>> screenOffDevice();
    // None switches the timer off (sent as 0 ms).
    QCoro::Task<Outcome<>> setStandbyTimer(std::optional<std::chrono::milliseconds> delay);
    QCoro::Task<std::optional<StandbyTimerStatus>> getStandbyTimerStatus();

private:
    QCoro::Task<Outcome<>> sendRemoteKeyCommand(QString label, QString direction, QString systemKey);

    DeviceCommandTransport& m_transport;
};
