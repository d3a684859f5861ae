/*
 * Finds devices through one scanner and keeps the one chosen as current. initialize() obtains the
 * scanner from the factory and links its device lists to this object's own signal; dispose()
 * undoes that and forgets the device. The other operations go through ensureInitialized() first,
 * then drive either the scanner or the API client. The current device and the client's bound
 * device are two separate records, so the methods that choose or drop a device update both.
 */
#include "data/repositories/device_repository.h"
#include "data/services/device_api/api_service.h"
#include "data/services/discovery/dual_mdns_scanner.h"
#include <QPointer>
#include "core/log/log_categories.h"

namespace {
constexpr auto kDeviceRepositoryTag = "[DeviceRepository] ";
}  // namespace

DeviceRepository::DeviceRepository(ApiService* api, ScannerFactory scanners, std::function<void()> stopCoverSync,
                                   QObject* parent)
    : QObject(parent), m_injectedApi(api), m_scanners(std::move(scanners)), m_stopCoverSync(std::move(stopCoverSync)) {}

DeviceRepository::~DeviceRepository() = default;

void DeviceRepository::setCoverSyncStopper(std::function<void()> stopCoverSync) {
    m_stopCoverSync = std::move(stopCoverSync);
}

void DeviceRepository::initialize() {
    if (m_initialized) {
        qCDebug(lcLibrary).noquote() << "DeviceRepository already initialized";
        return;
    }
    // A factory that is absent or yields null leaves m_initialized false, so a later initialize()
    // calls the factory afresh instead of returning at the guard above.
    if (m_scanners) m_scanner = m_scanners();
    if (!m_scanner) {
        qCWarning(lcLibrary).noquote() << kDeviceRepositoryTag + QStringLiteral("no scanner to initialize with");
        return;
    }
    connect(m_scanner.get(), &DualMdnsScanner::deviceFound, this, [](const ServiceInfo& device) {
        qCDebug(lcLibrary).noquote() << kDeviceRepositoryTag + QStringLiteral("发现新设备: ") + device.name + QStringLiteral(" (") +
                                  device.address + u')';
    });
    connect(m_scanner.get(), &DualMdnsScanner::deviceLost, this, [](const ServiceInfo& device) {
        qCDebug(lcLibrary).noquote() << kDeviceRepositoryTag + QStringLiteral("设备丢失: ") + device.name;
    });
    // Signal joined to signal: each list goes out again as this object's own devicesChanged, with
    // no copy kept here.
    connect(m_scanner.get(), &DualMdnsScanner::devicesChanged, this, &DeviceRepository::devicesChanged);
    m_api = m_injectedApi;
    m_initialized = true;
    qCDebug(lcLibrary).noquote() << kDeviceRepositoryTag + QStringLiteral("双协议设备仓库初始化完成");
}

void DeviceRepository::dispose() {
    if (!m_initialized) return;
    // The scanner's queued stop may still be running: it goes when it is done.
    disconnect(m_scanner.get(), nullptr, this, nullptr);
    // The links to this object were cut first, so nothing the scanner emits while stopping is
    // republished.
    m_scanner->dispose();
    // release() empties m_scanner without deleting the object, and deleteLater() leaves the
    // deletion to the event loop. Resetting the pointer here would destroy the scanner at once,
    // under a stop that may still be running.
    m_scanner.release()->deleteLater();
    m_api->clearBonsoirDevice();
    m_currentDevice.reset();
    m_initialized = false;
    qCDebug(lcLibrary).noquote() << kDeviceRepositoryTag + QStringLiteral("双协议设备仓库已清理");
}

ApiError DeviceRepository::ensureInitialized() const {
    // The pointers are tested along with the flag because initialize() sets the flag without
    // looking at the API pointer it was given. A default ApiError means no error.
    if (m_initialized && m_scanner && m_api) return {};
    return ApiError::make(ApiError::Kind::Other, QString::fromLatin1(kNotInitialized));
}

