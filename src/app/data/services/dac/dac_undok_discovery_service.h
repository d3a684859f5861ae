#pragma once
#include "app_export.h"
#include "core/result/expected.h"
#include "data/models/device/service_info.h"
#include "data/services/discovery/discovery_environment.h"
#include <QCoroTask>
#include <QList>

// Browses the LAN once for DACs announcing their control interface under
// "_undok._tcp". Each call runs its own scanner for as long as it lasts and
// answers the first DAC reported, or whatever the scanner knows when the
// time-out passes (usually nothing).
class APP_EXPORT DacUndokDiscoveryService {
public:
    static constexpr qint64 kDefaultTimeoutMs = 1800;
    static constexpr qint64 kScanIntervalMs = 1000;
    static inline const QString kServiceType = QStringLiteral("_undok._tcp");

    explicit DacUndokDiscoveryService(DiscoveryEnvironment env) : m_env(env) {}

    // Fails with the scanner's error when it cannot start.
    QCoro::Task<Expected<QList<ServiceInfo>, QString>> discover(qint64 timeoutMs = kDefaultTimeoutMs) const;

private:
    DiscoveryEnvironment m_env;
};
