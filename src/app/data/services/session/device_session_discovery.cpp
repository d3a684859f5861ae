#include "data/services/session/device_session.h"
#include <utility>
#include "data/services/session/device_session_detail.h"
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/json/ordered_json.h"
#include "core/log/log_categories.h"
#include "core/log/peer_input_log.h"
#include "core/log/log_redactor.h"
#include "core/net/network_utils.h"
#include "core/net/normalize_device_identifier.h"
#include "domain/device/device_identity_policy.h"
#include "data/services/device_api/api_service.h"
#include "data/services/discovery/discovery_candidate_verifier.h"
#include "data/services/discovery/discovery_device_registry.h"
#include "data/services/discovery/dual_mdns_scanner.h"
#include "data/services/preferences/preferences_utils.h"
#include "data/services/realtime/web_socket_service.h"
#include "platform/connectivity_plugin.h"
#include <QJsonDocument>
#include <QPointer>

using namespace DeviceSessionDetail;

// ---- discovery ---------------------------------------------------------------------

std::optional<QString> DeviceSession::deviceKey(const ServiceInfo& device) {
    const QString sn = device.sn.value_or(QString()).trimmed();
    if (!sn.isEmpty()) return sn;
    const QString address = device.address.trimmed();
    if (!address.isEmpty()) return address;
    return std::nullopt;
}

bool DeviceSession::isForcedOffline(const ServiceInfo& device) {
    if (isHeldOffline(device)) return true;
    if (const auto key = deviceKey(device)) m_forcedOfflineUntilMs.remove(*key);  // its time is over
    return false;
}

bool DeviceSession::isHeldOffline(const ServiceInfo& device) const {
    const auto key = deviceKey(device);
    const auto it = key ? m_forcedOfflineUntilMs.constFind(*key) : m_forcedOfflineUntilMs.constEnd();
    return it != m_forcedOfflineUntilMs.constEnd() && *it > m_clock.nowMs();
}

bool DeviceSession::isScanning() const { return m_scanLifecycle.isActive() && m_scanner.isScanning(); }

void DeviceSession::reconcileScanLifecycleWithScanner(const QString& reason) {
    if (!m_isInitialized || !m_scanLifecycle.isActive() || m_scanner.isScanning()) return;
    m_scanLifecycle.invalidate();
    m_scanRequested = false;
    m_registry->invalidateSession();
    sessionLog(kSessionTag + QStringLiteral("底层扫描已结束，修正Provider扫描状态: reason=") + reason);
}

QCoro::Task<std::optional<qint64>> DeviceSession::beginAndCompleteScan(QString reason) {
    if (!m_isAppForeground) {
        sessionLog(kSessionTag + QStringLiteral("应用在后台，不启动扫描: ") + reason);
        co_return std::nullopt;
    }
    const auto start = m_scanLifecycle.beginStart(qint64(m_networkGeneration));
    if (!start) co_return std::nullopt;
    QPointer<DeviceSession> self(this);
    m_scanRequested = true;
    m_registry->beginSession(m_discoveredDevices);
    m_scanStartedInNetworkGeneration = m_networkGeneration;
    const QString error = co_await m_scanner.startScanning();
    if (!self) co_return std::nullopt;
    if (start->operation != m_scanLifecycle.operation()) co_return std::nullopt;  // a later start or stop took over
    if (!error.isEmpty() || !m_scanner.isScanning()) {
        m_scanLifecycle.markStartFailed(start->operation);
        m_scanRequested = false;
        m_registry->invalidateSession();
        m_errorMessage = QStringLiteral("启动双协议扫描失败: ") + (error.isEmpty() ? QStringLiteral("scanner stopped") : error);
        notify();
        co_return std::nullopt;
    }
    sessionLog(kSessionTag + QStringLiteral("双协议mDNS扫描已启动: operation=") + QString::number(start->operation) +
               QStringLiteral(", reason=") + reason);
    co_return std::as_const(start->leaseId);
}

QCoro::Task<> DeviceSession::startScanning(QString reason) {
    QPointer<DeviceSession> self(this);
    if (!co_await initialize() || !self) co_return;
    reconcileScanLifecycleWithScanner(reason);
    if (m_isDisposed || isScanning()) co_return;
    co_await beginAndCompleteScan(reason);
}

