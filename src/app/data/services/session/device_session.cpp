/*
 * Wires the session to its transports, takes it down again and carries out the ways a player stops
 * being current: a user's disconnect, a switch, an accepted shutdown or restart. These clear the
 * link, the current player and its capabilities, then tell listeners through deviceDisconnected
 * and changed. Control often returns after a suspension, so coroutines hold a QPointer to the
 * session and the restart loop also compares a generation number. Signals from the scanner, the
 * API and the socket arrive only once initialize has run, and dispose ends them.
 */
#include "data/services/session/device_session.h"
#include "data/services/realtime/realtime_message_router.h"
#include "data/services/session/device_session_detail.h"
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
#include "platform/connectivity_plugin.h"
#include <QJsonDocument>
#include <QPointer>

using namespace DeviceSessionDetail;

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

DeviceSession::DeviceSession(ApiService& api, WebSocketService& webSocket, RealtimeMessageRouter& router,
                             DualMdnsScanner& scanner, PreferencesUtils& preferences, Clock& clock, ConnectivityPlugin* connectivity,
                                       Network network, QObject* parent)
    : QObject(parent),
      m_api(api),
      m_webSocket(webSocket),
      m_router(router),
      m_scanner(scanner),
      m_preferences(preferences),
      m_clock(clock),
      m_connectivity(connectivity),
      m_network(std::move(network)) {
    // The transport reads the current player from here; no copy of it is kept.
    m_api.setCurrentDeviceSource(this);
    // Probes the caller left empty fall back to NetworkUtils. This must come before the verifier's
    // probes are filled below, because they are copied from these members.
    if (!m_network.localAddress)
        m_network.localAddress = [](const QString& target) { return NetworkUtils::getLocalIPAddress(target); };
    if (!m_network.tcpReachable) m_network.tcpReachable = &NetworkUtils::isTcpReachable;
    if (!m_network.httpHealthy) m_network.httpHealthy = &NetworkUtils::isDeviceHttpServiceHealthy;
    if (!m_network.httpSerial) m_network.httpSerial = &NetworkUtils::getDeviceHttpSerialNumber;
    // Created before the verifier, which is handed a reference to it. The members are declared in
    // the same order, so the verifier is also destroyed first.
    m_registry = std::make_unique<DiscoveryDeviceRegistry>(m_clock);
    DiscoveryCandidateVerifier::Probes probes;
    probes.localAddress = m_network.localAddress;
    probes.health = m_network.httpHealthy;
    probes.serial = m_network.httpSerial;
    probes.heldOffline = [this](const ServiceInfo& d) { return isHeldOffline(d); };
    m_verifier = std::make_unique<DiscoveryCandidateVerifier>(*m_registry, probes);
    connect(m_verifier.get(), &DiscoveryCandidateVerifier::verifiedDevicesChanged, this,
            &DeviceSession::onDevicesVerified);
}

// An earlier explicit dispose makes this call do nothing.
DeviceSession::~DeviceSession() { dispose(); }


// ---- lifecycle ---------------------------------------------------------------

