#include "data/services/session/device_session.h"
#include "data/services/session/device_session_detail.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "core/net/network_utils.h"
#include "domain/device/device_identity_policy.h"
#include "data/services/device_api/api_service.h"
#include "data/services/preferences/preferences_utils.h"
#include "data/services/realtime/web_socket_service.h"
#include <QPointer>

using namespace DeviceSessionDetail;

// ---- connecting ---------------------------------------------------------------------

QCoro::Task<bool> DeviceSession::connectToDeviceByIp(QString address, std::optional<CancelToken> handle) {
    ServiceInfo placeholder({}, kPlaceholderName, kServiceType, address.trimmed(), address.trimmed(),
                            ServiceInfo::kDefaultHttpPort);
    co_return co_await runHttpMainConnect(placeholder, HttpMainConnectionOrigin::manualIp, true, false, handle,
                                          QStringLiteral("手动IP连接"));
}

QCoro::Task<bool> DeviceSession::connectToDevice(ServiceInfo device, ConnectOptions options) {
    HttpMainConnectionOrigin origin =
        options.fromRestartAutoReconnect ? HttpMainConnectionOrigin::restartAuto : options.origin;
    if (!co_await initialize()) co_return false;
    if (isAutomaticOrigin(origin) && !m_manualLeases.isEmpty()) {
        sessionLog(kMainTag + QStringLiteral("手动选择模式已激活，跳过自动连接: ") + device.address);
        co_return false;
    }
    if (isConnecting() && !options.preemptAutomaticConnection) co_return false;
    const bool allowRouted = options.allowRoutedPrivateNetwork && options.requireExpectedIdentity &&
                             cleanSerial(device.sn).has_value();
    co_return co_await runHttpMainConnect(device, origin, allowRouted, options.requireExpectedIdentity,
                                          options.cancellationHandle, QStringLiteral("设备连接"));
}

bool DeviceSession::isAutomaticHttpConnectionActive() const {
    return m_activeOperation && !m_activeOperation->committed && isAutomaticOrigin(m_activeOperation->origin);
}

bool DeviceSession::cancelActiveAutomaticHttpConnection(const QString& reason) {
    return cancelActiveHttpMainConnection(true, reason);
}

bool DeviceSession::cancelActiveHttpMainConnection(bool onlyAutomatic, const QString& reason) {
    const auto op = m_activeOperation;
    if (!op) return false;
    if (onlyAutomatic && !isAutomaticOrigin(op->origin)) return false;
    if (op->committed) return false;
    ++m_connectionGeneration;
    dropSessionTimer(op->guard);
    if (!op->token.isCancelled()) op->token.cancel(reason);
    QObject::disconnect(op->handleConnection);
    m_activeOperation.reset();
    restoreAfterFailedHttpConnect(op->previous, op->previousLink);
    sessionLog(kMainTag + QStringLiteral("已取消连接操作: generation=") + QString::number(op->generation) +
               QStringLiteral(", origin=") + originName(op->origin) + QStringLiteral(", target=") + op->target.address +
               QStringLiteral(", reason=") + reason);
    emit connectionOperationCancelled(reason);
    notify();
    return true;
}

void DeviceSession::restoreAfterFailedHttpConnect(const std::optional<ServiceInfo>& previous,
                                                  const DeviceLink& previousLink) {
    if (!previous) {
        restoreLink(DeviceLink::next(previousLink, DeviceLinkEvent::cleared));
        m_allowRoutedPrivateNetwork = false;
        moveLink(DeviceLinkEvent::identitySettled);
        m_api.clearBonsoirDevice();
        ++m_endpointGeneration;
        return;
    }
    setCurrentDevice(*previous);
    restoreLink(previousLink);
    startHttpHeartbeat();
}