QCoro::Task<std::optional<qint64>> DeviceSession::startOrClaimScanning(QString reason) {
    QPointer<DeviceSession> self(this);
    if (!co_await initialize() || !self) co_return std::nullopt;
    reconcileScanLifecycleWithScanner(reason);
    if (m_isDisposed) co_return std::nullopt;
    if (isScanning()) {
        const auto lease = m_scanLifecycle.claimActiveLease();
        if (lease)
            sessionLog(kSessionTag + QStringLiteral("复用当前mDNS扫描并接管租约: lease=") + QString::number(*lease) +
                       QStringLiteral(", reason=") + reason);
        co_return lease;
    }
    co_return co_await beginAndCompleteScan(reason);
}

QCoro::Task<> DeviceSession::stopScanning(QString reason, std::optional<qint64> expectedLeaseId) {
    const auto activeLease = m_scanLifecycle.activeLeaseId();
    const auto stop = m_scanLifecycle.beginStop(expectedLeaseId);
    if (!stop) {
        if (expectedLeaseId && expectedLeaseId != activeLease)
            sessionLog(kSessionTag + QStringLiteral("忽略过期扫描停止请求: expectedLease=") + QString::number(*expectedLeaseId) +
                       QStringLiteral(", activeLease=") +
                       (activeLease ? QString::number(*activeLease) : QStringLiteral("null")) +
                       QStringLiteral(", reason=") + reason);
        co_return;
    }
    m_scanRequested = false;
    m_registry->invalidateSession();
    if (!m_isInitialized) {
        notify();
        co_return;
    }
    QPointer<DeviceSession> self(this);
    co_await m_scanner.stopScanning();
    if (!self) co_return;
    sessionLog(kSessionTag + QStringLiteral("双协议mDNS扫描已停止: operation=") + QString::number(stop->operation) +
               QStringLiteral(", reason=") + reason);
    // Whoever shows a scan (the search page's spinner) learns that it ended.
    notify();
}

void DeviceSession::onDevicesChanged(const QList<ServiceInfo>& devices) {
    if (m_isDisposed || !m_scanRequested) return;
    // Only devices that answer over HTTP are published.
    const int session = m_registry->sessionGeneration();
    bool changed = false;
    QList<ServiceInfo> heard;
    for (const ServiceInfo& d : devices) {
        changed = m_registry->rememberDiscovered(session, d) || changed;
        if (isForcedOffline(d)) {
            changed = m_registry->removeVerified(session, d) || changed;
            continue;
        }
        heard << d;
    }
    // Each claim takes its turn for a check; the player this app knows goes first.
    m_verifier->offer(heard, session, knownPlayers());
    // Every announcement on the LAN gives one: a crowded or hostile LAN sets the pace.
    PeerInputLog::debug(lcSession, "[DeviceSession] candidates heard", m_clock.nowMs(),
                        kSessionTag + QStringLiteral("双协议扫描器发现 ") + QString::number(devices.size()) +
                            QStringLiteral(" 个候选设备"));
    if (changed) onDevicesVerified();
}

DiscoveryKnownPlayers DeviceSession::knownPlayers() {
    DiscoveryKnownPlayers known;
    const auto add = [&known](const QString& serial, const QString& address) {
        if (!serial.trimmed().isEmpty()) known.serials << serial.trimmed();
        if (!address.trimmed().isEmpty()) known.addresses << address.trimmed();
    };
    if (m_currentDevice) add(m_currentDevice->sn.value_or(QString()), m_currentDevice->address);
    // The player connected to last, found or typed in by hand.
    if (const auto saved = m_preferences.getLastConnectedDevice())
        add(saved->value(u"sn").toString(), saved->value(u"address").toString());
    return known;
}

void DeviceSession::onDevicesVerified() { refreshPublishedDiscoveryDevices(m_registry->verifiedDevices()); }

void DeviceSession::onDeviceLost(const ServiceInfo& device) {
    if (m_isDisposed || !m_scanRequested) return;
    const int session = m_registry->sessionGeneration();
    Async::startDetached(
        [](DiscoveryCandidateVerifier* v, ServiceInfo c, int s) -> QCoro::Task<> { co_await v->verify(c, s, true); }(
            m_verifier.get(), device, session),
        "lost device verification");
    if (!m_currentDevice || !sameDeviceRecord(device, *m_currentDevice)) return;
    Async::startDetached(
        [](DeviceSession* p) -> QCoro::Task<> { co_await p->checkHttpMainConnectionNow(QStringLiteral("mdns_lost")); }(this),
        "lost announcement check");
}