QCoro::Task<bool> DeviceSession::initialize() {
    if (m_isInitialized) co_return true;
    if (m_isDisposed) co_return false;
    // A caller that finds a run under way shares its result instead of connecting every signal a
    // second time.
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
        connect(&m_scanner, &DualMdnsScanner::devicesChanged, this, &DeviceSession::onDevicesChanged);
        connect(&m_scanner, &DualMdnsScanner::deviceLost, this, &DeviceSession::onDeviceLost);
        sessionLog(kSessionTag + QStringLiteral("双协议mDNS扫描器初始化完成"));
        connect(&m_api, &ApiService::deviceHttpSuccess, this, &DeviceSession::handleDeviceHttpSuccess);
        connect(&m_webSocket, &WebSocketService::statusChanged, this, &DeviceSession::onWebSocketStatus);
        connect(&m_webSocket, &WebSocketService::messageReceived, this, &DeviceSession::handleWebSocketMessage);
        // The signal reports later changes only, so the status the socket already has is read once
        // here.
        m_webSocketStatus = m_webSocket.status();
        m_preferences.init();
        // The socket is owned elsewhere and may outlive the session, hence the guarded pointer.
        // With the session gone the check answers true, so it does not hold back a reconnect.
        QPointer<DeviceSession> guard(this);
        m_webSocket.setSameSubnetCheck([guard](QString host) -> QCoro::Task<bool> {
            if (!guard) co_return true;
            co_return co_await guard->checkSameSubnet(host);
        });
        if (m_connectivity) {
            connect(m_connectivity, &ConnectivityPlugin::connectivityChanged, this,
                    [this](const QList<ConnectivityPlugin::Result>& results) {
                        // The list of networks shrinks to one flag: Wi-Fi or Ethernet anywhere in
                        // it gives true, and an empty list gives false.
                        handleConnectivityChange(hasLocalNetwork(results.contains(ConnectivityPlugin::Result::Wifi),
                                                                 results.contains(ConnectivityPlugin::Result::Ethernet)));
                    });
        }
        m_isInitialized = true;
    } else {
        m_errorMessage = QStringLiteral("初始化失败: ") + error;
    }
    m_initializeRun.reset();  // a failed run is not kept: the next call retries
    // Joined callers are released only after the flag or the error text is set and the run is
    // forgotten, so they see the final state.
    run->finish(ok);
    notify();
    co_return ok;
}

void DeviceSession::dispose() {
    if (m_isDisposed) return;
    // Set before the teardown: from here notify() emits nothing, and a nested call to dispose
    // returns at once.
    m_isDisposed = true;
    dropSessionTimer(m_automaticResumeTimer);
    m_manualLeases.clear();
    if (m_activeOperation) {
        dropSessionTimer(m_activeOperation->guard);
        if (!m_activeOperation->token.isCancelled()) m_activeOperation->token.cancel(QStringLiteral("provider_disposed"));
        QObject::disconnect(m_activeOperation->handleConnection);
        m_activeOperation.reset();
    }
    // Raised even when no attempt was active, so a generation captured before the teardown no
    // longer matches.
    ++m_connectionGeneration;
    m_scanLifecycle.invalidate();
    m_scanRequested = false;
    m_registry->invalidateSession();
    stopHttpHeartbeat();
    cancelRealtimeSessionRecovery(QStringLiteral("dispose"), true);
    cancelRestartAutoReconnect({});
    dropSessionTimer(m_localNetworkLossTimer);
    // Naming this session as receiver drops just its own connections; other listeners of the
    // shared objects keep theirs.
    QObject::disconnect(&m_scanner, nullptr, this, nullptr);
    QObject::disconnect(&m_api, nullptr, this, nullptr);
    QObject::disconnect(&m_webSocket, nullptr, this, nullptr);
    if (m_connectivity) QObject::disconnect(m_connectivity, nullptr, this, nullptr);
    // These undo what initialize set up, so a session that was never initialised leaves the shared
    // socket and scanner alone.
    if (m_isInitialized) {
        m_webSocket.setSameSubnetCheck({});
        m_webSocket.clearSessionTargetHost();
        m_webSocket.disconnect();
        m_scanner.dispose();
        m_api.clearBonsoirDevice();
    }
    // Another session may have registered itself in the meantime; its registration must survive
    // the end of this one.
    if (m_api.currentDeviceSource() == this) m_api.setCurrentDeviceSource(nullptr);
    m_router.pendingRequests().clear();
}

void DeviceSession::notify() {
    if (!m_isDisposed) emit changed();
}

DeviceLinkState DeviceSession::linkState() const {
    // Without a current player the stored state counts only while an attempt or a switch runs. A
    // leftover online, for instance, reads as none.
    if (!m_currentDevice && !m_link.isConnecting() && !m_link.isSwitching()) return DeviceLinkState::none;
    return m_link.state;
}

void DeviceSession::moveLink(DeviceLinkEvent event, const QString& reason) {
    m_link = DeviceLink::next(m_link, event, reason);
}

