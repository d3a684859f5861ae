#include "providers/mdns_device_provider.h"
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/json/ordered_json.h"
#include "core/log/log_categories.h"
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
#include "my_app.h"
#include "platform/connectivity_plugin.h"
#include <QJsonDocument>
#include <QPointer>

namespace {
const QString kSessionTag = QStringLiteral("[MdnsDeviceProvider] ");
const QString kMainTag = QStringLiteral("[HTTP主连接] ");
const QString kShortcutTag = QStringLiteral("[连接优化] ");
const QString kDeviceInfoTag = QStringLiteral("[设备信息] ");
const QString kServiceType = QStringLiteral("_vsnctrl._tcp");
const QString kPlaceholderName = QStringLiteral("Vessany Player");
constexpr qint64 kIdentityReadTimeoutMs = 800;
constexpr qint64 kDiagnosticProbeMs = 2'000;
constexpr qint64 kRoutedProbeMs = 2'000;
constexpr qint64 kRealtimeReconnectPauseMs = 120;

// Serials, addresses and frames reach the log only through the redactor.
void sessionLog(const QString& line) {
    qCDebug(lcSession).noquote() << LogRedactor::redactSensitiveLogText(line);
}

QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

bool isAcceptedConnectionCode(qint64 code) { return code == 1 || code == 200; }

std::optional<QString> cleanSerial(const std::optional<QString>& sn) {
    if (!sn) return std::nullopt;
    auto normalised = normalizeDeviceIdentifier(*sn);
    if (!normalised || normalised->size() > MdnsDeviceProvider::kMaxSerialLength) return std::nullopt;
    return normalised;
}

bool sameDeviceRecord(const ServiceInfo& a, const ServiceInfo& b) {
    const QString sa = DiscoveryKeys::trimmedSerial(a);
    const QString sb = DiscoveryKeys::trimmedSerial(b);
    if (!sa.isEmpty() && !sb.isEmpty()) return DeviceIdentityPolicy::serialsMatch(sa, sb);
    return a.address.trimmed() == b.address.trimmed();
}

ApiService::Device apiDeviceFor(const ServiceInfo& info) { return ApiService::deviceFrom(info); }

// Stops a timer and deletes it later: it may be the sender whose timeout is running now.
void dropSessionTimer(std::unique_ptr<ClockTimer>& timer) {
    if (!timer) return;
    timer->stop();
    timer.release()->deleteLater();
}
}  // namespace

QString originName(HttpMainConnectionOrigin origin) {
    switch (origin) {
    case HttpMainConnectionOrigin::manualDeviceList: return QStringLiteral("manualDeviceList");
    case HttpMainConnectionOrigin::manualIp: return QStringLiteral("manualIp");
    case HttpMainConnectionOrigin::startupAuto: return QStringLiteral("startupAuto");
    case HttpMainConnectionOrigin::resumeAuto: return QStringLiteral("resumeAuto");
    case HttpMainConnectionOrigin::restartAuto: return QStringLiteral("restartAuto");
    }
    return {};
}

static bool isAutomaticOrigin(HttpMainConnectionOrigin origin) {
    return origin == HttpMainConnectionOrigin::startupAuto || origin == HttpMainConnectionOrigin::resumeAuto ||
           origin == HttpMainConnectionOrigin::restartAuto;
}

// One run that several callers join: they wait on the latch and read the result.
struct MdnsDeviceProvider::SharedRun {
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
        co_return run->result;
    }
};

struct MdnsDeviceProvider::CapabilitiesLoad {
    std::shared_ptr<AsyncLatch> latch = AsyncLatch::create();
    ServiceCapabilitiesProbeResult result;
    QString address;
    quint64 endpointGeneration = 0;
    bool allowCached = true;
};

struct MdnsDeviceProvider::ActiveOperation {
    quint64 generation = 0;
    HttpMainConnectionOrigin origin = HttpMainConnectionOrigin::manualDeviceList;
    ServiceInfo target;
    std::optional<ServiceInfo> previous;
    bool previousOnline = false;
    bool previousReachable = false;
    bool committed = false;
    CancelToken token;
    std::unique_ptr<ClockTimer> guard;
    QMetaObject::Connection handleConnection;
};

MdnsDeviceProvider::MdnsDeviceProvider(ApiService& api, WebSocketService& webSocket, DualMdnsScanner& scanner,
                                       PreferencesUtils& preferences, Clock& clock, ConnectivityPlugin* connectivity,
                                       Network network, QObject* parent)
    : QObject(parent),
      m_api(api),
      m_webSocket(webSocket),
      m_scanner(scanner),
      m_preferences(preferences),
      m_clock(clock),
      m_connectivity(connectivity),
      m_network(std::move(network)),
      m_pendingRequests(clock) {
    if (!m_network.localAddress)
        m_network.localAddress = [](const QString& target) { return NetworkUtils::getLocalIPAddress(target); };
    if (!m_network.tcpReachable) m_network.tcpReachable = &NetworkUtils::isTcpReachable;
    if (!m_network.httpHealthy) m_network.httpHealthy = &NetworkUtils::isDeviceHttpServiceHealthy;
    if (!m_network.httpSerial) m_network.httpSerial = &NetworkUtils::getDeviceHttpSerialNumber;
    m_registry = std::make_unique<DiscoveryDeviceRegistry>(&m_clock);
    DiscoveryCandidateVerifier::Probes probes;
    probes.localAddress = m_network.localAddress;
    probes.health = m_network.httpHealthy;
    probes.serial = m_network.httpSerial;
    probes.clock = &m_clock;
    m_verifier = std::make_unique<DiscoveryCandidateVerifier>(*m_registry, probes);
    connect(m_verifier.get(), &DiscoveryCandidateVerifier::verifiedDevicesChanged, this,
            &MdnsDeviceProvider::onDevicesVerified);
}

MdnsDeviceProvider::~MdnsDeviceProvider() { dispose(); }

MdnsDeviceProvider* MdnsDeviceProvider::create(QQmlEngine*, QJSEngine*) {
    return MyApp::forQml(&MyApp::deviceSession);
}

// ---- lifecycle ---------------------------------------------------------------

QCoro::Task<bool> MdnsDeviceProvider::initialize() {
    if (m_isInitialized) co_return true;
    if (m_isDisposed) co_return false;
    if (m_initializeRun) co_return co_await SharedRun::join(m_initializeRun, m_clock);
    auto run = std::make_shared<SharedRun>();
    m_initializeRun = run;
    // The bindings are plain signal connections; a step that cannot be made
    // leaves the run failed and the next call tries again.
    bool ok = true;
    QString error;
    if (m_isDisposed) {
        ok = false;
        error = QStringLiteral("provider_disposed");
    }
    if (ok) {
        connect(&m_scanner, &DualMdnsScanner::devicesChanged, this, &MdnsDeviceProvider::onDevicesChanged);
        connect(&m_scanner, &DualMdnsScanner::deviceLost, this, &MdnsDeviceProvider::onDeviceLost);
        sessionLog(kSessionTag + QStringLiteral("双协议mDNS扫描器初始化完成"));
        connect(&m_api, &ApiService::deviceHttpSuccess, this, &MdnsDeviceProvider::handleDeviceHttpSuccess);
        connect(&m_webSocket, &WebSocketService::statusChanged, this, &MdnsDeviceProvider::onWebSocketStatus);
        connect(&m_webSocket, &WebSocketService::messageReceived, this, &MdnsDeviceProvider::handleWebSocketMessage);
        m_webSocketStatus = m_webSocket.status();
        if (m_connectivity) {
            connect(m_connectivity, &ConnectivityPlugin::connectivityChanged, this,
                    [this](const QList<ConnectivityPlugin::Result>& results) {
                        handleConnectivityChange(hasLocalNetwork(results.contains(ConnectivityPlugin::Result::Wifi),
                                                                 results.contains(ConnectivityPlugin::Result::Ethernet)));
                    });
        }
        m_isInitialized = true;
    } else {
        m_errorMessage = QStringLiteral("初始化失败: ") + error;
    }
    m_initializeRun.reset();  // a failed run is not kept: the next call retries
    run->finish(ok);
    notify();
    co_return ok;
}

void MdnsDeviceProvider::dispose() {
    if (m_isDisposed) return;
    m_isDisposed = true;
    dropSessionTimer(m_automaticResumeTimer);
    m_manualLeases.clear();
    if (m_activeOperation) {
        dropSessionTimer(m_activeOperation->guard);
        if (!m_activeOperation->token.isCancelled()) m_activeOperation->token.cancel(QStringLiteral("provider_disposed"));
        QObject::disconnect(m_activeOperation->handleConnection);
        m_activeOperation.reset();
    }
    ++m_connectionGeneration;
    m_scanLifecycle.invalidate();
    m_scanRequested = false;
    m_registry->invalidateSession();
    stopHttpHeartbeat();
    cancelRealtimeSessionRecovery(QStringLiteral("dispose"), true);
    cancelRestartAutoReconnect({});
    dropSessionTimer(m_localNetworkLossTimer);
    QObject::disconnect(&m_scanner, nullptr, this, nullptr);
    QObject::disconnect(&m_api, nullptr, this, nullptr);
    QObject::disconnect(&m_webSocket, nullptr, this, nullptr);
    if (m_connectivity) QObject::disconnect(m_connectivity, nullptr, this, nullptr);
    if (m_isInitialized) {
        m_webSocket.clearSessionTargetHost();
        m_webSocket.disconnect();
        m_scanner.dispose();
        m_api.clearBonsoirDevice();
        m_api.clearMdnsDevice();
    }
    m_pendingRequests.clear();
}

void MdnsDeviceProvider::notify() {
    if (!m_isDisposed) emit changed();
}

void MdnsDeviceProvider::setCurrentDevice(const std::optional<ServiceInfo>& device) { m_currentDevice = device; }

// ---- state -------------------------------------------------------------------------

bool MdnsDeviceProvider::isWebSocketConnected() const {
    return m_isInitialized && m_webSocketStatus == WebSocketConnectionStatus::connected && m_currentDevice &&
           m_webSocket.serverHost() == m_currentDevice->address;
}

bool MdnsDeviceProvider::isCurrentDeviceHealthy() const {
    return m_currentDevice && !m_isConnecting && m_isReachable && m_isHttpMainOnline;
}

bool MdnsDeviceProvider::hasConfirmedHttpMainFailure() const {
    return m_currentDevice && !isCurrentDeviceHealthy() && m_httpMainUnavailableReason.has_value();
}

