#pragma once
#include "data/services/device_api/api_result.h"
#include "app_export.h"
#include "data/models/device/connection_response.h"
#include "data/models/device/service_info.h"
#include <QCoroTask>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

class ApiService;
class DualMdnsScanner;

// The older device path's facade: one dual-protocol scanner whose device
// lists it republishes, and the device chosen as current, bound to the API
// client's secondary slot. The current-device session does not use it.
//
// Usable between initialize() and dispose(); before that every other
// operation fails with kNotInitialized (kind Other) and does nothing.
class APP_EXPORT DeviceRepository : public QObject {
    Q_OBJECT
public:
    static constexpr auto kNotInitialized = "DeviceRepository not initialized. Call initialize() first.";

    using ScannerFactory = std::function<std::unique_ptr<DualMdnsScanner>()>;

    // `api` is taken by initialize(); `scanners` builds its scanner there
    // (without one it stays uninitialised). `stopCoverSync` stops the cover
    // synchronisation when the device is disconnected.
    DeviceRepository(ApiService* api, ScannerFactory scanners, std::function<void()> stopCoverSync = {},
                     QObject* parent = nullptr);
    ~DeviceRepository() override;

    void setCoverSyncStopper(std::function<void()> stopCoverSync);

    void initialize();
    bool isInitialized() const { return m_initialized; }
    void dispose();

    QCoro::Task<ApiError> startDeviceScan();
    QCoro::Task<ApiError> stopDeviceScan();
    // The registration reply; the device becomes current only on code 1 or 200.
    // A failed registration is ConnectionResponse::defaultValue() (code -1).
    QCoro::Task<ApiResult<ConnectionResponse>> connectToDevice(ServiceInfo device);
    ApiError setCurrentDevice(const ServiceInfo& device);
    ApiError resetNetworkConnection();
    // Forgets the current device; without one nothing happens.
    ApiError disconnectDevice();

    std::optional<ServiceInfo> currentDevice() const { return m_currentDevice; }

signals:
    // Every merged device list of the scanner, whole (only while initialised).
    void devicesChanged(const QList<ServiceInfo>& devices);

private:
    ApiError ensureInitialized() const;

    ApiService* m_injectedApi = nullptr;
    ApiService* m_api = nullptr;
    ScannerFactory m_scanners;
    std::function<void()> m_stopCoverSync;
    std::unique_ptr<DualMdnsScanner> m_scanner;
    std::optional<ServiceInfo> m_currentDevice;
    bool m_initialized = false;
};