// The now-playing snapshot survives only when the new record has the same address and the same
// identity. The endpoint generation rises regardless, so even a rename through
// updateCurrentDeviceName counts as a new one.
void DeviceSession::setCurrentDevice(const std::optional<ServiceInfo>& device) {
    // A snapshot belongs to the player it was read from.
    if (!device || !m_currentDevice || device->address != m_currentDevice->address ||
        !DeviceIdentityPolicy::isSameIdentity(*device, *m_currentDevice))
        m_nowPlayingV2Snapshot.reset();
    m_currentDevice = device;
    ++m_endpointGeneration;
}

std::optional<ServiceInfo> DeviceSession::currentDevice() const {
    std::optional<ServiceInfo> out = m_currentDevice;
    if (out) out->isOnline = m_link.isOnline();
    return out;
}

CurrentDevice DeviceSession::currentDeviceValue() const {
    CurrentDevice out;
    // An identity exists only while m_currentDevice is set, which is what permits the dereferences
    // below. Without a player the address, port, serial and name keep their defaults, but the
    // generations are still filled in.
    if (const auto identity = currentDeviceEndpointIdentity()) {
        out.address = m_currentDevice->address;
        out.port = int(m_currentDevice->httpPort());
        out.serial = identity->normalizedSn();
        out.name = m_currentDevice->name;
    }
    out.generation = m_connectionGeneration;
    out.endpointGeneration = m_endpointGeneration;
    out.capabilities = m_serviceCapabilities;
    out.nowPlayingV2 = m_nowPlayingV2Snapshot;
    return out;
}

QMetaObject::Connection DeviceSession::observeCurrentDevice(QObject* context, std::function<void()> onChange) {
    return connect(this, &DeviceSession::changed, context, std::move(onChange));
}

QMetaObject::Connection DeviceSession::observeDeviceDisconnected(QObject* context, std::function<void()> onDisconnect) {
    return connect(this, &DeviceSession::deviceDisconnected, context, std::move(onDisconnect));
}

std::optional<NowPlayingSnapshot> DeviceSession::acceptNowPlayingV2Snapshot(const NowPlayingSnapshot& snapshot) {
    // Revisions are comparable only within one service instance. With revision 7 held, revision 5
    // of the same instance is refused and 7 is returned; another 7 replaces it, and so does
    // revision 1 of a different instance.
    if (m_nowPlayingV2Snapshot && m_nowPlayingV2Snapshot->serviceInstanceId == snapshot.serviceInstanceId &&
        snapshot.snapshotRevision < m_nowPlayingV2Snapshot->snapshotRevision)
        return m_nowPlayingV2Snapshot;
    m_nowPlayingV2Snapshot = snapshot;
    return m_nowPlayingV2Snapshot;
}

// ---- state -------------------------------------------------------------------------

bool DeviceSession::isWebSocketConnected() const {
    // A connected socket may still point at another host, so it counts only when its host is the
    // current player's address.
    return m_isInitialized && m_webSocketStatus == WebSocketConnectionStatus::connected && m_currentDevice &&
           m_webSocket.serverHost() == m_currentDevice->address;
}

bool DeviceSession::isCurrentDeviceHealthy() const {
    return linkState() == DeviceLinkState::online;
}

bool DeviceSession::hasConfirmedHttpMainFailure() const {
    // A reason is required, so a first attempt without one is not a failure. DeviceLink::next
    // keeps the reason through connectStarted, so a failure known before an attempt still answers
    // true during it.
    return m_currentDevice && !isCurrentDeviceHealthy() && !m_link.reason.isEmpty();
}

std::optional<DeviceEndpointIdentity> DeviceSession::currentDeviceEndpointIdentity() const {
    if (!m_currentDevice) return std::nullopt;
    std::optional<QString> sn = m_currentDevice->sn;
    if (m_serviceCapabilities && m_serviceCapabilities->sn && !m_serviceCapabilities->sn->trimmed().isEmpty())
        sn = m_serviceCapabilities->sn;
    // The transport is the same fixed word however the player was found, so equal hosts and ports
    // give equal endpoint keys.
    return DeviceEndpointIdentity(QStringLiteral("mdns"), m_currentDevice->address, m_currentDevice->httpPort(), sn);
}