std::optional<DeviceEndpointIdentity> MdnsDeviceProvider::currentDeviceEndpointIdentity() const {
    if (!m_currentDevice) return std::nullopt;
    std::optional<QString> sn = m_currentDevice->sn;
    if (m_serviceCapabilities && m_serviceCapabilities->sn && !m_serviceCapabilities->sn->trimmed().isEmpty())
        sn = m_serviceCapabilities->sn;
    return DeviceEndpointIdentity(QStringLiteral("mdns"), m_currentDevice->address, m_currentDevice->httpPort(), sn);
}

QString MdnsDeviceProvider::connectionHealthContext() const {
    const auto identity = currentDeviceEndpointIdentity();
    const QString endpoint = identity ? identity->endpointKey() : QStringLiteral("null");
    const QString serial =
        identity ? identity->normalizedSn().value_or(QStringLiteral("null")) : QStringLiteral("null");
    return QStringList{endpoint, serial, QString::number(m_connectionGeneration), QString::number(m_networkGeneration),
                       QString::number(m_heartbeatGeneration)}
        .join(u'|');
}

QString MdnsDeviceProvider::connectionHealthDiagnosticSummary() const {
    const auto last = m_failurePolicy.lastSuccessAtMs();
    return QStringLiteral("target=") +
           (m_currentDevice ? m_currentDevice->address + u':' + QString::number(m_currentDevice->port)
                            : QStringLiteral("null")) +
           QStringLiteral(", operation=") + QString::number(m_connectionGeneration) + QStringLiteral(", network=") +
           QString::number(m_networkGeneration) + QStringLiteral(", foreground=") + boolText(m_isAppForeground) +
           QStringLiteral(", httpOnline=") + boolText(m_isHttpMainOnline) + QStringLiteral(", checking=") +
           boolText(m_heartbeatInFlight != nullptr) + QStringLiteral(", lastSuccess=") +
           (last ? QString::number(m_clock.nowMs() - *last) + QStringLiteral("ms ago") : QStringLiteral("null")) +
           QStringLiteral(", failures=") + QString::number(m_failurePolicy.consecutiveFailures()) +
           QStringLiteral(", unavailableReason=") + m_httpMainUnavailableReason.value_or(QStringLiteral("null"));
}

// ---- connecting ---------------------------------------------------------------------

QCoro::Task<bool> MdnsDeviceProvider::connectToDeviceByIp(QString address, std::optional<CancelToken> handle) {
    ServiceInfo placeholder({}, kPlaceholderName, kServiceType, address.trimmed(), address.trimmed(),
                            ServiceInfo::kDefaultHttpPort);
    co_return co_await runHttpMainConnect(placeholder, HttpMainConnectionOrigin::manualIp, true, false, handle,
                                          QStringLiteral("手动IP连接"));
}

QCoro::Task<bool> MdnsDeviceProvider::connectToDevice(ServiceInfo device, ConnectOptions options) {
    HttpMainConnectionOrigin origin =
        options.fromRestartAutoReconnect ? HttpMainConnectionOrigin::restartAuto : options.origin;
    if (!co_await initialize()) co_return false;
    if (isAutomaticOrigin(origin) && !m_manualLeases.isEmpty()) {
        sessionLog(kMainTag + QStringLiteral("手动选择模式已激活，跳过自动连接: ") + device.address);
        co_return false;
    }
    if (m_isConnecting && !options.preemptAutomaticConnection) co_return false;
    const bool allowRouted = options.allowRoutedPrivateNetwork && options.requireExpectedIdentity &&
                             cleanSerial(device.sn).has_value();
    co_return co_await runHttpMainConnect(device, origin, allowRouted, options.requireExpectedIdentity,
                                          options.cancellationHandle, QStringLiteral("设备连接"));
}

bool MdnsDeviceProvider::isAutomaticHttpConnectionActive() const {
    return m_activeOperation && !m_activeOperation->committed && isAutomaticOrigin(m_activeOperation->origin);
}

bool MdnsDeviceProvider::cancelActiveAutomaticHttpConnection(const QString& reason) {
    return cancelActiveHttpMainConnection(true, reason);
}

bool MdnsDeviceProvider::cancelActiveHttpMainConnection(bool onlyAutomatic, const QString& reason) {
    const auto op = m_activeOperation;
    if (!op) return false;
    if (onlyAutomatic && !isAutomaticOrigin(op->origin)) return false;
    if (op->committed) return false;
    ++m_connectionGeneration;
    dropSessionTimer(op->guard);
    if (!op->token.isCancelled()) op->token.cancel(reason);
    QObject::disconnect(op->handleConnection);
    m_activeOperation.reset();
    m_isConnecting = false;
    restoreAfterFailedHttpConnect(op->previous, op->previousOnline, op->previousReachable);
    sessionLog(kMainTag + QStringLiteral("已取消连接操作: generation=") + QString::number(op->generation) +
               QStringLiteral(", origin=") + originName(op->origin) + QStringLiteral(", target=") + op->target.address +
               QStringLiteral(", reason=") + reason);
    emit connectionOperationCancelled(reason);
    notify();
    return true;
}

void MdnsDeviceProvider::restoreAfterFailedHttpConnect(const std::optional<ServiceInfo>& previous, bool wasOnline,
                                                      bool wasReachable) {
    if (!previous) {
        m_isHttpMainOnline = false;
        m_isReachable = false;
        m_allowRoutedPrivateNetwork = false;
        m_identityReverificationPending = false;
        m_api.clearBonsoirDevice();
        m_api.clearMdnsDevice();
        return;
    }
    ServiceInfo restored = *previous;
    restored.isOnline = wasOnline && wasReachable;
    setCurrentDevice(restored);
    m_isHttpMainOnline = wasOnline;
    m_isReachable = wasReachable;
    m_api.setMdnsDevice(restored);
    startHttpHeartbeat();
}