QCoro::Task<ApiError> DeviceRepository::startDeviceScan() {
    if (ApiError e = ensureInitialized(); e.isError()) co_return e;
    // dispose() may hand the scanner over for deletion during the wait. The guard watches the
    // scanner, not the repository, and only decides whether the log line is written; no member is
    // read after the wait.
    QPointer<DualMdnsScanner> scanner(m_scanner.get());
    co_await m_scanner->startScanning();
    if (scanner) qCDebug(lcLibrary).noquote() << kDeviceRepositoryTag + QStringLiteral("双协议设备扫描已启动");
    co_return ApiError{};
}

QCoro::Task<ApiError> DeviceRepository::stopDeviceScan() {
    if (ApiError e = ensureInitialized(); e.isError()) co_return e;
    // Same guard as in startDeviceScan(): the scanner may be gone once the wait ends, and the call
    // still reports no error.
    QPointer<DualMdnsScanner> scanner(m_scanner.get());
    co_await m_scanner->stopScanning();
    if (scanner) qCDebug(lcLibrary).noquote() << kDeviceRepositoryTag + QStringLiteral("双协议设备扫描已停止");
    co_return ApiError{};
}

QCoro::Task<ApiResult<ConnectionResponse>> DeviceRepository::connectToDevice(ServiceInfo device) {
    using Result = ApiResult<ConnectionResponse>;
    if (ApiError e = ensureInitialized(); e.isError()) co_return Result::failure(e);
    // The repository itself can be destroyed while the registration runs, so self must be tested
    // before m_initialized or any other member is read.
    QPointer<DeviceRepository> self(this);
    // connectToBonsoirDevice() takes no argument, so the device has to be bound to the client
    // before the call.
    m_api->setBonsoirDevice(device);
    const ConnectionResponse response = co_await m_api->connectToBonsoirDevice();
    // A repository disposed meanwhile keeps no device.
    if (self && m_initialized && (response.code == 1 || response.code == 200)) {
        m_currentDevice = device;
        qCDebug(lcLibrary).noquote() << QStringLiteral("Connected to device: ") + device.name + QStringLiteral(" (") + device.address +
                                  u')';
    }
    // Success here means only that a reply is delivered. A refused registration also arrives this
    // way, so callers must look at response.code.
    co_return Result::success(response);
}

ApiError DeviceRepository::setCurrentDevice(const ServiceInfo& device) {
    if (ApiError e = ensureInitialized(); e.isError()) return e;
    // No request is sent from here: the device is recorded and bound as given, without the
    // registration that connectToDevice() waits for.
    m_currentDevice = device;
    m_api->setBonsoirDevice(device);
    qCDebug(lcLibrary).noquote() << kDeviceRepositoryTag + QStringLiteral("同步当前设备: ") + device.name + QStringLiteral(" (") +
                              device.address + u':' + QString::number(device.port) + u')';
    return {};
}

ApiError DeviceRepository::resetNetworkConnection() {
    if (ApiError e = ensureInitialized(); e.isError()) return e;
    // The current device stays recorded; only the client is told to reset.
    m_api->resetHttpClient();
    qCDebug(lcLibrary).noquote() << kDeviceRepositoryTag + QStringLiteral("网络连接已重置");
    return {};
}

ApiError DeviceRepository::disconnectDevice() {
    if (ApiError e = ensureInitialized(); e.isError()) return e;
    // Having no device is a success, so a second call in a row is harmless and does not run the
    // cover stopper again.
    if (!m_currentDevice) return {};
    qCDebug(lcLibrary).noquote() << QStringLiteral("Disconnecting from device: ") + m_currentDevice->name;
    m_api->clearBonsoirDevice();
    m_currentDevice.reset();
    // The stopper is optional, and calling an empty std::function would throw. It runs after the
    // device has been cleared, so a stopper that asks for currentDevice() finds none.
    if (m_stopCoverSync) m_stopCoverSync();
    return {};
}