QString DeviceSession::connectionHealthContext() const {
    const auto identity = currentDeviceEndpointIdentity();
    const QString endpoint = identity ? identity->endpointKey() : QStringLiteral("null");
    const QString serial =
        identity ? identity->normalizedSn().value_or(QStringLiteral("null")) : QStringLiteral("null");
    // The five parts form one comparable string: a new endpoint, serial or generation makes it
    // differ from one taken earlier. A missing serial shows as "null", as in endpoint|null|4|2|9.
    return QStringList{endpoint, serial, QString::number(m_connectionGeneration), QString::number(m_networkGeneration),
                       QString::number(m_heartbeatGeneration)}
        .join(u'|');
}

QString DeviceSession::connectionHealthDiagnosticSummary() const {
    // Shown as an age: a success at 9'500 read at 12'000 prints "2500ms ago", and no success yet
    // prints "null".
    const auto last = m_failurePolicy.lastSuccessAtMs();
    return QStringLiteral("target=") +
           (m_currentDevice ? m_currentDevice->address + u':' + QString::number(m_currentDevice->port)
                            : QStringLiteral("null")) +
           QStringLiteral(", operation=") + QString::number(m_connectionGeneration) + QStringLiteral(", network=") +
           QString::number(m_networkGeneration) + QStringLiteral(", foreground=") + boolText(m_isAppForeground) +
           QStringLiteral(", httpOnline=") + boolText(m_link.isOnline()) + QStringLiteral(", checking=") +
           boolText(m_heartbeatInFlight != nullptr) + QStringLiteral(", lastSuccess=") +
           (last ? QString::number(m_clock.nowMs() - *last) + QStringLiteral("ms ago") : QStringLiteral("null")) +
           QStringLiteral(", failures=") + QString::number(m_failurePolicy.consecutiveFailures()) +
           QStringLiteral(", unavailableReason=") + (m_link.reason.isEmpty() ? QStringLiteral("null") : m_link.reason);
}


// ---- disconnecting and switching -------------------------------------------------------

QCoro::Task<> DeviceSession::disconnectDevice() {
    // Must come first, or a pending restart reconnect could bring back the player the user is
    // leaving.
    cancelRestartAutoReconnect(QStringLiteral("manual_disconnect"));
    if (m_activeOperation) {
        dropSessionTimer(m_activeOperation->guard);
        if (!m_activeOperation->token.isCancelled()) m_activeOperation->token.cancel(QStringLiteral("manual_disconnect"));
        QObject::disconnect(m_activeOperation->handleConnection);
        m_activeOperation.reset();
        // Raised only when an attempt was abandoned; disconnecting an idle link keeps the number.
        ++m_connectionGeneration;
    }
    // Copied because the current player is cleared below, while the notice to the device still
    // needs its record.
    const std::optional<ServiceInfo> device = m_currentDevice;
    stopHttpHeartbeat();
    m_api.resetHttpClient();
    moveLink(DeviceLinkEvent::cleared);
    m_allowRoutedPrivateNetwork = false;
    setCurrentDevice(std::nullopt);
    resetServiceCapabilities();
    closeRealtimeSession(QStringLiteral("manual_disconnect"));
    // Listeners learn of the disconnect before the notice is sent, so a silent device does not
    // delay the screens. The signal is emitted even if nothing was current.
    emit deviceDisconnected();
    notify();
    if (!device) {
        m_api.clearBonsoirDevice();
        ++m_endpointGeneration;
        co_return;
    }
    QPointer<DeviceSession> self(this);
    sessionLog(kSessionTag + QStringLiteral("WebSocket连接已断开"));
    // Telling the device is a courtesy: wait at most 1 s for it.
    auto latch = AsyncLatch::create();
    // The coroutine takes its inputs as parameters because those are kept in its frame, whereas
    // captures would die with the temporary lambda at its first suspension. The shared latch
    // likewise stays alive for a reply that arrives after the wait has ended.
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
    // A new player may have become current during the wait; clearing the API's device then would
    // take it from that player.
    if (!m_currentDevice) {
        m_api.clearBonsoirDevice();
        ++m_endpointGeneration;
    }
}