void DeviceSession::refreshPublishedDiscoveryDevices(const QList<ServiceInfo>& devices) {
    if (m_isDisposed) return;
    QList<ServiceInfo> published;
    for (ServiceInfo d : devices) {
        if (isForcedOffline(d)) continue;
        d.sn = cleanSerial(d.sn);
        published.append(d);
    }
    m_discoveredDevices = published;
    if (m_currentDevice && !isConnecting()) {
        if (const auto announced = findDeviceForReconnect(*m_currentDevice);
            announced && announced->address != m_currentDevice->address && cleanSerial(m_currentDevice->sn)) {
            ServiceInfo moved = *m_currentDevice;
            moved.address = announced->address;
            moved.hostName = announced->hostName;
            moved.port = announced->port;
            setCurrentDevice(moved);
            persistConnectedDeviceHistory(moved, kSessionTag + QStringLiteral("当前设备地址已更新"));
            if (!isWebSocketConnected()) {
                sessionLog(kSessionTag + QStringLiteral("当前未连接，委托外部重连处理"));
                emit reconnectDelegateRequested(moved);
                Async::startDetached(
                    [](DeviceSession* p) -> QCoro::Task<> {
                        co_await p->checkHttpMainConnectionNow(QStringLiteral("verified_current_discovery"));
                    }(this),
                    "moved device check");
            }
        }
    }
    notify();
}

void DeviceSession::handleConnectivityChange(bool hasLan) {
    if (m_isDisposed) return;
    const quint64 g = ++m_networkGeneration;
    sessionLog(kSessionTag + QStringLiteral("网络连接状态变化: lan=") + boolText(hasLan));
    if (m_currentDevice && m_allowRoutedPrivateNetwork) moveLink(DeviceLinkEvent::identityDoubted);
    if (!hasLan) {
        sessionLog(kSessionTag + QStringLiteral("未检测到局域网接口，延迟确认网络状态..."));
        dropSessionTimer(m_localNetworkLossTimer);
    m_localNetworkLossTimer = m_clock.createTimer();
        m_localNetworkLossTimer->setSingleShot(true);
        connect(m_localNetworkLossTimer.get(), &ClockTimer::timeout, this, [this, g] {
            m_localNetworkLossTimer.release()->deleteLater();
            confirmLocalNetworkUnavailable(g);
        });
        m_localNetworkLossTimer->start(1'000);
        return;
    }
    dropSessionTimer(m_localNetworkLossTimer);
    if (m_currentDevice)
        Async::startDetached(validateCurrentDeviceAfterWifiChange(g, *m_currentDevice), "network change validation");
    sessionLog(kSessionTag + QStringLiteral("检测到局域网接口，后台验证连接并准备刷新mDNS扫描..."));
    m_clock.singleShot(2'000, this, [this, g] {
        if (m_isDisposed || g != m_networkGeneration) return;
        Async::startDetached(restartDiscoveryAfterNetworkChange(g), "discovery restart");
    });
}

void DeviceSession::confirmLocalNetworkUnavailable(quint64 g) {
    if (m_isDisposed || g != m_networkGeneration) return;
    if (m_connectivity) {
        const auto results = m_connectivity->checkConnectivity();
        if (hasLocalNetwork(results.contains(ConnectivityPlugin::Result::Wifi),
                            results.contains(ConnectivityPlugin::Result::Ethernet))) {
            sessionLog(kSessionTag + QStringLiteral("局域网接口已恢复，忽略瞬时网络不可用事件"));
            handleConnectivityChange(true);
            return;
        }
    }
    invalidateTransportsForConfirmedNetworkChange();
    sessionLog(kSessionTag + QStringLiteral("局域网不可用已确认，停止mDNS扫描"));
    if (!m_isInitialized) return;
    sessionLog(kSessionTag + QStringLiteral("网络断开，停止mDNS设备发现"));
    m_discoveredDevices.clear();
    if (m_currentDevice) {
        const bool wasOnline = m_link.isOnline();
        moveLink(DeviceLinkEvent::pathLost);
        setDeviceFullyOffline(*m_currentDevice, QStringLiteral("wifi_disconnected"), wasOnline);
    }
    Async::startDetached(stopScanning(QStringLiteral("network_unavailable")), "network lost scan stop");
    notify();
}

