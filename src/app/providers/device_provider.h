#pragma once
#include "app_export.h"
#include "domain/device/device_status_message_data.h"
#include "data/models/device/service_info.h"
#include "data/services/realtime/web_socket_connection_status.h"
#include <QCoroTask>
#include <QObject>
#include <optional>

class DeviceRepository;
class PreferencesUtils;
class WebSocketService;

// The earlier connection state of the app. The current device, its HTTP main
// connection and the realtime session belong to MdnsDeviceProvider; this one
// keeps the saved-device cache the splash screen reads, the WebSocket
// same-subnet check, the link status and reconnect counters the connecting
// dialog shows, and a disconnect that clears the playback state. It holds no
// device of its own, so its old recovery and service-restart routines are not
// carried over. It never ends the clients it is given: the root owns them.
class APP_EXPORT DeviceProvider : public QObject {
    Q_OBJECT

public:
    // Models or names of this series are DACs, not players: never cached.
    static inline const QString kDacSeriesLabel = QStringLiteral("ZOD");

    DeviceProvider(DeviceRepository& repository, WebSocketService& webSocket, PreferencesUtils& preferences,
                   QObject* parent = nullptr);
    ~DeviceProvider() override;

    QCoro::Task<> initialize();
    void dispose();
    void disconnectDevice();
    void updateCurrentDeviceName(const QString& name);

    bool isInitialized() const { return m_initialized; }
    bool isConnected() const;
    bool isConnecting() const { return false; }
    bool isRecovering() const { return false; }
    std::optional<ServiceInfo> currentDevice() const;
    bool isWebSocketConnected() const;
    int webSocketReconnectAttempts() const;
    int webSocketMaxReconnectAttempts() const;
    int webSocketFailureCount() const { return m_webSocketFailureCount; }
    WebSocketConnectionStatus webSocketStatus() const { return m_webSocketStatus; }
    // Saved devices by key ("sn:" + serial, else "addr:" + address), first record wins.
    QList<QPair<QString, ServiceInfo>> deviceCache() const { return m_deviceCache; }
    std::optional<DeviceStatusMessageData> statusMessage() const { return m_statusMessage; }
    std::optional<bool> diagnosticTcpReachable() const { return m_diagnosticTcpReachable; }

    // The check the WebSocket client runs before it reconnects: false only
    // when this computer's LAN address is known and outside the host's /24.
    QCoro::Task<bool> checkSameSubnet(QString host);
    static bool isDacDevice(const ServiceInfo& device);

signals:
    void changed();
    void deviceDisconnected();

private:
    void loadDeviceHistory();

    DeviceRepository& m_repository;
    WebSocketService& m_webSocket;
    PreferencesUtils& m_preferences;
    std::function<std::optional<QString>(const QString&)> m_localAddress;
    bool m_initialized = false;
    bool m_disposed = false;
    QList<QPair<QString, ServiceInfo>> m_deviceCache;
    WebSocketConnectionStatus m_webSocketStatus = WebSocketConnectionStatus::disconnected;
    int m_webSocketFailureCount = 0;
    std::optional<DeviceStatusMessageData> m_statusMessage;
    std::optional<DeviceStatusMessageData> m_diagnosticMessage;
    std::optional<bool> m_diagnosticTcpReachable;

public:
    // Tests point the LAN address lookup at loopback.
    void setLocalAddressLookup(std::function<std::optional<QString>(const QString&)> lookup) {
        m_localAddress = std::move(lookup);
    }
};