QCoro::Task<bool> DeviceSession::isDeviceAvailableOnCurrentNetwork(ServiceInfo device, bool allowRouted,
                                                                        QString reason, bool verifyRoutedService) {
    QPointer<DeviceSession> self(this);
    const auto local = m_network.localAddress(device.address);
    if (!local || local->isEmpty()) {
        sessionLog(kMainTag + QStringLiteral("无法获取本机局域网IP(") + reason + u')');
        co_return false;
    }
    if (NetworkUtils::isSameSubnet24(*local, device.address)) co_return true;
    if (allowRouted && NetworkUtils::isPrivateIPv4(*local) && NetworkUtils::isPrivateIPv4(device.address)) {
        if (!verifyRoutedService) {
            sessionLog(kMainTag + QStringLiteral("允许已授权的私网路由路径(") + reason + QStringLiteral("): 本机=") + *local +
                       QStringLiteral(", 设备=") + device.address);
            co_return true;
        }
        const bool healthy = co_await m_network.httpHealthy(device.address, int(device.httpPort()), kRoutedProbeMs);
        if (!self) co_return false;
        sessionLog(kMainTag + QStringLiteral("手动IP私网路由验证(") + reason + QStringLiteral("): 本机=") + *local +
                   QStringLiteral(", 设备=") + device.address + u':' + QString::number(device.httpPort()) +
                   QStringLiteral(", healthy=") + boolText(healthy));
        co_return healthy;
    }
    sessionLog(kMainTag + QStringLiteral("拒绝非本地网络路径(") + reason + QStringLiteral("): 本机=") + *local +
               QStringLiteral(", 设备=") + device.address + QStringLiteral(", allowRouted=") + boolText(allowRouted));
    co_return false;
}

QCoro::Task<> DeviceSession::applyConnectionDiagnostic(QString host, int port, quint64 generation) {
    QPointer<DeviceSession> self(this);
    const bool reachable = co_await m_network.tcpReachable(host, port, kDiagnosticProbeMs);
    if (!self || m_isDisposed) co_return;
    if (generation != m_connectionGeneration) {
        sessionLog(kMainTag + QStringLiteral("丢弃已失效的连接诊断结果: generation=") + QString::number(generation) +
                   QStringLiteral(", target=") + host + u':' + QString::number(port));
        co_return;
    }
    m_lastDiagnosticTcpReachable = reachable;
    const QString text = reachable ? QStringLiteral("连接失败，请重新连接") : QStringLiteral("设备网络不可达，请检查设备");
    m_connectionDiagnosticMessage = text;
    m_errorMessage = text;
    notify();
}

void DeviceSession::resetConnectionDiagnostics() {
    m_lastDiagnosticTcpReachable.reset();
    m_connectionDiagnosticMessage.reset();
}

void DeviceSession::disconnectRealtimeSessionForHttpMainConnect(const ServiceInfo& target, const QString& label) {
    const auto host = m_webSocket.serverHost();
    if (m_realtimeSessionRequested) {
        m_webSocket.setSessionTargetHost(target.address, target.sn.value_or(QString()));
        if (host == target.address) return;
    }
    m_webSocket.setAutoReconnectEnabled(false);
    m_webSocket.resetReconnectState();
    if (m_webSocketStatus == WebSocketConnectionStatus::disconnected && !host) return;
    sessionLog(kSessionTag + QStringLiteral("HTTP主连接(") + label + QStringLiteral(")关闭旧实时会话: ") +
               host.value_or(QStringLiteral("unknown")) + QStringLiteral(" -> ") + target.address);
    m_webSocket.disconnect();
}

