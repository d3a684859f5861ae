/*
 * Runs one mDNS browse as a coroutine. Two signal handlers and the waiting body share an optional
 * device list; whichever handler fills it first opens the latch that ends the wait. The scanner is
 * stopped on both ways out, after a failed start and after the wait.
 */
#include "data/services/dac/dac_undok_discovery_service.h"
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "data/services/discovery/mdns_device_scanner.h"
#include <memory>
#include <optional>

QCoro::Task<Expected<QList<ServiceInfo>, QString>> DacUndokDiscoveryService::discover(qint64 timeoutMs) const {
    using R = Expected<QList<ServiceInfo>, QString>;
    Clock& clock = m_env.clock;
    auto scanner = std::make_unique<MdnsDeviceScanner>(kServiceType, m_env, kScanIntervalMs);
    auto latch = AsyncLatch::create();
    auto result = std::make_shared<std::optional<QList<ServiceInfo>>>();
    // The scanner reports a new device before the changed list, so the first announcer wins.
    QObject::connect(scanner.get(), &MdnsScanner::deviceFound, latch.get(), [l = latch.get(), result](const ServiceInfo& d) {
        if (*result) return;
        *result = QList<ServiceInfo>{d};
        l->open();
    });
    QObject::connect(scanner.get(), &MdnsScanner::devicesChanged, latch.get(),
                     [l = latch.get(), result](const QList<ServiceInfo>& devices) {
                         // An empty list is no answer; taking it would end the wait before a
                         // device was known.
                         if (*result || devices.isEmpty()) return;
                         *result = devices;
                         l->open();
                     });
    // Both handlers are connected by now, so a device reported while the scan is still starting
    // lands in `result`.
    const QString error = co_await scanner->startScanning();
    if (!error.isEmpty()) {
        co_await scanner->stopScanning();
        co_return R::failure(error);
    }
    co_await AsyncLatch::wait(latch, clock, timeoutMs);
    // An empty list after the time-out is still a success; only a failed start is an error.
    const QList<ServiceInfo> found = *result ? **result : scanner->discoveredDevices();
    co_await scanner->stopScanning();
    co_return R::success(found);
}