QCoro::Task<bool> DeviceSession::switchToDevice(ServiceInfo device) {
    QPointer<DeviceSession> self(this);
    if (!co_await initialize() || !self) co_return false;
    // Checked after initialize, which may suspend. A second request is refused with false, not
    // queued.
    if (isSwitchingDevice() || isConnecting()) co_return false;
    // A cleaned serial is what the expected identity can be checked against, so only with one does
    // the switch demand that identity and allow a routed network.
    const bool hasSerial = cleanSerial(device.sn).has_value();
    ConnectOptions options;
    options.origin = HttpMainConnectionOrigin::manualDeviceList;
    options.requireExpectedIdentity = hasSerial;
    options.allowRoutedPrivateNetwork = hasSerial;
    // With no current player, or the same one picked again, there is nobody to let go, so the
    // switching state is skipped.
    if (!m_currentDevice || DeviceIdentityPolicy::isSameIdentity(*m_currentDevice, device))
        co_return co_await connectToDevice(device, options);
    // Must precede the disconnect: the cleared event inside it keeps a switching link switching.
    // Otherwise the state would read none while the old player is told, which can take 1 s.
    moveLink(DeviceLinkEvent::switchStarted);
    notify();
    co_await disconnectDevice();
    if (!self) co_return false;
    const bool ok = co_await connectToDevice(device, options);
    if (!self) co_return ok;
    // Takes effect only if the link is still switching, for example when the attempt ended without
    // ever starting. A link that is already online stays online.
    moveLink(DeviceLinkEvent::switchEnded);
    notify();
    co_return ok;
}

void DeviceSession::updateCurrentDeviceName(const QString& name) {
    const QString trimmed = name.trimmed();
    if (!m_currentDevice || trimmed.isEmpty() || trimmed == m_currentDevice->name) return;
    // Kept because setCurrentDevice replaces the stored record, and the discovered list is matched
    // against the old one.
    const ServiceInfo old = *m_currentDevice;
    ServiceInfo renamed = old;
    renamed.name = trimmed;
    setCurrentDevice(renamed);
    for (ServiceInfo& d : m_discoveredDevices)
        if (DeviceIdentityPolicy::isSameIdentity(d, old)) d.name = trimmed;
    notify();
    // Saving comes last and a refused write is only logged, so the new name stays in use for this
    // session.
    if (!m_preferences.updateDeviceName(renamed.address, trimmed, cleanSerial(renamed.sn)))
        sessionLog(kSessionTag + QStringLiteral("保存设备权威名称失败: write refused"));
    sessionLog(kSessionTag + QStringLiteral("已同步设备权威名称: ") + old.name + QStringLiteral(" -> ") + trimmed);
}

void DeviceSession::applyShutdownDisconnect(std::optional<ServiceInfo> device) {
    applyLocalDisconnect(device ? device : m_currentDevice, QStringLiteral("shutdown"), true);
}

void DeviceSession::applyRestartDisconnect(std::optional<ServiceInfo> device) {
    // Resolved before the disconnect clears the current player; the reconnect below still needs to
    // know whom to look for.
    const auto target = device ? device : m_currentDevice;
    // A restarting player is expected back, so it is not forced offline: a 30 s hold would outlast
    // the first reconnect attempt, due after 8 s.
    applyLocalDisconnect(target, QStringLiteral("restart"), false);
    if (target) scheduleRestartAutoReconnect(*target);
}