QCoro::Task<bool> DeviceSession::runHttpMainConnect(ServiceInfo target, HttpMainConnectionOrigin origin,
                                                         bool allowRouted, bool requireIdentity,
                                                         std::optional<CancelToken> handle, QString label) {
    QPointer<DeviceSession> self(this);
    if (handle && handle->isCancelled()) co_return false;
    if (!co_await initialize() || !self) {
        sessionLog(kMainTag + QStringLiteral("等待") + label + QStringLiteral("初始化超时或失败: ") + errorMessage());
        co_return false;
    }
    if (handle && handle->isCancelled()) co_return false;
    if (isConnecting() && !cancelActiveHttpMainConnection(true, QStringLiteral("preempted_by_") + originName(origin)))
        co_return false;

    const quint64 g = ++m_connectionGeneration;
    auto op = std::make_shared<ActiveOperation>();
    op->generation = g;
    op->origin = origin;
    op->target = target;
    op->previous = m_currentDevice;
    op->previousLink = m_link;
    m_activeOperation = op;
    const auto isCurrent = [this, op, g, self] {
        return self && !m_isDisposed && m_activeOperation == op && m_connectionGeneration == g;
    };
    if (handle) {
        if (handle->isCancelled()) {
            cancelActiveHttpMainConnection(false, handle->reason());
            co_return false;
        }
        const CancelToken caller = *handle;
        op->handleConnection = connect(caller.notifier(), &CancelTokenState::cancelledNow, this, [this, op, caller] {
            if (m_activeOperation == op) cancelActiveHttpMainConnection(false, caller.reason());
        });
    }
    op->guard = m_clock.createTimer();
    op->guard->setSingleShot(true);
    connect(op->guard.get(), &ClockTimer::timeout, this, [this, op] {
        if (m_activeOperation == op) cancelActiveHttpMainConnection(false, QStringLiteral("http_connection_timeout"));
    });
    op->guard->start(kConnectGuardMs);
    if (origin == HttpMainConnectionOrigin::manualIp) cancelRestartAutoReconnect(QStringLiteral("manual_ip_connect"));
    else if (!isAutomaticOrigin(origin)) cancelRestartAutoReconnect(QStringLiteral("manual_connect"));
    moveLink(DeviceLinkEvent::connectStarted);
    m_errorMessage.reset();
    resetConnectionDiagnostics();
    if (const auto key = deviceKey(target)) m_forcedOfflineUntilMs.remove(*key);
    notify();

    const auto finish = [this, op, g, self](bool result) {
        if (!self) return result;
        dropSessionTimer(op->guard);
        QObject::disconnect(op->handleConnection);
        if (m_activeOperation == op) m_activeOperation.reset();
        if (g == m_connectionGeneration) {
            if (m_link.isConnecting()) restoreLink(op->previousLink);
            notify();
        }
        return result;
    };
    const auto failWithDiagnostic = [this, op, g, target] {
        restoreAfterFailedHttpConnect(op->previous, op->previousLink);
        Async::startDetached(applyConnectionDiagnostic(target.address, int(target.httpPort()), g),
                             "connection diagnostic");
    };

    stopHttpHeartbeat();
    const QString reason = origin == HttpMainConnectionOrigin::manualIp ? QStringLiteral("connect_to_device_by_ip")
                                                                        : QStringLiteral("connect_to_device");
    const bool pathOk = co_await isDeviceAvailableOnCurrentNetwork(target, allowRouted, reason,
                                                                   origin == HttpMainConnectionOrigin::manualIp);
    if (!isCurrent()) co_return finish(false);
    if (!pathOk) {
        sessionLog(kShortcutTag + QStringLiteral("设备不在可用的本地网络路径: ") + target.address + u':' +
                   QString::number(target.httpPort()));
        failWithDiagnostic();
        co_return finish(false);
    }

    const auto reply = co_await m_api.connectToMdnsDevice(apiDeviceFor(target), op->token);
    if (!isCurrent()) {
        sessionLog(kMainTag + QStringLiteral("连接已取消: generation=") + QString::number(g) + QStringLiteral(", origin=") +
                   originName(origin) + QStringLiteral(", target=") + target.address);
        co_return finish(false);
    }
    if (!reply.ok() || !isAcceptedConnectionCode(reply->code)) {
        sessionLog(kShortcutTag + QStringLiteral("HTTP主连接失败: ") + target.address + u':' +
                   QString::number(target.httpPort()));
        failWithDiagnostic();
        co_return finish(false);
    }
    const ConnectionResponse response = *reply;
    std::optional<QString> replySerial = cleanSerial(response.sn);
    const std::optional<QString> expectedSerial = cleanSerial(target.sn);
    if (requireIdentity && expectedSerial && !replySerial) {
        replySerial = cleanSerial(
            co_await m_network.httpSerial(target.address, int(target.httpPort()), kIdentityReadTimeoutMs));
        if (!isCurrent()) co_return finish(false);
    }
    // Another serial is another player, whether identity was asked for or not;
    // when it was, a player that names none is not taken on the record's word.
    const bool otherPlayer = replySerial && expectedSerial && DeviceIdentityPolicy::serialsConflict(replySerial, expectedSerial);
    const bool unverified = requireIdentity && expectedSerial && !replySerial;
    if (otherPlayer || unverified) {
        sessionLog(kShortcutTag + QStringLiteral("设备身份校验失败，拒绝连接: ") + target.address + QStringLiteral(" expected=") +
                   *expectedSerial + QStringLiteral(" actual=") + replySerial.value_or(QStringLiteral("none")));
        // The device registered us; take that back before restoring the previous one.
        op->committed = true;  // nothing may cancel the restore below
        Async::startDetached(
            [](ApiService* api, ApiService::Device d) -> QCoro::Task<> { co_await api->disconnectFromMdnsDevice(d); }(
                &m_api, apiDeviceFor(target)),
            "disconnect rejected device");
        restoreAfterFailedHttpConnect(op->previous, op->previousLink);
        co_return finish(false);
    }

    const bool pathStillOk = co_await isDeviceAvailableOnCurrentNetwork(
        target, allowRouted, QStringLiteral("manual_connect_response_validation"), false);
    if (!isCurrent()) co_return finish(false);
    if (!pathStillOk) {
        sessionLog(kShortcutTag + QStringLiteral("连接响应返回时本地网络路径失效，放弃本次连接"));
        restoreAfterFailedHttpConnect(op->previous, op->previousLink);
        co_return finish(false);
    }

    // Commit: from here the operation cannot be cancelled.
    op->committed = true;
    dropSessionTimer(op->guard);
    resetServiceCapabilities();
    disconnectRealtimeSessionForHttpMainConnect(target, origin == HttpMainConnectionOrigin::manualIp
                                                            ? QStringLiteral("manual_ip_connect")
                                                            : QStringLiteral("connect_to_device"));
    ServiceInfo current = target;
    const QString replyName = response.deviceName.value_or(QString()).trimmed();
    if (!replyName.isEmpty()) current.name = replyName;
    if (origin == HttpMainConnectionOrigin::manualIp) {
        current.attributes.clear();
        current.hostName = target.address;
        current.port = ServiceInfo::kDefaultHttpPort;
        current.type = kServiceType;
        current.model.reset();
        current.sn = replySerial;
    } else if (replySerial) {
        current.sn = replySerial;
    }
    current.lastSeen = m_clock.now();
    setCurrentDevice(current);
    moveLink(DeviceLinkEvent::connectCommitted);
    m_allowRoutedPrivateNetwork = allowRouted;
    markDeviceOnline(*m_currentDevice);
    refreshServiceCapabilitiesDetached();
    startHttpHeartbeat();
    if (g != m_connectionGeneration) co_return finish(false);
    finish(true);
    persistConnectedDeviceHistory(*m_currentDevice, kShortcutTag + QStringLiteral("设备历史保存成功"));
    restoreRequestedRealtimeSessionAfterHttpConnect(QStringLiteral("target_connected"));
    sessionLog(kShortcutTag + QStringLiteral("HTTP主连接已建立，实时会话改为按需建立"));
    emit httpMainConnected(reason);
    co_return true;
}