QCoro::Task<bool> MdnsDeviceProvider::isDeviceAvailableOnCurrentNetwork(ServiceInfo device, bool allowRouted,
                                                                        QString reason, bool verifyRoutedService) {
    QPointer<MdnsDeviceProvider> self(this);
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

QCoro::Task<> MdnsDeviceProvider::applyConnectionDiagnostic(QString host, int port, quint64 generation) {
    QPointer<MdnsDeviceProvider> self(this);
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

void MdnsDeviceProvider::resetConnectionDiagnostics() {
    m_lastDiagnosticTcpReachable.reset();
    m_connectionDiagnosticMessage.reset();
}

void MdnsDeviceProvider::disconnectRealtimeSessionForHttpMainConnect(const ServiceInfo& target, const QString& label) {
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

QCoro::Task<bool> MdnsDeviceProvider::runHttpMainConnect(ServiceInfo target, HttpMainConnectionOrigin origin,
                                                         bool allowRouted, bool requireIdentity,
                                                         std::optional<CancelToken> handle, QString label) {
    QPointer<MdnsDeviceProvider> self(this);
    if (handle && handle->isCancelled()) co_return false;
    if (!co_await initialize() || !self) {
        sessionLog(kMainTag + QStringLiteral("等待") + label + QStringLiteral("初始化超时或失败: ") + errorMessage());
        co_return false;
    }
    if (handle && handle->isCancelled()) co_return false;
    if (m_isConnecting && !cancelActiveHttpMainConnection(true, QStringLiteral("preempted_by_") + originName(origin)))
        co_return false;

    const quint64 g = ++m_connectionGeneration;
    auto op = std::make_shared<ActiveOperation>();
    op->generation = g;
    op->origin = origin;
    op->target = target;
    op->previous = m_currentDevice;
    op->previousOnline = m_isHttpMainOnline;
    op->previousReachable = m_isReachable;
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
    m_isConnecting = true;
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
            m_isConnecting = false;
            notify();
        }
        return result;
    };
    const auto failWithDiagnostic = [this, op, g, target] {
        restoreAfterFailedHttpConnect(op->previous, op->previousOnline, op->previousReachable);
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
    if (requireIdentity && expectedSerial) {
        if (!replySerial) {
            replySerial = cleanSerial(
                co_await m_network.httpSerial(target.address, int(target.httpPort()), kIdentityReadTimeoutMs));
            if (!isCurrent()) co_return finish(false);
        }
        if (replySerial && DeviceIdentityPolicy::serialsConflict(replySerial, expectedSerial)) {
            sessionLog(kShortcutTag + QStringLiteral("设备身份校验失败，拒绝连接: ") + target.address + QStringLiteral(" expected=") +
                       *expectedSerial + QStringLiteral(" actual=") + *replySerial);
            // The device registered us; take that back before restoring the previous one.
            op->committed = true;  // nothing may cancel the restore below
            Async::startDetached(
                [](ApiService* api, ApiService::Device d) -> QCoro::Task<> { co_await api->disconnectFromMdnsDevice(d); }(
                    &m_api, apiDeviceFor(target)),
                "disconnect rejected device");
            restoreAfterFailedHttpConnect(op->previous, op->previousOnline, op->previousReachable);
            co_return finish(false);
        }
    }

    const bool pathStillOk = co_await isDeviceAvailableOnCurrentNetwork(
        target, allowRouted, QStringLiteral("manual_connect_response_validation"), false);
    if (!isCurrent()) co_return finish(false);
    if (!pathStillOk) {
        sessionLog(kShortcutTag + QStringLiteral("连接响应返回时本地网络路径失效，放弃本次连接"));
        restoreAfterFailedHttpConnect(op->previous, op->previousOnline, op->previousReachable);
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
    current.isOnline = true;
    current.lastSeen = m_clock.now();
    setCurrentDevice(current);
    m_isReachable = true;
    m_allowRoutedPrivateNetwork = allowRouted;
    m_identityReverificationPending = false;
    m_isHttpMainOnline = true;
    m_httpMainUnavailableReason.reset();
    markDeviceOnline(*m_currentDevice);
    m_api.setMdnsDevice(*m_currentDevice);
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

void MdnsDeviceProvider::persistConnectedDeviceHistory(const ServiceInfo& device, const QString& successLog) {
    const auto sn = cleanSerial(device.sn);
    const bool saved = m_preferences.saveLastConnectedDevice(device.name, device.address, int(device.httpPort()),
                                                             device.model, sn);
    if (sn) m_preferences.saveDeviceSn(*sn);
    if (saved) sessionLog(successLog);
    else sessionLog(kMainTag + QStringLiteral("保存设备历史失败: write refused"));
}

int MdnsDeviceProvider::acquireManualDeviceSelectionLease() {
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

void MdnsDeviceProvider::releaseManualDeviceSelectionLease(int lease) {
    if (!m_manualLeases.remove(lease) || !m_manualLeases.isEmpty()) return;
    sessionLog(kMainTag + QStringLiteral("退出手动设备选择模式: lease=") + QString::number(lease));
    notify();
    scheduleAutomaticHttpResume(kAutomaticResumeMs);
}

void MdnsDeviceProvider::scheduleAutomaticHttpResume(qint64 delayMs) {
    dropSessionTimer(m_automaticResumeTimer);
    m_automaticResumeTimer = m_clock.createTimer();
    m_automaticResumeTimer->setSingleShot(true);
    connect(m_automaticResumeTimer.get(), &ClockTimer::timeout, this, [this] {
        m_automaticResumeTimer.release()->deleteLater();
        if (m_isDisposed || !m_isAppForeground) return;
        if (!m_manualLeases.isEmpty() || isCurrentDeviceHealthy()) return;
        if (m_isConnecting) {
            scheduleAutomaticHttpResume(500);
            return;
        }
        sessionLog(kMainTag + QStringLiteral("手动选择退出且无可用连接，静默恢复自动连接"));
        Async::startDetached(
            [](MdnsDeviceProvider* p) -> QCoro::Task<> { co_await p->connectToLastDevice(HttpMainConnectionOrigin::resumeAuto); }(this),
            "automatic resume");
    });
    m_automaticResumeTimer->start(delayMs);
}

QCoro::Task<bool> MdnsDeviceProvider::ensurePrimaryControlAvailable(HttpMainConnectionOrigin origin) {
    if (isCurrentDeviceHealthy()) co_return true;
    if (m_primaryControlRun) co_return co_await SharedRun::join(m_primaryControlRun, m_clock);
    auto run = std::make_shared<SharedRun>();
    m_primaryControlRun = run;
    QPointer<MdnsDeviceProvider> self(this);
    const bool ok = co_await connectToLastDevice(origin);
    if (self && m_primaryControlRun == run) m_primaryControlRun.reset();
    run->finish(ok);
    co_return ok;
}

QCoro::Task<bool> MdnsDeviceProvider::connectToLastDevice(HttpMainConnectionOrigin origin) {
    QPointer<MdnsDeviceProvider> self(this);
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

std::optional<ServiceInfo> MdnsDeviceProvider::findDeviceForReconnect(const ServiceInfo& reference) const {
    return findDeviceForReconnect(m_discoveredDevices, reference);
}

int MdnsDeviceProvider::scoreReconnectCandidate(const ServiceInfo& candidate, const ServiceInfo& reference) {
    int score = candidate.isOnline ? 100 : 0;
    if (candidate.address != reference.address) score += 10;
    if (candidate.lastSeen > reference.lastSeen) score += 5;
    return score;
}

std::optional<ServiceInfo> MdnsDeviceProvider::findDeviceForReconnect(const QList<ServiceInfo>& discovered,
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

ServiceInfo MdnsDeviceProvider::mergeDeviceForReconnect(const ServiceInfo& saved, const ServiceInfo& found) {
    ServiceInfo merged = found;
    if (merged.name.isEmpty()) merged.name = saved.name;
    if (merged.attributes.isEmpty()) merged.attributes = saved.attributes;
    if (merged.hostName.isEmpty()) merged.hostName = saved.hostName;
    if (!merged.model) merged.model = saved.model;
    if (!merged.sn) merged.sn = saved.sn;
    return merged;
}

std::optional<ServiceInfo> MdnsDeviceProvider::serviceInfoFromHistory(const QJsonObject& saved, const QDateTime& now) {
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

QCoro::Task<std::optional<ServiceInfo>> MdnsDeviceProvider::waitForMatchingDevice(ServiceInfo reference,
                                                                                  qint64 sinceWallMs) {
    QPointer<MdnsDeviceProvider> self(this);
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

// ---- heartbeat ----------------------------------------------------------------------------

qint64 MdnsDeviceProvider::normalHeartbeatPeriod() const {
    return m_isAppForeground ? kForegroundHeartbeatMs : kBackgroundHeartbeatMs;
}

qint64 MdnsDeviceProvider::nextOfflineRetryDelay() {
    static constexpr qint64 kDelays[] = {2'000, 5'000, 10'000};
    const qint64 delay = kDelays[qMin(m_offlineRetryStep, 2)];
    m_offlineRetryStep = qMin(m_offlineRetryStep + 1, 2);
    return delay;
}

void MdnsDeviceProvider::startHttpHeartbeat() {
    stopHttpHeartbeat();
    if (m_isHttpMainOnline) m_failurePolicy.recordSuccess(m_clock.nowMs());
    m_offlineRetryStep = 0;
    scheduleHttpHeartbeat(normalHeartbeatPeriod());
}

void MdnsDeviceProvider::stopHttpHeartbeat() {
    dropSessionTimer(m_heartbeatTimer);
    ++m_heartbeatGeneration;
    m_heartbeatInFlight.reset();
    m_heartbeatInFlightContext.clear();
    m_failurePolicy.reset();
    m_offlineRetryStep = 0;
    m_skippedHeartbeatCount = 0;
}

void MdnsDeviceProvider::scheduleHttpHeartbeat(qint64 delayMs) {
    if (m_isDisposed || !m_currentDevice) return;
    dropSessionTimer(m_heartbeatTimer);
    m_heartbeatTimer = m_clock.createTimer();
    m_heartbeatTimer->setSingleShot(true);
    connect(m_heartbeatTimer.get(), &ClockTimer::timeout, this, [this] {
        m_heartbeatTimer.release()->deleteLater();
        Async::startDetached([](MdnsDeviceProvider* p) -> QCoro::Task<> { co_await p->sendHttpHeartbeat(); }(this),
                             "http heartbeat");
    });
    m_heartbeatTimer->start(delayMs);
}

QCoro::Task<bool> MdnsDeviceProvider::sendHttpHeartbeat(std::optional<quint64> identityVerifiedNetworkGeneration) {
    const QString context = connectionHealthContext();
    if (m_heartbeatInFlight && m_heartbeatInFlightContext == context)
        co_return co_await SharedRun::join(m_heartbeatInFlight, m_clock);
    auto run = std::make_shared<SharedRun>();
    m_heartbeatInFlight = run;
    m_heartbeatInFlightContext = context;
    QPointer<MdnsDeviceProvider> self(this);
    const bool ok = co_await performHttpHeartbeat(identityVerifiedNetworkGeneration, run);
    if (self && m_heartbeatInFlight == run) {
        m_heartbeatInFlight.reset();
        m_heartbeatInFlightContext.clear();
    }
    run->finish(ok);
    co_return ok;
}

QCoro::Task<bool> MdnsDeviceProvider::performHttpHeartbeat(std::optional<quint64> verifiedGeneration,
                                                           std::shared_ptr<SharedRun>) {
    if (!m_currentDevice || m_isDisposed) co_return false;
    const bool vouched = verifiedGeneration && *verifiedGeneration == m_networkGeneration;
    const bool recheck = m_allowRoutedPrivateNetwork && !vouched &&
                         (m_identityReverificationPending || !m_isHttpMainOnline || m_failurePolicy.consecutiveFailures() > 0);
    const qint64 now = m_clock.nowMs();
    const bool recentBusiness = m_failurePolicy.hasRecentBusinessSuccess(now);
    std::optional<qint64> oldestInFlight;
    if (const auto started = m_api.oldestActiveDeviceHttpRequestStartedAt())
        oldestInFlight = now - started->msecsTo(m_clock.now());
    const bool businessInFlight = m_failurePolicy.shouldSuppressForBusinessRequestInFlight(oldestInFlight, now);
    if (!recheck && m_isHttpMainOnline && m_isReachable && (recentBusiness || businessInFlight)) {
        const int before = m_skippedHeartbeatCount++;
        if (before == 0 || m_skippedHeartbeatCount % 15 == 0)
            sessionLog(kMainTag + QStringLiteral("跳过独立心跳: reason=") +
                       (recentBusiness ? QStringLiteral("recent_business_success") : QStringLiteral("business_request_in_flight")) +
                       QStringLiteral(", count=") + QString::number(m_skippedHeartbeatCount));
        scheduleHttpHeartbeat(normalHeartbeatPeriod());
        co_return true;
    }
    m_skippedHeartbeatCount = 0;
    dropSessionTimer(m_heartbeatTimer);
    const quint64 heartbeatGeneration = m_heartbeatGeneration;
    const quint64 networkGeneration = m_networkGeneration;
    const ServiceInfo target = *m_currentDevice;
    const quint64 policyGeneration = m_failurePolicy.generation();
    QPointer<MdnsDeviceProvider> self(this);
    const auto stillCurrent = [&] {
        return self && !m_isDisposed && m_heartbeatGeneration == heartbeatGeneration &&
               m_networkGeneration == networkGeneration && m_currentDevice &&
               m_currentDevice->address == target.address && m_currentDevice->port == target.port &&
               DeviceIdentityPolicy::isSameIdentity(*m_currentDevice, target);
    };

    QString error;
    const bool pathOk = co_await isDeviceAvailableOnCurrentNetwork(target, m_allowRoutedPrivateNetwork,
                                                                   QStringLiteral("heartbeat"), false);
    if (!stillCurrent()) co_return false;
    if (!pathOk) {
        markCurrentDeviceSubnetMismatch(target);
        scheduleHttpHeartbeat(nextOfflineRetryDelay());
        co_return false;
    }
    m_isReachable = true;
    const bool healthy = co_await m_network.httpHealthy(target.address, int(target.httpPort()), kHealthProbeTimeoutMs);
    if (!stillCurrent()) co_return false;
    if (!healthy) error = QStringLiteral("设备 HTTP 健康接口均不可用");
    if (error.isEmpty() && recheck) {
        const auto verdict = co_await verifyExpectedDeviceIdentity(target, QStringLiteral("heartbeat_recovery"));
        if (!stillCurrent()) co_return false;
        if (verdict == IdentityVerification::mismatch) {
            m_identityReverificationPending = true;
            setDeviceFullyOffline(target, QStringLiteral("heartbeat_identity_mismatch"));
            scheduleHttpHeartbeat(nextOfflineRetryDelay());
            co_return false;
        }
        if (verdict == IdentityVerification::unavailable) error = QStringLiteral("设备身份复核不可用");
        else m_identityReverificationPending = false;
    }
    if (error.isEmpty()) {
        recordHttpMainSuccess(target, QStringLiteral("http_heartbeat"), false);
        sessionLog(kMainTag + QStringLiteral("HTTP健康检查成功: ") + target.address);
        scheduleHttpHeartbeat(normalHeartbeatPeriod());
        co_return true;
    }
    if (m_failurePolicy.generation() != policyGeneration) {
        qCDebug(lcSession).noquote() << "[ConnectionHealth] 忽略晚于HTTP成功的旧心跳失败: " +
                                            LogRedactor::redactSensitiveLogText(connectionHealthDiagnosticSummary()) +
                                            ", error=" + error;
        scheduleHttpHeartbeat(normalHeartbeatPeriod());
        co_return isCurrentDeviceHealthy();
    }
    const auto decision = m_failurePolicy.recordFailure(policyGeneration, m_clock.nowMs());
    if (m_allowRoutedPrivateNetwork) m_identityReverificationPending = true;
    sessionLog(kMainTag + QStringLiteral("心跳失败(") + QString::number(m_failurePolicy.consecutiveFailures()) + u'/' +
               QString::number(HttpHeartbeatFailurePolicy::kFailuresBeforeUnavailable) + QStringLiteral("): ") + error);
    if (decision == HttpHeartbeatFailureDecision::retry) {
        scheduleHttpHeartbeat(kHeartbeatRetryMs);
    } else if (decision == HttpHeartbeatFailureDecision::keepOnline && m_isHttpMainOnline) {
        const auto last = m_failurePolicy.lastSuccessAtMs();
        sessionLog(kMainTag + QStringLiteral("弱网软失败，保留在线状态: lastSuccess=") +
                   (last ? QString::number(*last) : QStringLiteral("none")));
        scheduleHttpHeartbeat(normalHeartbeatPeriod());
    } else {
        if (m_isHttpMainOnline) {
            sessionLog(kMainTag + QStringLiteral("心跳连续失败，标记HTTP控制面不可用"));
            setHttpMainUnavailable(QStringLiteral("heartbeat_failed"));
        }
        scheduleHttpHeartbeat(nextOfflineRetryDelay());
    }
    co_return false;
}

QCoro::Task<MdnsDeviceProvider::IdentityVerification> MdnsDeviceProvider::verifyExpectedDeviceIdentity(ServiceInfo device,
                                                                                                      QString reason) {
    const auto expected = cleanSerial(device.sn);
    if (!expected) {
        sessionLog(kMainTag + QStringLiteral("设备身份复核不可用(") + reason + QStringLiteral("): ") + device.address +
                   QStringLiteral(" 缺少期望SN"));
        co_return IdentityVerification::unavailable;
    }
    const auto actual = co_await m_network.httpSerial(device.address, int(device.httpPort()), kHealthProbeTimeoutMs);
    const auto cleaned = cleanSerial(actual);
    if (!cleaned) {
        sessionLog(kMainTag + QStringLiteral("设备身份复核不可用(") + reason + QStringLiteral("): ") + device.address +
                   QStringLiteral(" 未返回SN"));
        co_return IdentityVerification::unavailable;
    }
    const bool matched = DeviceIdentityPolicy::serialsMatch(cleaned, expected);
    sessionLog(kMainTag + QStringLiteral("设备身份复核(") + reason + QStringLiteral("): ") + device.address +
               QStringLiteral(" expected=") + *expected + QStringLiteral(" actual=") + *cleaned +
               QStringLiteral(" matched=") + boolText(matched));
    co_return matched ? IdentityVerification::matched : IdentityVerification::mismatch;
}

void MdnsDeviceProvider::recordHttpMainSuccess(const ServiceInfo& device, const QString& reason, bool isBusinessEvidence) {
    if (m_isDisposed || !m_currentDevice) return;
    if (device.address != m_currentDevice->address || !DeviceIdentityPolicy::isSameIdentity(device, *m_currentDevice))
        return;
    const bool wasUnavailable = !m_isHttpMainOnline;
    const int failuresBefore = m_failurePolicy.consecutiveFailures();
    if (isBusinessEvidence) m_failurePolicy.recordBusinessSuccess(m_clock.nowMs());
    else m_failurePolicy.recordSuccess(m_clock.nowMs());
    m_offlineRetryStep = 0;
    m_isHttpMainOnline = true;
    m_httpMainUnavailableReason.reset();
    markDeviceOnline(*m_currentDevice);
    if (failuresBefore > 0) sessionLog(kMainTag + QStringLiteral("合法HTTP响应关闭软失败窗口: ") + reason);
    if (!wasUnavailable) return;
    qCDebug(lcSession).noquote() << "[ConnectionHealth] 状态变化: unavailable -> online, reason=" + reason + ", " +
                                        LogRedactor::redactSensitiveLogText(connectionHealthDiagnosticSummary());
    sessionLog(kMainTag + QStringLiteral("设备已通过HTTP响应恢复在线: ") + reason);
    notify();
    const QString recovered = reason + QStringLiteral("_recovered");
    Async::startDetached(
        [](MdnsDeviceProvider* p, QString r) -> QCoro::Task<> { co_await p->ensureHttpMainConnectionRegistration(r); }(this, recovered),
        "registration check");
    emit httpMainConnected(recovered);
    if (m_realtimeSessionRequested && !isWebSocketConnected()) {
        Async::startDetached(
            [](MdnsDeviceProvider* p, QString r) -> QCoro::Task<> { co_await p->ensureRealtimeSession(r, true, true); }(this, recovered),
            "realtime session reopen");
    }
}

void MdnsDeviceProvider::setHttpMainUnavailable(const QString& reason, bool notifyListeners) {
    const bool wasOnline = m_isHttpMainOnline;
    m_isHttpMainOnline = false;
    m_httpMainUnavailableReason = reason;
    qCDebug(lcSession).noquote() << "[ConnectionHealth] 状态变化: " +
                                        (wasOnline ? QStringLiteral("online") : QStringLiteral("unavailable")) +
                                        " -> unavailable, reason=" + reason + ", " +
                                        LogRedactor::redactSensitiveLogText(connectionHealthDiagnosticSummary());
    cancelRealtimeSessionRecovery(QStringLiteral("http_unavailable_") + reason, false);
    resetServiceCapabilities();
    sessionLog(kMainTag + QStringLiteral("HTTP控制面不可用，原因: ") + reason);
    if (notifyListeners) notify();
}

void MdnsDeviceProvider::setDeviceFullyOffline(const ServiceInfo& device, const QString& reason) {
    const bool hadSession = m_isHttpMainOnline || m_realtimeSessionRequested || isWebSocketConnected();
    setHttpMainUnavailable(reason, false);
    if (m_currentDevice) markDeviceOffline(*m_currentDevice);
    Q_UNUSED(device);
    m_realtimeSessionRequested = false;
    m_webSocket.clearSessionTargetHost();
    cancelRealtimeSessionRecovery(QStringLiteral("device_offline_") + reason, true);
    m_webSocket.setAutoReconnectEnabled(false);
    m_webSocket.resetReconnectState();
    m_webSocket.disconnect();
    if (hadSession) emit deviceDisconnected();
    sessionLog(kMainTag + QStringLiteral("设备离线，原因: ") + reason);
    notify();
}

void MdnsDeviceProvider::markCurrentDeviceSubnetMismatch(const ServiceInfo& device) {
    const bool wasReachable = m_isReachable;
    m_isReachable = false;
    if (m_isHttpMainOnline || m_realtimeSessionRequested || isWebSocketConnected()) {
        setDeviceFullyOffline(device, QStringLiteral("subnet_mismatch"));
        return;
    }
    if (m_currentDevice) markDeviceOffline(*m_currentDevice);
    if (wasReachable) notify();
}

void MdnsDeviceProvider::markDeviceOffline(ServiceInfo& device) {
    device.isOnline = false;
    for (ServiceInfo& d : m_discoveredDevices)
        if (sameDeviceRecord(d, device)) d.isOnline = false;
}

void MdnsDeviceProvider::markDeviceOnline(ServiceInfo& device) {
    device.isOnline = true;
    device.lastSeen = m_clock.now();
    for (ServiceInfo& d : m_discoveredDevices) {
        if (!sameDeviceRecord(d, device)) continue;
        d.isOnline = true;
        d.lastSeen = device.lastSeen;
    }
}

void MdnsDeviceProvider::handleDeviceHttpSuccess(const DeviceHttpSuccessEvent& event) {
    if (m_isDisposed || !m_currentDevice || !m_isReachable) return;
    if (m_allowRoutedPrivateNetwork &&
        (m_identityReverificationPending || !m_isHttpMainOnline || m_failurePolicy.consecutiveFailures() > 0)) {
        m_identityReverificationPending = true;
        sessionLog(kMainTag + QStringLiteral("忽略待身份复核期间的业务成功响应: ") + event.path);
        return;
    }
    if (event.host != m_currentDevice->address || event.port != m_currentDevice->httpPort() ||
        event.deviceEndpointGeneration != m_api.deviceEndpointGeneration())
        return;
    recordHttpMainSuccess(*m_currentDevice, QStringLiteral("business_http:") + event.path, true);
}

QCoro::Task<bool> MdnsDeviceProvider::checkHttpMainConnectionNow(QString reason,
                                                                 std::optional<quint64> identityVerifiedNetworkGeneration) {
    if (!m_currentDevice || m_isDisposed) co_return false;
    sessionLog(kMainTag + QStringLiteral("立即检查设备状态: ") + reason);
    dropSessionTimer(m_heartbeatTimer);
    QPointer<MdnsDeviceProvider> self(this);
    const bool ok = co_await sendHttpHeartbeat(identityVerifiedNetworkGeneration);
    if (!self) co_return false;
    if (ok && reason == QStringLiteral("app_foreground")) co_await ensureHttpMainConnectionRegistration(reason);
    co_return ok;
}

QCoro::Task<bool> MdnsDeviceProvider::ensureHttpMainConnectionRegistration(QString reason, bool force) {
    if (m_registrationRun) co_return co_await SharedRun::join(m_registrationRun, m_clock);
    auto run = std::make_shared<SharedRun>();
    m_registrationRun = run;
    QPointer<MdnsDeviceProvider> self(this);
    const auto finishRun = [&](bool ok) {
        if (self && m_registrationRun == run) m_registrationRun.reset();
        run->finish(ok);
        return ok;
    };
    if (m_isDisposed || !isCurrentDeviceHealthy()) co_return finishRun(false);
    const ServiceInfo device = *m_currentDevice;
    const auto sameDevice = [&] {
        return self && !m_isDisposed && m_currentDevice && DeviceIdentityPolicy::isSameIdentity(*m_currentDevice, device);
    };
    co_await resolveServiceCapabilities(true);
    if (!sameDevice()) co_return finishRun(false);
    const auto local = m_network.localAddress(device.address);
    if (!local || local->isEmpty()) {
        sessionLog(kMainTag + QStringLiteral("无法恢复逻辑连接(") + reason + QStringLiteral("): 本机IP为空"));
        co_return finishRun(false);
    }
    const QString registered =
        m_serviceCapabilities ? m_serviceCapabilities->phoneIp.value_or(QString()).trimmed() : QString();
    const bool multiPhone = m_serviceCapabilities && m_serviceCapabilities->supportsMultiPhoneHttpControlV1();
    const bool connected = m_serviceCapabilities && m_serviceCapabilities->currentPhoneConnected.value_or(false);
    if (!force && ((multiPhone && connected) || registered == *local)) co_return finishRun(true);
    sessionLog(kMainTag + QStringLiteral("恢复逻辑连接(") + reason + QStringLiteral("): registered=") +
               (registered.isEmpty() ? QStringLiteral("none") : registered) + QStringLiteral(", currentPhoneConnected=") +
               boolText(connected) + QStringLiteral(", local=") + *local);
    const auto reply = co_await m_api.connectToMdnsDevice(apiDeviceFor(device));
    if (reply.ok() && isAcceptedConnectionCode(reply->code) && sameDevice()) {
        co_await resolveServiceCapabilities(true);
        if (self) sessionLog(kMainTag + QStringLiteral("逻辑连接已恢复(") + reason + QStringLiteral("): ") + *local);
        co_return finishRun(true);
    }
    if (self) sessionLog(kMainTag + QStringLiteral("逻辑连接恢复失败(") + reason + u')');
    co_return finishRun(false);
}

void MdnsDeviceProvider::setAppForeground(bool foreground) {
    if (foreground == m_isAppForeground) return;
    m_isAppForeground = foreground;
    if (!foreground) Async::startDetached(stopScanning(QStringLiteral("app_background")), "background scan stop");
    if (!m_currentDevice || m_isDisposed) return;
    if (foreground) {
        Async::startDetached(
            [](MdnsDeviceProvider* p) -> QCoro::Task<> { co_await p->checkHttpMainConnectionNow(QStringLiteral("app_foreground")); }(this),
            "foreground check");
    } else {
        scheduleHttpHeartbeat(kBackgroundHeartbeatMs);
    }
}

// ---- discovery ---------------------------------------------------------------------

std::optional<QString> MdnsDeviceProvider::deviceKey(const ServiceInfo& device) {
    const QString sn = device.sn.value_or(QString()).trimmed();
    if (!sn.isEmpty()) return sn;
    const QString address = device.address.trimmed();
    if (!address.isEmpty()) return address;
    return std::nullopt;
}

bool MdnsDeviceProvider::isForcedOffline(const ServiceInfo& device) {
    const auto key = deviceKey(device);
    if (!key) return false;
    const auto it = m_forcedOfflineUntilMs.find(*key);
    if (it == m_forcedOfflineUntilMs.end()) return false;
    if (*it > m_clock.nowMs()) return true;
    m_forcedOfflineUntilMs.erase(it);
    return false;
}

bool MdnsDeviceProvider::isScanning() const { return m_scanLifecycle.isActive() && m_scanner.isScanning(); }

void MdnsDeviceProvider::reconcileScanLifecycleWithScanner(const QString& reason) {
    if (!m_isInitialized || !m_scanLifecycle.isActive() || m_scanner.isScanning()) return;
    m_scanLifecycle.invalidate();
    m_scanRequested = false;
    m_registry->invalidateSession();
    sessionLog(kSessionTag + QStringLiteral("底层扫描已结束，修正Provider扫描状态: reason=") + reason);
}

QCoro::Task<std::optional<qint64>> MdnsDeviceProvider::beginAndCompleteScan(QString reason) {
    if (!m_isAppForeground) {
        sessionLog(kSessionTag + QStringLiteral("应用在后台，不启动扫描: ") + reason);
        co_return std::nullopt;
    }
    const auto start = m_scanLifecycle.beginStart(qint64(m_networkGeneration));
    if (!start) co_return std::nullopt;
    QPointer<MdnsDeviceProvider> self(this);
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
    co_return start->leaseId;
}

QCoro::Task<> MdnsDeviceProvider::startScanning(QString reason) {
    QPointer<MdnsDeviceProvider> self(this);
    if (!co_await initialize() || !self) co_return;
    reconcileScanLifecycleWithScanner(reason);
    if (m_isDisposed || isScanning()) co_return;
    co_await beginAndCompleteScan(reason);
}

QCoro::Task<std::optional<qint64>> MdnsDeviceProvider::startOrClaimScanning(QString reason) {
    QPointer<MdnsDeviceProvider> self(this);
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

QCoro::Task<> MdnsDeviceProvider::stopScanning(QString reason, std::optional<qint64> expectedLeaseId) {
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
    if (!m_isInitialized) co_return;
    QPointer<MdnsDeviceProvider> self(this);
    co_await m_scanner.stopScanning();
    if (!self) co_return;
    sessionLog(kSessionTag + QStringLiteral("双协议mDNS扫描已停止: operation=") + QString::number(stop->operation) +
               QStringLiteral(", reason=") + reason);
}

void MdnsDeviceProvider::onDevicesChanged(const QList<ServiceInfo>& devices) {
    if (m_isDisposed || !m_scanRequested) return;
    // Only devices that answer over HTTP are published.
    const int session = m_registry->sessionGeneration();
    bool changed = false;
    for (const ServiceInfo& d : devices) {
        changed = m_registry->rememberDiscovered(session, d) || changed;
        if (isForcedOffline(d)) {
            changed = m_registry->removeVerified(session, d) || changed;
            continue;
        }
        Async::startDetached(
            [](DiscoveryCandidateVerifier* v, ServiceInfo c, int s) -> QCoro::Task<> { co_await v->verify(c, s); }(
                m_verifier.get(), d, session),
            "discovery verification");
    }
    sessionLog(kSessionTag + QStringLiteral("双协议扫描器发现 ") + QString::number(devices.size()) +
               QStringLiteral(" 个候选设备"));
    if (changed) onDevicesVerified();
}

void MdnsDeviceProvider::onDevicesVerified() { refreshPublishedDiscoveryDevices(m_registry->verifiedDevices()); }

void MdnsDeviceProvider::onDeviceLost(const ServiceInfo& device) {
    if (m_isDisposed || !m_scanRequested) return;
    const int session = m_registry->sessionGeneration();
    Async::startDetached(
        [](DiscoveryCandidateVerifier* v, ServiceInfo c, int s) -> QCoro::Task<> { co_await v->verify(c, s, true); }(
            m_verifier.get(), device, session),
        "lost device verification");
    if (!m_currentDevice || !sameDeviceRecord(device, *m_currentDevice)) return;
    Async::startDetached(
        [](MdnsDeviceProvider* p) -> QCoro::Task<> { co_await p->checkHttpMainConnectionNow(QStringLiteral("mdns_lost")); }(this),
        "lost announcement check");
}

void MdnsDeviceProvider::refreshPublishedDiscoveryDevices(const QList<ServiceInfo>& devices) {
    if (m_isDisposed) return;
    QList<ServiceInfo> published;
    for (ServiceInfo d : devices) {
        if (isForcedOffline(d)) continue;
        d.sn = cleanSerial(d.sn);
        published.append(d);
    }
    m_discoveredDevices = published;
    if (m_currentDevice && !m_isConnecting) {
        if (const auto announced = findDeviceForReconnect(*m_currentDevice);
            announced && announced->address != m_currentDevice->address && cleanSerial(m_currentDevice->sn)) {
            ServiceInfo moved = *m_currentDevice;
            moved.address = announced->address;
            moved.hostName = announced->hostName;
            moved.port = announced->port;
            setCurrentDevice(moved);
            m_api.setMdnsDevice(moved);
            persistConnectedDeviceHistory(moved, kSessionTag + QStringLiteral("当前设备地址已更新"));
            if (!isWebSocketConnected()) {
                sessionLog(kSessionTag + QStringLiteral("当前未连接，委托外部重连处理"));
                emit reconnectDelegateRequested(moved);
                Async::startDetached(
                    [](MdnsDeviceProvider* p) -> QCoro::Task<> {
                        co_await p->checkHttpMainConnectionNow(QStringLiteral("verified_current_discovery"));
                    }(this),
                    "moved device check");
            }
        }
    }
    notify();
}

void MdnsDeviceProvider::handleConnectivityChange(bool hasLan) {
    if (m_isDisposed) return;
    const quint64 g = ++m_networkGeneration;
    sessionLog(kSessionTag + QStringLiteral("网络连接状态变化: lan=") + boolText(hasLan));
    if (m_currentDevice && m_allowRoutedPrivateNetwork) m_identityReverificationPending = true;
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

void MdnsDeviceProvider::confirmLocalNetworkUnavailable(quint64 g) {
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
        m_isReachable = false;
        setDeviceFullyOffline(*m_currentDevice, QStringLiteral("wifi_disconnected"));
    }
    Async::startDetached(stopScanning(QStringLiteral("network_unavailable")), "network lost scan stop");
    notify();
}

void MdnsDeviceProvider::invalidateTransportsForConfirmedNetworkChange() {
    if (m_activeOperation) {
        dropSessionTimer(m_activeOperation->guard);
        if (!m_activeOperation->token.isCancelled()) m_activeOperation->token.cancel(QStringLiteral("network_changed"));
        QObject::disconnect(m_activeOperation->handleConnection);
        m_activeOperation.reset();
    }
    ++m_connectionGeneration;
    m_isConnecting = false;
    stopHttpHeartbeat();
    NetworkUtils::resetDeviceHttpHealthClients();
    m_api.resetHttpClient();
}

QCoro::Task<> MdnsDeviceProvider::validateCurrentDeviceAfterWifiChange(quint64 g, ServiceInfo device) {
    QPointer<MdnsDeviceProvider> self(this);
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
            m_identityReverificationPending = true;
            invalidateTransportsForConfirmedNetworkChange();
            setDeviceFullyOffline(*m_currentDevice, verdict == IdentityVerification::mismatch
                                                        ? QStringLiteral("wifi_changed_identity_mismatch")
                                                        : QStringLiteral("wifi_changed_identity_unavailable"));
            scheduleHttpHeartbeat(nextOfflineRetryDelay());
            co_return;
        }
        m_identityReverificationPending = false;
    }
    m_isReachable = true;
    co_await checkHttpMainConnectionNow(QStringLiteral("wifi_changed_network_valid"), g);
}

QCoro::Task<> MdnsDeviceProvider::restartDiscoveryAfterNetworkChange(quint64 g) {
    QPointer<MdnsDeviceProvider> self(this);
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

// ---- realtime session ------------------------------------------------------------------

QCoro::Task<bool> MdnsDeviceProvider::ensureRealtimeSession(QString reason, bool forceReconnect,
                                                            bool keepRequestedOnFailure) {
    if (!isCurrentDeviceHealthy()) {
        sessionLog(kSessionTag + QStringLiteral("HTTP主连接离线，无法建立实时会话(") + reason + u')');
        co_return false;
    }
    const ServiceInfo device = *m_currentDevice;
    m_webSocket.setSessionTargetHost(device.address, device.sn.value_or(QString()));
    const bool connected = m_webSocket.status() == WebSocketConnectionStatus::connected;
    if (connected && m_webSocket.serverHost() == device.address && !forceReconnect) {
        m_realtimeSessionRequested = true;
        co_return true;
    }
    QPointer<MdnsDeviceProvider> self(this);
    if (connected) {
        m_webSocket.disconnect();
        co_await m_clock.sleep(kRealtimeReconnectPauseMs);
        if (!self || m_isDisposed) co_return false;
    }
    m_realtimeSessionRequested = true;
    // The session owns recovery with its own back-off; the client's own
    // retries would race it.
    m_webSocket.setAutoReconnectEnabled(false);
    m_webSocket.resetReconnectState();
    const bool ok = co_await m_webSocket.connect(QStringLiteral("ws://") + device.address + u':' +
                                                 QString::number(kWebSocketPort));
    if (!self || m_isDisposed) co_return false;
    if (ok && m_webSocket.serverHost() == (m_currentDevice ? m_currentDevice->address : QString())) {
        m_realtimeBackoff.reset();
        m_webSocket.sendMessage(QString::fromUtf8(OrderedJson{{QStringLiteral("type"), QStringLiteral("queryConnectInfo")}}.toJson()));
    }
    if (!ok && !keepRequestedOnFailure) {
        m_realtimeSessionRequested = false;
        m_webSocket.clearSessionTargetHost();
        cancelRealtimeSessionRecovery(QStringLiteral("connect_failed_") + reason, true);
        m_webSocket.resetReconnectState();
    }
    notify();
    co_return ok;
}

void MdnsDeviceProvider::releaseRealtimeSession(const QString& reason) {
    if (m_realtimeSessionRequested || m_webSocketStatus != WebSocketConnectionStatus::disconnected) {
        sessionLog(kSessionTag + QStringLiteral("释放实时会话(") + reason + u')');
        closeRealtimeSession(QStringLiteral("release_") + reason);
        return;
    }
    m_webSocket.clearSessionTargetHost();
    cancelRealtimeSessionRecovery(QStringLiteral("release_idle_") + reason, true);
}

void MdnsDeviceProvider::onWebSocketStatus(WebSocketConnectionStatus status) {
    m_webSocketStatus = status;
    switch (status) {
    case WebSocketConnectionStatus::disconnected:
        sessionLog(kSessionTag + QStringLiteral("WebSocket实时会话断开，HTTP主连接设备信息保持不变"));
        scheduleRealtimeSessionRecovery(QStringLiteral("websocket_disconnected"));
        break;
    case WebSocketConnectionStatus::connecting:
        cancelRealtimeSessionRecovery(QStringLiteral("websocket_connecting"), false);
        break;
    case WebSocketConnectionStatus::connected:
        if (isWebSocketConnected()) {
            cancelRealtimeSessionRecovery(QStringLiteral("websocket_connected"), true);
        } else {
            sessionLog(kSessionTag + QStringLiteral("忽略非当前目标WebSocket连接: ") +
                       m_webSocket.serverHost().value_or(QStringLiteral("null")) + QStringLiteral(" != ") +
                       currentDeviceAddress());
            scheduleRealtimeSessionRecovery(QStringLiteral("websocket_target_mismatch"));
        }
        break;
    case WebSocketConnectionStatus::reconnecting:
        cancelRealtimeSessionRecovery(QStringLiteral("websocket_internal_reconnecting"), false);
        break;
    case WebSocketConnectionStatus::failed:
        sessionLog(kSessionTag + QStringLiteral("WebSocket实时会话断开，HTTP主连接设备信息保持不变"));
        scheduleRealtimeSessionRecovery(QStringLiteral("websocket_failed"));
        break;
    }
    notify();
}

bool MdnsDeviceProvider::shouldRecoverRealtimeSession() const {
    return !m_isDisposed && m_realtimeSessionRequested && isCurrentDeviceHealthy() && !isWebSocketConnected();
}

void MdnsDeviceProvider::scheduleRealtimeSessionRecovery(const QString& reason) {
    if (!shouldRecoverRealtimeSession() || m_realtimeRecoveryTimer || m_isRecoveringRealtimeSession) return;
    const qint64 delay = m_realtimeBackoff.nextDelayMs();
    const quint64 generation = ++m_realtimeRecoveryGeneration;
    sessionLog(kSessionTag + QStringLiteral("实时会话将在") + QString::number(delay / 1000) +
               QStringLiteral("秒后重新建连(reason=") + reason + QStringLiteral(", nextAttempt=") +
               QString::number(m_realtimeBackoff.attempt()) + u')');
    dropSessionTimer(m_realtimeRecoveryTimer);
    m_realtimeRecoveryTimer = m_clock.createTimer();
    m_realtimeRecoveryTimer->setSingleShot(true);
    connect(m_realtimeRecoveryTimer.get(), &ClockTimer::timeout, this, [this, generation, reason] {
        m_realtimeRecoveryTimer.release()->deleteLater();
        if (generation != m_realtimeRecoveryGeneration || !shouldRecoverRealtimeSession()) return;
        if (m_webSocketStatus == WebSocketConnectionStatus::connecting ||
            m_webSocketStatus == WebSocketConnectionStatus::reconnecting)
            return;
        Async::startDetached(recoverRealtimeSession(reason), "realtime session recovery");
    });
    m_realtimeRecoveryTimer->start(delay);
}

QCoro::Task<> MdnsDeviceProvider::recoverRealtimeSession(QString reason) {
    if (m_isRecoveringRealtimeSession || !shouldRecoverRealtimeSession()) co_return;
    QPointer<MdnsDeviceProvider> self(this);
    m_isRecoveringRealtimeSession = true;
    const int attempt = m_realtimeBackoff.attempt();
    sessionLog(kSessionTag + QStringLiteral("执行实时会话重新建连(reason=") + reason + QStringLiteral(", attempt=") +
               QString::number(attempt) + u')');
    const bool ok = co_await ensureRealtimeSession(QStringLiteral("ws_terminal_failure_") + QString::number(attempt), true, true);
    if (!self) co_return;
    if (ok) cancelRealtimeSessionRecovery(QStringLiteral("reconnected"), true);
    m_isRecoveringRealtimeSession = false;
    if (shouldRecoverRealtimeSession() && m_webSocketStatus != WebSocketConnectionStatus::connecting &&
        m_webSocketStatus != WebSocketConnectionStatus::reconnecting)
        scheduleRealtimeSessionRecovery(QStringLiteral("retry_after_") + reason);
}

void MdnsDeviceProvider::closeRealtimeSession(const QString& reason) {
    m_realtimeSessionRequested = false;
    m_webSocket.clearSessionTargetHost();
    cancelRealtimeSessionRecovery(reason, true);
    m_webSocket.setAutoReconnectEnabled(false);
    m_webSocket.resetReconnectState();
    m_webSocket.disconnect();
}

void MdnsDeviceProvider::handleReconnectFailure() {
    sessionLog(kSessionTag + QStringLiteral("WebSocket重连失败，仅关闭按需实时会话，保留HTTP主连接"));
    closeRealtimeSession(QStringLiteral("device_reconnect_failed"));
    notify();
}

void MdnsDeviceProvider::cancelRealtimeSessionRecovery(const QString& reason, bool resetBackoff) {
    ++m_realtimeRecoveryGeneration;
    if (m_realtimeRecoveryTimer) {
        sessionLog(kSessionTag + QStringLiteral("取消实时会话重新建连: ") + reason);
        dropSessionTimer(m_realtimeRecoveryTimer);
    }
    if (resetBackoff) m_realtimeBackoff.reset();
}

void MdnsDeviceProvider::restoreRequestedRealtimeSessionAfterHttpConnect(const QString& reason) {
    if (!m_realtimeSessionRequested || !isCurrentDeviceHealthy()) return;
    m_webSocket.setSessionTargetHost(m_currentDevice->address, m_currentDevice->sn.value_or(QString()));
    if (isWebSocketConnected()) return;
    Async::startDetached(
        [](MdnsDeviceProvider* p, QString r) -> QCoro::Task<> { co_await p->ensureRealtimeSession(r, false, true); }(this, reason),
        "realtime session restore");
}

// ---- messages -------------------------------------------------------------------------------

void MdnsDeviceProvider::handleWebSocketMessage(const QString& message) {
    if (m_isDisposed) return;
    const QString trimmed = message.trimmed();
    const bool looksJson = (trimmed.startsWith(u'{') && trimmed.endsWith(u'}')) ||
                           (trimmed.startsWith(u'[') && trimmed.endsWith(u']'));
    if (!looksJson) {
        handleTextMessage(message);
        return;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(trimmed.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        sessionLog(kSessionTag + QStringLiteral("解析WebSocket消息失败: ") + error.errorString());
        return;
    }
    if (!doc.isObject()) {
        sessionLog(kSessionTag + QStringLiteral("WebSocket消息格式异常(非Map): ") +
                   LogRedactor::redactSensitiveLogText(QString::fromUtf8(doc.toJson(QJsonDocument::Compact)).left(96)));
        return;
    }
    const QJsonObject object = doc.object();
    const QString type = object.value(u"type").toString();
    const std::optional<QString> status =
        object.value(u"status").isString() ? std::optional<QString>(object.value(u"status").toString()) : std::nullopt;
    const auto has = [&](const char* key) { return object.contains(QLatin1String(key)); };
    const bool scanShape = (has("scanProgress") || has("scan_progress") || has("progress")) && (has("scanPath") || has("path"));
    if (type.isEmpty() && scanShape) {
        emit scanProgressMessage(object);
        return;
    }
    if (type == u"returnConnectInfo") {
        handleReturnConnectInfo(object);
    } else if (type == u"reconnect_failed") {
        handleReconnectFailure();
    } else if (type == u"typeSeekFastRewind") {
        if (object.value(u"progress").isDouble()) emit seekProgress(object.value(u"progress").toInt());
        else sessionLog(kSessionTag + QStringLiteral("快进快退进度缺失"));
    } else if (type == u"play_progress") {
        emit realtimeProgress(object);
    } else if (type == u"search_play_state") {
        // This reply names its request by "requestId" only.
        const QString id = object.value(u"requestId").toVariant().toString().trimmed();
        if (!id.isEmpty()) emit searchPlayStateReceived(id, object);
    } else if (type == u"songAdd" || type == u"collectSong" || type == u"collectArtist" || type == u"addalbum") {
        handleReplyStatus(type, object, status);
    } else if (type == u"pong") {
    } else if (type == u"scan_progress" || type == u"scan_sync_v2_event") {
        emit scanProgressMessage(object);
    } else if (type == u"returnOpticalDriveStatus" || type == u"returnSwitchToOpticalDrive") {
        emit opticalDriveMessage(type, object);
    } else {
        if (scanShape) emit scanProgressMessage(object);
        if (trimmed.contains(QStringLiteral("streamingMedia success")) || trimmed.contains(QStringLiteral("streamingMedia fail")))
            emit streamingAppLaunchReply(trimmed);
        if (has("vsn_music_app") || has("stream_app") || has("netfile_app")) emit streamingAppsLibraryReceived(object);
    }
}

void MdnsDeviceProvider::handleTextMessage(const QString& message) {
    static const QStringList kinds{QStringLiteral("songAdd"), QStringLiteral("collectSong"),
                                   QStringLiteral("collectArtist"), QStringLiteral("addalbum")};
    for (const QString& kind : kinds) {
        if (message == kind + QStringLiteral(" success")) return handleReplyStatus(kind, {}, QStringLiteral("success"));
        if (message == kind + QStringLiteral(" fail")) return handleReplyStatus(kind, {}, QStringLiteral("fail"));
    }
    if (message.startsWith(QStringLiteral("streamingMedia "))) {
        emit streamingAppLaunchReply(message);
        return;
    }
    if (message == u"pong") return;
    sessionLog(kSessionTag + QStringLiteral("未知文本消息: ") + message.left(96));
}

void MdnsDeviceProvider::handleReplyStatus(const QString& kind, const QJsonObject& reply,
                                           const std::optional<QString>& status) {
    if (status != u"success" && status != u"fail") return;
    const auto requestId = PendingRequestTable::responseRequestId(reply);
    const auto pending = m_pendingRequests.take(kind, requestId);
    if (!pending) return;
    const QString id = requestId.value_or(pending->value(u"requestId").toString());
    const bool success = *status == u"success";
    emit requestCompleted(kind, id, success, *pending);
    if (success && kind != u"songAdd") emit favoriteListChanged();
}

void MdnsDeviceProvider::handleReturnConnectInfo(const QJsonObject& message) {
    const auto textOf = [&](const char* key) {
        const QJsonValue v = message.value(QLatin1String(key));
        return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
    };
    const auto name = textOf("device_name");
    const auto model = textOf("device_model");
    const auto ip = textOf("commonIp");
    const auto rawSn = textOf("sn");
    sessionLog(kDeviceInfoTag + QStringLiteral("收到设备信息: name=") + name.value_or(QStringLiteral("null")) +
               QStringLiteral(", model=") + model.value_or(QStringLiteral("null")) + QStringLiteral(", ip=") +
               ip.value_or(QStringLiteral("null")) + QStringLiteral(", sn=") + rawSn.value_or(QStringLiteral("null")));
    if (!m_currentDevice) {
        sessionLog(kDeviceInfoTag + QStringLiteral("当前设备为空，跳过更新"));
        return;
    }
    ServiceInfo next = *m_currentDevice;
    if (name && !name->trimmed().isEmpty()) next.name = name->trimmed();
    if (model && *model != u"UNKNOWN" && !model->trimmed().isEmpty()) next.model = model->trimmed();
    const auto sn = cleanSerial(rawSn);
    if (sn) next.sn = sn;
    setCurrentDevice(next);
    m_api.setMdnsDevice(next);
    if (sn) {
        m_preferences.saveDeviceSn(*sn);
        m_preferences.addDeviceConnectionHistory(*sn + QStringLiteral(" - ") + m_clock.now().toString(Qt::ISODate));
        sessionLog(kDeviceInfoTag + QStringLiteral("保存设备SN码成功: ") + *sn);
    }
    persistConnectedDeviceHistory(next, kDeviceInfoTag + QStringLiteral("更新设备历史成功: ") + next.name);
    // A reported address is adopted only once the device there proves to be this one.
    const QString address = ip.value_or(QString()).trimmed();
    if (!address.isEmpty() && address != next.address && NetworkUtils::isValidIPv4(address) &&
        NetworkUtils::isLocalScopeIPv4(address) && cleanSerial(next.sn)) {
        Async::startDetached(adoptReportedAddress(address, *cleanSerial(next.sn), m_connectionGeneration),
                             "reported address check");
    }
    notify();
    sessionLog(kDeviceInfoTag + QStringLiteral("设备信息更新完成"));
}

QCoro::Task<> MdnsDeviceProvider::adoptReportedAddress(QString address, QString expectedSerial, quint64 generation) {
    QPointer<MdnsDeviceProvider> self(this);
    const int port = m_currentDevice ? int(m_currentDevice->httpPort()) : int(ServiceInfo::kDefaultHttpPort);
    const auto serial = co_await m_network.httpSerial(address, port, kIdentityReadTimeoutMs);
    if (!self || m_isDisposed || generation != m_connectionGeneration || !m_currentDevice) co_return;
    if (!DeviceIdentityPolicy::serialsMatch(cleanSerial(serial), expectedSerial) ||
        !DeviceIdentityPolicy::serialsMatch(m_currentDevice->sn, expectedSerial)) {
        sessionLog(kDeviceInfoTag + QStringLiteral("设备上报地址未通过SN校验，保留原地址: ") + address);
        co_return;
    }
    ServiceInfo next = *m_currentDevice;
    if (next.hostName == next.address) next.hostName = address;
    next.address = address;
    setCurrentDevice(next);
    m_api.setMdnsDevice(next);
    persistConnectedDeviceHistory(next, kDeviceInfoTag + QStringLiteral("更新设备历史成功: ") + next.name);
    notify();
}

// ---- disconnecting and switching -------------------------------------------------------

QCoro::Task<> MdnsDeviceProvider::disconnectDevice() {
    cancelRestartAutoReconnect(QStringLiteral("manual_disconnect"));
    if (m_activeOperation) {
        dropSessionTimer(m_activeOperation->guard);
        if (!m_activeOperation->token.isCancelled()) m_activeOperation->token.cancel(QStringLiteral("manual_disconnect"));
        QObject::disconnect(m_activeOperation->handleConnection);
        m_activeOperation.reset();
        ++m_connectionGeneration;
        m_isConnecting = false;
    }
    const std::optional<ServiceInfo> device = m_currentDevice;
    stopHttpHeartbeat();
    m_api.resetHttpClient();
    m_isHttpMainOnline = false;
    m_isReachable = false;
    m_allowRoutedPrivateNetwork = false;
    m_identityReverificationPending = false;
    setCurrentDevice(std::nullopt);
    resetServiceCapabilities();
    closeRealtimeSession(QStringLiteral("manual_disconnect"));
    emit deviceDisconnected();
    notify();
    if (!device) {
        m_api.clearBonsoirDevice();
        m_api.clearMdnsDevice();
        co_return;
    }
    QPointer<MdnsDeviceProvider> self(this);
    sessionLog(kSessionTag + QStringLiteral("WebSocket连接已断开"));
    // Telling the device is a courtesy: wait at most 1 s for it.
    auto latch = AsyncLatch::create();
    Async::startDetached(
        [](ApiService* api, ApiService::Device d, std::shared_ptr<AsyncLatch> done) -> QCoro::Task<> {
            co_await api->disconnectFromMdnsDevice(d);
            done->open();
        }(&m_api, apiDeviceFor(*device), latch),
        "disconnect notice");
    const bool told = co_await AsyncLatch::wait(latch, m_clock, kDisconnectNoticeMs);
    if (!self) co_return;
    if (told) sessionLog(kSessionTag + QStringLiteral("mDNS设备已断开连接: ") + device->name);
    else sessionLog(kSessionTag + QStringLiteral("断开mDNS设备连接失败: timeout"));
    if (!m_currentDevice) {
        m_api.clearBonsoirDevice();
        m_api.clearMdnsDevice();
    }
}

QCoro::Task<bool> MdnsDeviceProvider::switchToDevice(ServiceInfo device) {
    QPointer<MdnsDeviceProvider> self(this);
    if (!co_await initialize() || !self) co_return false;
    if (m_isSwitchingDevice || m_isConnecting) co_return false;
    const bool hasSerial = cleanSerial(device.sn).has_value();
    ConnectOptions options;
    options.origin = HttpMainConnectionOrigin::manualDeviceList;
    options.requireExpectedIdentity = hasSerial;
    options.allowRoutedPrivateNetwork = hasSerial;
    if (!m_currentDevice || DeviceIdentityPolicy::isSameIdentity(*m_currentDevice, device))
        co_return co_await connectToDevice(device, options);
    m_isSwitchingDevice = true;
    notify();
    co_await disconnectDevice();
    if (!self) co_return false;
    const bool ok = co_await connectToDevice(device, options);
    if (!self) co_return ok;
    m_isSwitchingDevice = false;
    notify();
    co_return ok;
}

void MdnsDeviceProvider::updateCurrentDeviceName(const QString& name) {
    const QString trimmed = name.trimmed();
    if (!m_currentDevice || trimmed.isEmpty() || trimmed == m_currentDevice->name) return;
    const ServiceInfo old = *m_currentDevice;
    ServiceInfo renamed = old;
    renamed.name = trimmed;
    setCurrentDevice(renamed);
    m_api.setMdnsDevice(renamed);
    for (ServiceInfo& d : m_discoveredDevices)
        if (DeviceIdentityPolicy::isSameIdentity(d, old)) d.name = trimmed;
    notify();
    if (!m_preferences.updateDeviceName(renamed.address, trimmed, cleanSerial(renamed.sn)))
        sessionLog(kSessionTag + QStringLiteral("保存设备权威名称失败: write refused"));
    sessionLog(kSessionTag + QStringLiteral("已同步设备权威名称: ") + old.name + QStringLiteral(" -> ") + trimmed);
}

void MdnsDeviceProvider::applyShutdownDisconnect(std::optional<ServiceInfo> device) {
    applyLocalDisconnect(device ? device : m_currentDevice, QStringLiteral("shutdown"), true);
}

void MdnsDeviceProvider::applyRestartDisconnect(std::optional<ServiceInfo> device) {
    const auto target = device ? device : m_currentDevice;
    applyLocalDisconnect(target, QStringLiteral("restart"), false);
    if (target) scheduleRestartAutoReconnect(*target);
}

void MdnsDeviceProvider::applyLocalDisconnect(std::optional<ServiceInfo> device, const QString& reason,
                                              bool forcedOffline) {
    closeRealtimeSession(reason);
    if (device) {
        if (forcedOffline) {
            if (const auto key = deviceKey(*device)) m_forcedOfflineUntilMs.insert(*key, m_clock.nowMs() + kForcedOfflineMs);
            m_discoveredDevices.removeIf([&](const ServiceInfo& d) { return sameDeviceRecord(d, *device); });
            m_registry->removeVerified(m_registry->sessionGeneration(), *device);
        }
        markDeviceOffline(*device);
    }
    m_isHttpMainOnline = false;
    m_isReachable = false;
    m_allowRoutedPrivateNetwork = false;
    m_identityReverificationPending = false;
    setCurrentDevice(std::nullopt);
    resetServiceCapabilities();
    m_isConnecting = false;
    stopHttpHeartbeat();
    m_api.clearBonsoirDevice();
    m_api.clearMdnsDevice();
    emit deviceDisconnected();
    notify();
}

bool MdnsDeviceProvider::isRestartAutoReconnectPending() const {
    return m_restartReconnectTimer != nullptr || m_restartReconnectRunning;
}

void MdnsDeviceProvider::scheduleRestartAutoReconnect(const ServiceInfo& device) {
    const quint64 generation = ++m_restartReconnectGeneration;
    ServiceInfo target = device;
    if (target.port < 1) target.port = ServiceInfo::kDefaultHttpPort;
    target.isOnline = true;
    target.lastSeen = m_clock.now();
    sessionLog(QStringLiteral("[重启自动重连] ") + QString::number(kRestartReconnectDelayMs / 1000) +
               QStringLiteral("s后开始尝试重连: ") + target.name + QStringLiteral(" (") + target.address + u':' +
               QString::number(target.port) + u')');
    dropSessionTimer(m_restartReconnectTimer);
    m_restartReconnectTimer = m_clock.createTimer();
    m_restartReconnectTimer->setSingleShot(true);
    connect(m_restartReconnectTimer.get(), &ClockTimer::timeout, this, [this, target, generation] {
        m_restartReconnectTimer.release()->deleteLater();
        Async::startDetached(runRestartAutoReconnect(target, generation), "restart auto reconnect");
    });
    m_restartReconnectTimer->start(kRestartReconnectDelayMs);
}

QCoro::Task<> MdnsDeviceProvider::runRestartAutoReconnect(ServiceInfo target, quint64 generation) {
    QPointer<MdnsDeviceProvider> self(this);
    const auto current = [&] { return self && !m_isDisposed && generation == m_restartReconnectGeneration; };
    const qint64 deadline = m_clock.nowMs() + kRestartReconnectWindowMs;
    m_restartReconnectRunning = true;
    if (!isScanning()) co_await startScanning(QStringLiteral("restart_auto_reconnect"));
    int attempt = 0;
    while (current()) {
        if (m_clock.nowMs() >= deadline) break;
        if (m_currentDevice) {
            sessionLog(QStringLiteral("[重启自动重连] 当前设备已连接，结束自动重连"));
            m_restartReconnectRunning = false;
            co_return;
        }
        const auto announced = findDeviceForReconnect(target);
        const ServiceInfo candidate = announced ? mergeDeviceForReconnect(target, *announced) : target;
        sessionLog(QStringLiteral("[重启自动重连] 第") + QString::number(++attempt) + QStringLiteral("次尝试: ") +
                   candidate.address + u':' + QString::number(candidate.httpPort()));
        ConnectOptions options;
        options.fromRestartAutoReconnect = true;
        options.requireExpectedIdentity = true;
        options.allowRoutedPrivateNetwork = true;
        const bool ok = co_await connectToDevice(candidate, options);
        if (!current()) {
            if (self) m_restartReconnectRunning = false;
            co_return;
        }
        if (ok) {
            sessionLog(QStringLiteral("[重启自动重连] 重连成功: ") + candidate.address);
            m_restartReconnectRunning = false;
            co_return;
        }
        const qint64 remaining = deadline - m_clock.nowMs();
        if (remaining <= 0) break;
        co_await m_clock.sleep(qMin(kRestartReconnectIntervalMs, remaining));
    }
    if (!self) co_return;
    m_restartReconnectRunning = false;
    if (current()) sessionLog(QStringLiteral("[重启自动重连] 超时未恢复连接"));
}

void MdnsDeviceProvider::cancelRestartAutoReconnect(const QString& reason) {
    ++m_restartReconnectGeneration;
    dropSessionTimer(m_restartReconnectTimer);
    m_restartReconnectRunning = false;
    if (!reason.isEmpty()) sessionLog(QStringLiteral("[重启自动重连] 已取消: ") + reason);
}

// ---- service capabilities ----------------------------------------------------------------

bool MdnsDeviceProvider::isServiceCapabilitiesLoadInFlight() const {
    return m_currentDevice && m_capabilitiesLoad && m_capabilitiesLoad->address == m_currentDevice->address &&
           m_capabilitiesLoad->endpointGeneration == m_api.deviceEndpointGeneration();
}

QCoro::Task<ServiceCapabilitiesProbeResult> MdnsDeviceProvider::resolveServiceCapabilities(bool forceRefresh) {
    if (!forceRefresh && m_serviceCapabilities) co_return ServiceCapabilitiesProbeResult::available(*m_serviceCapabilities);
    co_return co_await loadServiceCapabilities(!forceRefresh);
}

QCoro::Task<ServiceCapabilitiesProbeResult> MdnsDeviceProvider::loadServiceCapabilities(bool allowCachedOnFailure) {
    if (!m_currentDevice) co_return ServiceCapabilitiesProbeResult::failed();
    QPointer<MdnsDeviceProvider> self(this);
    const ServiceInfo device = *m_currentDevice;
    const quint64 endpointGeneration = m_api.deviceEndpointGeneration();
    if (auto load = m_capabilitiesLoad; load && load->address == device.address &&
                                        load->endpointGeneration == endpointGeneration) {
        co_await AsyncLatch::wait(load->latch, m_clock, -1);
        if (allowCachedOnFailure || !load->allowCached) co_return load->result;
        if (!self || !m_currentDevice) co_return ServiceCapabilitiesProbeResult::failed();
    }
    auto load = std::make_shared<CapabilitiesLoad>();
    load->address = device.address;
    load->endpointGeneration = endpointGeneration;
    load->allowCached = allowCachedOnFailure;
    m_capabilitiesLoad = load;
    const auto result = co_await performServiceCapabilitiesProbe(allowCachedOnFailure, endpointGeneration,
                                                                 m_serviceCapabilitiesGeneration, device);
    if (self && m_capabilitiesLoad == load) m_capabilitiesLoad.reset();
    load->result = result;
    load->latch->open();
    co_return result;
}

QCoro::Task<ServiceCapabilitiesProbeResult> MdnsDeviceProvider::performServiceCapabilitiesProbe(
    bool allowCached, quint64 endpointGeneration, quint64 capabilitiesGeneration, ServiceInfo device) {
    QPointer<MdnsDeviceProvider> self(this);
    const auto probe = co_await m_api.probeServiceCapabilities();
    if (!self || m_isDisposed || !m_currentDevice || m_currentDevice->address != device.address ||
        !DeviceIdentityPolicy::isSameIdentity(*m_currentDevice, device) ||
        capabilitiesGeneration != m_serviceCapabilitiesGeneration ||
        endpointGeneration != m_api.deviceEndpointGeneration()) {
        if (self) sessionLog(kSessionTag + QStringLiteral("丢弃过期的服务能力集响应"));
        co_return ServiceCapabilitiesProbeResult::failed();
    }
    if (probe.status == ServiceCapabilitiesProbeStatus::available && probe.capabilities &&
        isAcceptedConnectionCode(probe.capabilities->code)) {
        m_serviceCapabilities = probe.capabilities;
        m_serviceCapabilitiesProbeResult = probe;
        sessionLog(kSessionTag + QStringLiteral("服务能力集: protocol=") +
                   (probe.capabilities->protocolVersion ? QString::number(*probe.capabilities->protocolVersion)
                                                        : QStringLiteral("null")));
        refreshDeviceIdentityViaHttp(*probe.capabilities);
        notify();
        co_return probe;
    }
    if (probe.status == ServiceCapabilitiesProbeStatus::unsupported) {
        m_serviceCapabilities.reset();
        m_serviceCapabilitiesProbeResult = probe;
        sessionLog(kSessionTag + QStringLiteral("服务能力接口不受支持，按旧固件处理"));
        co_return probe;
    }
    sessionLog(kSessionTag + QStringLiteral("未获取到服务能力集，保留已确认能力状态"));
    if (allowCached && m_serviceCapabilities) co_return ServiceCapabilitiesProbeResult::available(*m_serviceCapabilities);
    m_serviceCapabilitiesProbeResult = ServiceCapabilitiesProbeResult::failed();
    co_return m_serviceCapabilitiesProbeResult;
}

void MdnsDeviceProvider::resetServiceCapabilities() {
    ++m_serviceCapabilitiesGeneration;
    m_serviceCapabilities.reset();
    m_serviceCapabilitiesProbeResult = ServiceCapabilitiesProbeResult::failed();
    m_capabilitiesLoad.reset();
}

void MdnsDeviceProvider::refreshServiceCapabilitiesDetached() {
    Async::startDetached(
        [](MdnsDeviceProvider* p) -> QCoro::Task<> { co_await p->resolveServiceCapabilities(true); }(this),
        "capabilities refresh");
}

void MdnsDeviceProvider::refreshDeviceIdentityViaHttp(const ServiceCapabilities& capabilities) {
    if (!m_currentDevice) return;
    const QString name = capabilities.deviceName.value_or(QString()).trimmed();
    const auto sn = cleanSerial(capabilities.sn);
    if (name.isEmpty() && !sn) return;
    ServiceInfo next = *m_currentDevice;
    if (!name.isEmpty()) next.name = name;
    if (sn) next.sn = sn;
    if (next.name == m_currentDevice->name && next.sn == m_currentDevice->sn) {
        if (sn) m_preferences.saveDeviceSn(*sn);
        return;
    }
    setCurrentDevice(next);
    m_api.setMdnsDevice(next);
    persistConnectedDeviceHistory(next, kSessionTag + QStringLiteral("HTTP设备信息已更新: ") + next.name + QStringLiteral(" (") +
                                            next.address + QStringLiteral(") sn=") + next.sn.value_or(QString()));
}