void DeviceSession::applyLocalDisconnect(std::optional<ServiceInfo> device, const QString& reason,
                                              bool forcedOffline) {
    closeRealtimeSession(reason);
    if (device) {
        if (forcedOffline) {
            // At clock time 100'000 the hold runs until 130'000. A device without a key gets no
            // hold but still leaves both lists below.
            if (const auto key = deviceKey(*device)) m_forcedOfflineUntilMs.insert(*key, m_clock.nowMs() + kForcedOfflineMs);
            m_discoveredDevices.removeIf([&](const ServiceInfo& d) { return sameDeviceRecord(d, *device); });
            m_registry->removeVerified(m_registry->sessionGeneration(), *device);
        }
        markDeviceOffline(*device);
    }
    moveLink(DeviceLinkEvent::cleared);
    m_allowRoutedPrivateNetwork = false;
    setCurrentDevice(std::nullopt);
    resetServiceCapabilities();
    stopHttpHeartbeat();
    m_api.clearBonsoirDevice();
    ++m_endpointGeneration;
    emit deviceDisconnected();
    notify();
}

bool DeviceSession::isRestartAutoReconnectPending() const {
    // The two flags cover two phases: the timer while waiting for the first attempt, then the
    // running loop. The timeout handler clears the first just before the loop sets the second.
    return m_restartReconnectTimer != nullptr || m_restartReconnectRunning;
}

void DeviceSession::scheduleRestartAutoReconnect(const ServiceInfo& device) {
    // A loop from an earlier restart holds the old number and stops at its next check, so the
    // newest target wins.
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
        // The timer is still emitting its timeout, so it cannot be destroyed here; deleteLater
        // also keeps this lambda's captures alive until it returns. Releasing the pointer marks
        // the waiting phase as over.
        m_restartReconnectTimer.release()->deleteLater();
        Async::startDetached(runRestartAutoReconnect(target, generation), "restart auto reconnect");
    });
    m_restartReconnectTimer->start(kRestartReconnectDelayMs);
}

QCoro::Task<> DeviceSession::runRestartAutoReconnect(ServiceInfo target, quint64 generation) {
    QPointer<DeviceSession> self(this);
    // The pointer is tested first because the other two conditions read members of the session.
    // Evaluate this again after each suspension.
    const auto current = [&] { return self && !m_isDisposed && generation == m_restartReconnectGeneration; };
    // The window opens when the loop starts, not when the restart was accepted, so it closes about
    // 8 + 90 = 98 s after the latter.
    const qint64 deadline = m_clock.nowMs() + kRestartReconnectWindowMs;
    m_restartReconnectRunning = true;
    if (!isScanning()) co_await startScanning(QStringLiteral("restart_auto_reconnect"));
    int attempt = 0;
    while (current()) {
        if (m_clock.nowMs() >= deadline) break;
        // Another route, such as the user picking a player, may have connected during the sleep;
        // that connection is left alone.
        if (m_currentDevice) {
            sessionLog(QStringLiteral("[重启自动重连] 当前设备已连接，结束自动重连"));
            m_restartReconnectRunning = false;
            co_return;
        }
        // The player may return under another address, so a fresh announcement is merged into the
        // target each round. Without one the last known address is tried.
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
        // The last sleep is cut to fit: with 2'000 ms left it lasts 2 s, not 5 s. An attempt begun
        // in time may still end after the deadline, which leaves nothing to sleep.
        const qint64 remaining = deadline - m_clock.nowMs();
        if (remaining <= 0) break;
        co_await m_clock.sleep(qMin(kRestartReconnectIntervalMs, remaining));
    }
    if (!self) co_return;
    m_restartReconnectRunning = false;
    if (current()) sessionLog(QStringLiteral("[重启自动重连] 超时未恢复连接"));
}

void DeviceSession::cancelRestartAutoReconnect(const QString& reason) {
    // A loop suspended in a sleep or an attempt cannot be stopped directly; the new number makes
    // it leave when it resumes.
    ++m_restartReconnectGeneration;
    dropSessionTimer(m_restartReconnectTimer);
    m_restartReconnectRunning = false;
    // An empty reason, as passed by dispose, cancels without a log line.
    if (!reason.isEmpty()) sessionLog(QStringLiteral("[重启自动重连] 已取消: ") + reason);
}
#include "moc_device_session.cpp"