void DeviceSession::persistConnectedDeviceHistory(const ServiceInfo& device, const QString& successLog) {
    const auto sn = cleanSerial(device.sn);
    const bool saved = m_preferences.saveLastConnectedDevice(device.name, device.address, int(device.httpPort()),
                                                             device.model, sn);
    if (sn) m_preferences.saveDeviceSn(*sn);
    if (saved) sessionLog(successLog);
    else sessionLog(kMainTag + QStringLiteral("保存设备历史失败: write refused"));
}

int DeviceSession::acquireManualDeviceSelectionLease() {
    const int lease = ++m_lastManualLease;
    const bool first = m_manualLeases.isEmpty();
    m_manualLeases.insert(lease);
    dropSessionTimer(m_automaticResumeTimer);
    if (!first) return lease;
    cancelRestartAutoReconnect(QStringLiteral("manual_device_selection_entered"));
    cancelActiveAutomaticHttpConnection(QStringLiteral("manual_device_selection_entered"));
    sessionLog(kMainTag + QStringLiteral("进入手动设备选择模式: lease=") + QString::number(lease));
    notify();
    return lease;
}

void DeviceSession::releaseManualDeviceSelectionLease(int lease) {
    if (!m_manualLeases.remove(lease) || !m_manualLeases.isEmpty()) return;
    sessionLog(kMainTag + QStringLiteral("退出手动设备选择模式: lease=") + QString::number(lease));
    notify();
    scheduleAutomaticHttpResume(kAutomaticResumeMs);
}

