#pragma once
// Helpers and run records shared by the session's source files; not for other users.
#include "data/services/session/device_session.h"
#include <utility>
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "core/log/log_categories.h"
#include "core/log/log_redactor.h"
#include "core/net/normalize_device_identifier.h"
#include "domain/device/device_identity_policy.h"
#include "data/services/device_api/api_service.h"
#include "data/services/discovery/discovery_device_registry.h"

namespace DeviceSessionDetail {
inline const QString kSessionTag = QStringLiteral("[MdnsDeviceProvider] ");
inline const QString kMainTag = QStringLiteral("[HTTP主连接] ");
inline const QString kShortcutTag = QStringLiteral("[连接优化] ");
inline const QString kDeviceInfoTag = QStringLiteral("[设备信息] ");
inline const QString kServiceType = QStringLiteral("_vsnctrl._tcp");
inline const QString kPlaceholderName = QStringLiteral("Vessany Player");
inline constexpr qint64 kIdentityReadTimeoutMs = 800;
inline constexpr qint64 kDiagnosticProbeMs = 2'000;
inline constexpr qint64 kRoutedProbeMs = 2'000;
inline constexpr qint64 kRealtimeReconnectPauseMs = 120;

// Serials, addresses and frames reach the log only through the redactor.
inline void sessionLog(const QString& line) {
    qCDebug(lcSession).noquote() << LogRedactor::redactSensitiveLogText(line);
}

inline QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

inline bool isAcceptedConnectionCode(qint64 code) { return code == 1 || code == 200; }

inline std::optional<QString> cleanSerial(const std::optional<QString>& sn) {
    if (!sn) return std::nullopt;
    auto normalised = normalizeDeviceIdentifier(*sn);
    if (!normalised || normalised->size() > DeviceSession::kMaxSerialLength) return std::nullopt;
    return normalised;
}

inline bool sameDeviceRecord(const ServiceInfo& a, const ServiceInfo& b) {
    const QString sa = DiscoveryKeys::trimmedSerial(a);
    const QString sb = DiscoveryKeys::trimmedSerial(b);
    if (!sa.isEmpty() && !sb.isEmpty()) return DeviceIdentityPolicy::serialsMatch(sa, sb);
    return a.address.trimmed() == b.address.trimmed();
}

inline ApiService::Device apiDeviceFor(const ServiceInfo& info) { return ApiService::deviceFrom(info); }

// Stops a timer and deletes it later: it may be the sender whose timeout is running now.
inline void dropSessionTimer(std::unique_ptr<ClockTimer>& timer) {
    if (!timer) return;
    timer->stop();
    timer.release()->deleteLater();
}
inline bool isAutomaticOrigin(HttpMainConnectionOrigin origin) {
    return origin == HttpMainConnectionOrigin::startupAuto || origin == HttpMainConnectionOrigin::resumeAuto ||
           origin == HttpMainConnectionOrigin::restartAuto;
}
}  // namespace DeviceSessionDetail

// One run that several callers join: they wait on the latch and read the result.
struct DeviceSession::SharedRun {
    std::shared_ptr<AsyncLatch> latch = AsyncLatch::create();
    bool done = false;
    bool result = false;
    void finish(bool value) {
        result = value;
        done = true;
        latch->open();
    }
    static QCoro::Task<bool> join(std::shared_ptr<SharedRun> run, Clock& clock) {
        if (!run->done) co_await AsyncLatch::wait(run->latch, clock, -1);
        co_return std::as_const(run->result);
    }
};

struct DeviceSession::CapabilitiesLoad {
    std::shared_ptr<AsyncLatch> latch = AsyncLatch::create();
    ServiceCapabilitiesProbeResult result;
    QString address;
    quint64 endpointGeneration = 0;
    bool allowCached = true;
};

struct DeviceSession::ActiveOperation {
    quint64 generation = 0;
    HttpMainConnectionOrigin origin = HttpMainConnectionOrigin::manualDeviceList;
    ServiceInfo target;
    std::optional<ServiceInfo> previous;
    DeviceLink previousLink;
    bool committed = false;
    CancelToken token;
    std::unique_ptr<ClockTimer> guard;
    QMetaObject::Connection handleConnection;
};