void DeviceSession::invalidateTransportsForConfirmedNetworkChange() {
    if (m_activeOperation) {
        // The attempt is dropped; the link goes back to what it was before it.
        if (m_link.isConnecting()) restoreLink(m_activeOperation->previousLink);
        dropSessionTimer(m_activeOperation->guard);
        if (!m_activeOperation->token.isCancelled()) m_activeOperation->token.cancel(QStringLiteral("network_changed"));
        QObject::disconnect(m_activeOperation->handleConnection);
        m_activeOperation.reset();
    }
    ++m_connectionGeneration;
    stopHttpHeartbeat();
    NetworkUtils::resetDeviceHttpHealthClients();
    m_api.resetHttpClient();
}

QCoro::Task<> DeviceSession::validateCurrentDeviceAfterWifiChange(quint64 g, ServiceInfo device) {
    QPointer<DeviceSession> self(this);
    const auto stale = [&] {
        return !self || m_isDisposed || g != m_networkGeneration || !m_currentDevice ||
               !DeviceIdentityPolicy::isSameIdentity(*m_currentDevice, device);
    };
    const bool available = co_await isDeviceAvailableOnCurrentNetwork(device, m_allowRoutedPrivateNetwork,
                                                                      QStringLiteral("wifi_changed"), false);
    if (stale()) co_return;
    if (!available) {
        invalidateTransportsForConfirmedNetworkChange();
        markCurrentDeviceSubnetMismatch(*m_currentDevice);
        scheduleHttpHeartbeat(nextOfflineRetryDelay());
        co_return;
    }
    if (m_allowRoutedPrivateNetwork) {
        const auto verdict = co_await verifyExpectedDeviceIdentity(device, QStringLiteral("wifi_changed"));
        if (stale()) co_return;
        if (verdict != IdentityVerification::matched) {
            moveLink(DeviceLinkEvent::identityDoubted);
            invalidateTransportsForConfirmedNetworkChange();
            setDeviceFullyOffline(*m_currentDevice, verdict == IdentityVerification::mismatch
                                                        ? QStringLiteral("wifi_changed_identity_mismatch")
                                                        : QStringLiteral("wifi_changed_identity_unavailable"));
            scheduleHttpHeartbeat(nextOfflineRetryDelay());
            co_return;
        }
        moveLink(DeviceLinkEvent::identitySettled);
    }
    moveLink(DeviceLinkEvent::pathConfirmed);
    co_await checkHttpMainConnectionNow(QStringLiteral("wifi_changed_network_valid"), g);
}

QCoro::Task<> DeviceSession::restartDiscoveryAfterNetworkChange(quint64 g) {
    QPointer<DeviceSession> self(this);
    if (!m_isInitialized || g != m_networkGeneration || !m_isAppForeground) co_return;
    if (isCurrentDeviceHealthy()) {
        sessionLog(kSessionTag + QStringLiteral("设备主连接仍在线，网络恢复后立即执行HTTP复检"));
        co_await checkHttpMainConnectionNow(QStringLiteral("network_restored"));
        co_return;
    }
    if (isScanning() && m_scanStartedInNetworkGeneration == g) co_return;
    sessionLog(kSessionTag + QStringLiteral("网络重新连接，准备恢复mDNS设备发现..."));
    if (isScanning()) {
        m_registry->rememberAll(m_discoveredDevices);
        co_await stopScanning(QStringLiteral("network_generation_changed"));
        if (!self || m_isDisposed || g != m_networkGeneration) co_return;
        m_discoveredDevices.clear();
        m_errorMessage.reset();
        notify();
    }
    co_await startScanning(QStringLiteral("network_restored"));
    if (!self || m_isDisposed || g != m_networkGeneration) co_return;
    if (m_currentDevice) co_await checkHttpMainConnectionNow(QStringLiteral("network_restored"));
    sessionLog(kSessionTag + QStringLiteral("mDNS设备发现已恢复"));
}