void DeviceSession::scheduleAutomaticHttpResume(qint64 delayMs) {
    dropSessionTimer(m_automaticResumeTimer);
    m_automaticResumeTimer = m_clock.createTimer();
    m_automaticResumeTimer->setSingleShot(true);
    connect(m_automaticResumeTimer.get(), &ClockTimer::timeout, this, [this] {
        m_automaticResumeTimer.release()->deleteLater();
        if (m_isDisposed || !m_isAppForeground) return;
        if (!m_manualLeases.isEmpty() || isCurrentDeviceHealthy()) return;
        if (isConnecting()) {
            scheduleAutomaticHttpResume(500);
            return;
        }
        sessionLog(kMainTag + QStringLiteral("手动选择退出且无可用连接，静默恢复自动连接"));
        Async::startDetached(
            [](DeviceSession* p) -> QCoro::Task<> { co_await p->connectToLastDevice(HttpMainConnectionOrigin::resumeAuto); }(this),
            "automatic resume");
    });
    m_automaticResumeTimer->start(delayMs);
}

QCoro::Task<bool> DeviceSession::ensurePrimaryControlAvailable(HttpMainConnectionOrigin origin) {
    if (isCurrentDeviceHealthy()) co_return true;
    if (m_primaryControlRun) co_return co_await SharedRun::join(m_primaryControlRun, m_clock);
    auto run = std::make_shared<SharedRun>();
    m_primaryControlRun = run;
    QPointer<DeviceSession> self(this);
    const bool ok = co_await connectToLastDevice(origin);
    if (self && m_primaryControlRun == run) m_primaryControlRun.reset();
    run->finish(ok);
    co_return ok;
}

QCoro::Task<bool> DeviceSession::connectToLastDevice(HttpMainConnectionOrigin origin) {
    QPointer<DeviceSession> self(this);
    if (!co_await initialize() || !self) co_return false;
    if (!m_manualLeases.isEmpty()) co_return false;
    if (m_currentDevice) {
        const bool ok = co_await checkHttpMainConnectionNow(QStringLiteral("connect_to_last_device"));
        if (!self) co_return false;
        if (ok) co_return true;
    }
    const auto saved = m_preferences.getLastConnectedDevice();
    const auto history = saved ? serviceInfoFromHistory(*saved, m_clock.now()) : std::nullopt;
    if (!history) co_return false;
    ServiceInfo reference = *history;
    reference.sn = cleanSerial(reference.sn);
    if (!reference.sn) reference.sn = cleanSerial(m_preferences.getDeviceSn());
    const QDateTime since = m_clock.now();

    ConnectOptions options;
    options.origin = origin;
    options.allowRoutedPrivateNetwork = true;
    options.requireExpectedIdentity = true;
    ServiceInfo target = reference;
    if (reference.sn) {
        if (const auto announced = findDeviceForReconnect(reference)) target = mergeDeviceForReconnect(reference, *announced);
    }
    if (co_await connectToDevice(target, options)) co_return true;
    if (!self || m_isDisposed) co_return false;
    co_await startScanning(QStringLiteral("last_device_reconnect_fallback"));
    if (!self) co_return false;
    const auto found = co_await waitForMatchingDevice(reference, since.toMSecsSinceEpoch());
    if (!self || m_isDisposed || !found) co_return false;
    co_return co_await connectToDevice(mergeDeviceForReconnect(reference, *found), options);
}

std::optional<ServiceInfo> DeviceSession::findDeviceForReconnect(const ServiceInfo& reference) const {
    return findDeviceForReconnect(m_discoveredDevices, reference);
}

int DeviceSession::scoreReconnectCandidate(const ServiceInfo& candidate, const ServiceInfo& reference) {
    int score = candidate.isOnline ? 100 : 0;
    if (candidate.address != reference.address) score += 10;
    if (candidate.lastSeen > reference.lastSeen) score += 5;
    return score;
}

std::optional<ServiceInfo> DeviceSession::findDeviceForReconnect(const QList<ServiceInfo>& discovered,
                                                                      const ServiceInfo& reference) {
    const auto serial = cleanSerial(reference.sn);
    std::optional<ServiceInfo> best;
    int bestScore = -1;
    for (const ServiceInfo& d : discovered) {
        if (!d.isOnline) continue;
        const bool match = serial ? DeviceIdentityPolicy::serialsMatch(d.sn, serial)
                                  : DeviceIdentityPolicy::isSameIdentity(d, reference);
        if (!match) continue;
        const int score = scoreReconnectCandidate(d, reference);
        if (!best || score > bestScore || (score == bestScore && d.lastSeen > best->lastSeen)) {
            best = d;
            bestScore = score;
        }
    }
    return best;
}

ServiceInfo DeviceSession::mergeDeviceForReconnect(const ServiceInfo& saved, const ServiceInfo& found) {
    ServiceInfo merged = found;
    if (merged.name.isEmpty()) merged.name = saved.name;
    if (merged.attributes.isEmpty()) merged.attributes = saved.attributes;
    if (merged.hostName.isEmpty()) merged.hostName = saved.hostName;
    if (!merged.model) merged.model = saved.model;
    if (!merged.sn) merged.sn = saved.sn;
    return merged;
}

std::optional<ServiceInfo> DeviceSession::serviceInfoFromHistory(const QJsonObject& saved, const QDateTime& now) {
    const QString address = saved.value(u"address").toString().trimmed();
    if (address.isEmpty()) return std::nullopt;
    qint64 port = ServiceInfo::kDefaultHttpPort;
    const QJsonValue portValue = saved.value(u"port");
    if (portValue.isDouble()) {
        port = qint64(portValue.toDouble());
    } else if (portValue.isString()) {
        bool ok = false;
        const qint64 parsed = portValue.toString().trimmed().toLongLong(&ok);
        if (ok) port = parsed;
    }
    QString name = saved.value(u"name").toString().trimmed();
    if (name.isEmpty()) name = kPlaceholderName;
    const auto textOrNone = [&](const char* key) {
        const QJsonValue v = saved.value(QLatin1String(key));
        return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
    };
    return ServiceInfo({}, name, kServiceType, address, address, port, textOrNone("model"), textOrNone("sn"), now, true);
}

QCoro::Task<std::optional<ServiceInfo>> DeviceSession::waitForMatchingDevice(ServiceInfo reference,
                                                                                  qint64 sinceWallMs) {
    QPointer<DeviceSession> self(this);
    const qint64 deadline = m_clock.nowMs() + kReconnectScanWaitMs;
    while (true) {
        if (const auto found = findDeviceForReconnect(reference);
            found && found->lastSeen.toMSecsSinceEpoch() >= sinceWallMs)
            co_return found;
        if (m_clock.nowMs() >= deadline) co_return std::nullopt;
        co_await m_clock.sleep(kReconnectScanPollMs);
        if (!self || m_isDisposed) co_return std::nullopt;
    }
}
