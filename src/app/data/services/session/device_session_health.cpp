/*
 * Decides whether the current device is online, from a self-rearming HTTP heartbeat and from the
 * success events of ordinary device requests. A heartbeat checks the network path, then HTTP
 * health, then the serial number if an identity recheck is due, and feeds the outcome to the link
 * state and the failure policy. Both kinds of success meet in recordHttpMainSuccess; losing the
 * device goes through setHttpMainUnavailable or the more thorough setDeviceFullyOffline. State can
 * change during an await, so the coroutines compare a QPointer, generation counters or the device
 * identity before they act on a result.
 */
#include "data/services/session/device_session.h"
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

// ---- heartbeat ----------------------------------------------------------------------------

qint64 DeviceSession::normalHeartbeatPeriod() const {
    // Read each time a timer is armed, so a foreground change does not alter a timer that is
    // already running; setAppForeground deals with that one.
    return m_isAppForeground ? kForegroundHeartbeatMs : kBackgroundHeartbeatMs;
}

// Returns the current step and then advances it, stopping at the last entry. From step 0,
// successive calls give 2000, 5000, 10000 and then 10000 again, until a success or a heartbeat
// restart sets the step back to 0.
qint64 DeviceSession::nextOfflineRetryDelay() {
    static constexpr qint64 kDelays[] = {2'000, 5'000, 10'000};
    const qint64 delay = kDelays[qMin(m_offlineRetryStep, 2)];
    m_offlineRetryStep = qMin(m_offlineRetryStep + 1, 2);
    return delay;
}

void DeviceSession::startHttpHeartbeat() {
    stopHttpHeartbeat();
    // Has to follow the stop, which resets the failure policy and would wipe this success. An
    // online link thus starts its new heartbeat series with a fresh last-success time.
    if (m_link.isOnline()) m_failurePolicy.recordSuccess(m_clock.nowMs());
    m_offlineRetryStep = 0;
    scheduleHttpHeartbeat(normalHeartbeatPeriod());
}

// Cancels the timer and disowns a heartbeat that is already suspended in an await. The raised
// generation makes that heartbeat's stillCurrent() fail, so it returns false without moving the
// link or arming another timer. Its own run object still completes, which releases the callers
// that joined it.
void DeviceSession::stopHttpHeartbeat() {
    dropSessionTimer(m_heartbeatTimer);
    ++m_heartbeatGeneration;
    m_heartbeatInFlight.reset();
    m_heartbeatInFlightContext.clear();
    m_failurePolicy.reset();
    m_offlineRetryStep = 0;
    m_skippedHeartbeatCount = 0;
}

// Holds one pending heartbeat at most: arming again replaces the earlier timer. Without a device
// nothing is armed, so the chain of heartbeats ends until something schedules it again.
void DeviceSession::scheduleHttpHeartbeat(qint64 delayMs) {
    if (m_isDisposed || !m_currentDevice) return;
    dropSessionTimer(m_heartbeatTimer);
    m_heartbeatTimer = m_clock.createTimer();
    m_heartbeatTimer->setSingleShot(true);
    connect(m_heartbeatTimer.get(), &ClockTimer::timeout, this, [this] {
        // The timer is emitting this very signal, so it is handed to deleteLater instead of being
        // destroyed here. Releasing it also leaves the member empty before the heartbeat arms its
        // successor.
        m_heartbeatTimer.release()->deleteLater();
        // The session is passed as a parameter because parameters are copied into the coroutine
        // frame. A captured pointer would live in the temporary lambda object, which is gone by
        // the time the coroutine resumes.
        Async::startDetached([](DeviceSession* p) -> QCoro::Task<> { co_await p->sendHttpHeartbeat(); }(this),
                             "http heartbeat");
    });
    m_heartbeatTimer->start(delayMs);
}

// Lets overlapping callers share one probe. Sharing depends on the health context string: a caller
// with the same context waits for the running result, while a changed context starts its own run
// and takes over the in-flight slot.
QCoro::Task<bool> DeviceSession::sendHttpHeartbeat(std::optional<quint64> identityVerifiedNetworkGeneration) {
    const QString context = connectionHealthContext();
    if (m_heartbeatInFlight && m_heartbeatInFlightContext == context)
        co_return co_await SharedRun::join(m_heartbeatInFlight, m_clock);
    auto run = std::make_shared<SharedRun>();
    m_heartbeatInFlight = run;
    m_heartbeatInFlightContext = context;
    QPointer<DeviceSession> self(this);
    const bool ok = co_await performHttpHeartbeat(identityVerifiedNetworkGeneration, run);
    // The slot may have been cleared by stopHttpHeartbeat or taken by a newer run during the
    // await, so it is emptied only if it still holds this run.
    if (self && m_heartbeatInFlight == run) {
        m_heartbeatInFlight.reset();
        m_heartbeatInFlightContext.clear();
    }
    // Uses the local shared pointer, not a member, so joined callers get their answer even when
    // the session has been destroyed meanwhile.
    run->finish(ok);
    co_return ok;
}

QCoro::Task<bool> DeviceSession::performHttpHeartbeat(std::optional<quint64> verifiedGeneration,
                                                           std::shared_ptr<SharedRun>) {
    if (!m_currentDevice || m_isDisposed) co_return false;
    // An identity check made by the caller counts only for the network it was made on. If it was
    // verified at generation 4 and the network is now at 5, the serial is asked for again.
    const bool vouched = verifiedGeneration && *verifiedGeneration == m_networkGeneration;
    // On routed private networks an answering address is not enough proof after a doubt, an
    // offline spell or a failure, so the serial must be confirmed before the link counts as
    // recovered.
    const bool recheck = m_allowRoutedPrivateNetwork && !vouched &&
                         (m_link.identityRecheckDue() || !m_link.isOnline() || m_failurePolicy.consecutiveFailures() > 0);
    const qint64 now = m_clock.nowMs();
    const bool recentBusiness = m_failurePolicy.hasRecentBusinessSuccess(now);
    std::optional<qint64> oldestInFlight;
    // Converts a wall-clock start time to the scale of nowMs(). With now at 50000 and a request
    // begun 3000 ms ago, the result is 47000, which the policy can compare with now.
    if (const auto started = m_api.oldestActiveDeviceHttpRequestStartedAt())
        oldestInFlight = now - started->msecsTo(m_clock.now());
    const bool businessInFlight = m_failurePolicy.shouldSuppressForBusinessRequestInFlight(oldestInFlight, now);
    // Ordinary traffic stands in for the probe while the link is already good, and the caller gets
    // true without any request being sent. A due identity recheck rules this out, since other
    // traffic does not confirm the serial.
    if (!recheck && m_link.isOnline() && m_link.isReachable() && (recentBusiness || businessInFlight)) {
        const int before = m_skippedHeartbeatCount++;
        // Thins out the log: the first skip is written, then those where the counter reaches 15,
        // 30, 45 and so on. A real probe sets the counter back to 0.
        if (before == 0 || m_skippedHeartbeatCount % 15 == 0)
            sessionLog(kMainTag + QStringLiteral("跳过独立心跳: reason=") +
                       (recentBusiness ? QStringLiteral("recent_business_success") : QStringLiteral("business_request_in_flight")) +
                       QStringLiteral(", count=") + QString::number(m_skippedHeartbeatCount));
        scheduleHttpHeartbeat(normalHeartbeatPeriod());
        co_return true;
    }
    m_skippedHeartbeatCount = 0;
    // An immediate check can arrive while a timer is still armed. Dropping it here avoids a second
    // probe, and the outcomes below arm the next one, apart from the exits for a stale run.
    dropSessionTimer(m_heartbeatTimer);
    const quint64 heartbeatGeneration = m_heartbeatGeneration;
    const quint64 networkGeneration = m_networkGeneration;
    const ServiceInfo target = *m_currentDevice;
    // Taken before the first await so that a failure can later be recognised as older than a
    // success recorded in the meantime.
    const quint64 policyGeneration = m_failurePolicy.generation();
    QPointer<DeviceSession> self(this);
    // Tests self first, because the remaining conditions read members of the session. A changed
    // address, port, identity, network or heartbeat series makes the result worthless, and the run
    // then leaves without scheduling: whatever replaced it owns the next timer.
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
    // A lost path skips the failure count altogether and takes the subnet route at once, with the
    // 2, 5, 10 second retry steps instead of the normal period.
    if (!pathOk) {
        markCurrentDeviceSubnetMismatch(target);
        scheduleHttpHeartbeat(nextOfflineRetryDelay());
        co_return false;
    }
    moveLink(DeviceLinkEvent::pathConfirmed);
    const bool healthy = co_await m_network.httpHealthy(target.address, int(target.httpPort()), kHealthProbeTimeoutMs);
    if (!stillCurrent()) co_return false;
    if (!healthy) error = QStringLiteral("设备 HTTP 健康接口均不可用");
    // The serial is requested only after the health probe passed, so an unreachable device costs
    // one timeout here, not two.
    if (error.isEmpty() && recheck) {
        const auto verdict = co_await verifyExpectedDeviceIdentity(target, QStringLiteral("heartbeat_recovery"));
        if (!stillCurrent()) co_return false;
        // Another device answering is conclusive, so the session goes offline immediately. An
        // unreadable serial proves nothing and is treated below as an ordinary heartbeat failure.
        if (verdict == IdentityVerification::mismatch) {
            moveLink(DeviceLinkEvent::identityDoubted);
            setDeviceFullyOffline(target, QStringLiteral("heartbeat_identity_mismatch"));
            scheduleHttpHeartbeat(nextOfflineRetryDelay());
            co_return false;
        }
        if (verdict == IdentityVerification::unavailable) error = QStringLiteral("设备身份复核不可用");
        else moveLink(DeviceLinkEvent::identitySettled);
    }
    if (error.isEmpty()) {
        recordHttpMainSuccess(target, QStringLiteral("http_heartbeat"), false);
        sessionLog(kMainTag + QStringLiteral("HTTP健康检查成功: ") + target.address);
        scheduleHttpHeartbeat(normalHeartbeatPeriod());
        co_return true;
    }
    // The policy moved on while this probe was waiting, for instance through a business response.
    // Counting the older failure now would work against newer evidence, so the answer is the
    // present health of the link.
    if (m_failurePolicy.generation() != policyGeneration) {
        qCDebug(lcSession).noquote() << "[ConnectionHealth] 忽略晚于HTTP成功的旧心跳失败: " +
                                            LogRedactor::redactSensitiveLogText(connectionHealthDiagnosticSummary()) +
                                            ", error=" + error;
        scheduleHttpHeartbeat(normalHeartbeatPeriod());
        co_return isCurrentDeviceHealthy();
    }
    const auto decision = m_failurePolicy.recordFailure(policyGeneration, m_clock.nowMs());
    // Sends the next heartbeat through the serial check, since the address may be answered by a
    // different device once it responds again.
    if (m_allowRoutedPrivateNetwork) moveLink(DeviceLinkEvent::identityDoubted);
    sessionLog(kMainTag + QStringLiteral("心跳失败(") + QString::number(m_failurePolicy.consecutiveFailures()) + u'/' +
               QString::number(HttpHeartbeatFailurePolicy::kFailuresBeforeUnavailable) + QStringLiteral("): ") + error);
    // Three outcomes follow: a quick retry while the policy wants more evidence, the normal period
    // when it tolerates the failure and the link is online, and otherwise the offline steps. A
    // keepOnline decision on a link that is already offline also lands in the last branch.
    if (decision == HttpHeartbeatFailureDecision::retry) {
        scheduleHttpHeartbeat(kHeartbeatRetryMs);
    } else if (decision == HttpHeartbeatFailureDecision::keepOnline && m_link.isOnline()) {
        const auto last = m_failurePolicy.lastSuccessAtMs();
        sessionLog(kMainTag + QStringLiteral("弱网软失败，保留在线状态: lastSuccess=") +
                   (last ? QString::number(*last) : QStringLiteral("none")));
        scheduleHttpHeartbeat(normalHeartbeatPeriod());
    } else {
        // Only the change from online runs the teardown; later failures just wait longer, so
        // listeners are not told again each time.
        if (m_link.isOnline()) {
            sessionLog(kMainTag + QStringLiteral("心跳连续失败，标记HTTP控制面不可用"));
            setHttpMainUnavailable(QStringLiteral("heartbeat_failed"));
        }
        scheduleHttpHeartbeat(nextOfflineRetryDelay());
    }
    co_return false;
}

// Answers with three values so that missing evidence is never taken for a different device. A
// missing expected serial returns before any request, an empty or unusable reply is unavailable as
// well, and mismatch needs two usable serials that differ.
QCoro::Task<DeviceSession::IdentityVerification> DeviceSession::verifyExpectedDeviceIdentity(ServiceInfo device,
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

// The common end of a good heartbeat and a good business request. It closes the failure window on
// every accepted call, but restores registration and the realtime session only when the link was
// offline before.
void DeviceSession::recordHttpMainSuccess(const ServiceInfo& device, const QString& reason, bool isBusinessEvidence) {
    if (m_isDisposed || !m_currentDevice) return;
    // Drops a late success that belongs to a previously selected device or to an address the
    // current device no longer uses.
    if (device.address != m_currentDevice->address || !DeviceIdentityPolicy::isSameIdentity(device, *m_currentDevice))
        return;
    // Both values are read before the policy and the link are updated below, because those updates
    // erase them.
    const bool wasUnavailable = !m_link.isOnline();
    const int failuresBefore = m_failurePolicy.consecutiveFailures();
    if (isBusinessEvidence) m_failurePolicy.recordBusinessSuccess(m_clock.nowMs());
    else m_failurePolicy.recordSuccess(m_clock.nowMs());
    m_offlineRetryStep = 0;
    moveLink(DeviceLinkEvent::httpSucceeded);
    markDeviceOnline(*m_currentDevice);
    if (failuresBefore > 0) sessionLog(kMainTag + QStringLiteral("合法HTTP响应关闭软失败窗口: ") + reason);
    if (!wasUnavailable) return;
    qCDebug(lcSession).noquote() << "[ConnectionHealth] 状态变化: unavailable -> online, reason=" + reason + ", " +
                                        LogRedactor::redactSensitiveLogText(connectionHealthDiagnosticSummary());
    sessionLog(kMainTag + QStringLiteral("设备已通过HTTP响应恢复在线: ") + reason);
    notify();
    const QString recovered = reason + QStringLiteral("_recovered");
    Async::startDetached(
        [](DeviceSession* p, QString r) -> QCoro::Task<> { co_await p->ensureHttpMainConnectionRegistration(r); }(this, recovered),
        "registration check");
    emit httpMainConnected(recovered);
    // The request flag survives setHttpMainUnavailable, so a realtime session lost along with HTTP
    // is reopened here. setDeviceFullyOffline clears the flag, and after it nothing is reopened.
    if (m_realtimeSessionRequested && !isWebSocketConnected()) {
        Async::startDetached(
            [](DeviceSession* p, QString r) -> QCoro::Task<> { co_await p->ensureRealtimeSession(r, true, true); }(this, recovered),
            "realtime session reopen");
    }
}

// Marks HTTP control as lost but leaves the realtime request and the discovered list alone, so a
// later success can resume where things stopped. A caller with more changes to make passes false
// for notifyListeners and notifies once itself.
void DeviceSession::setHttpMainUnavailable(const QString& reason, bool notifyListeners) {
    const bool wasOnline = m_link.isOnline();
    moveLink(DeviceLinkEvent::httpFailed, reason);
    m_nowPlayingV2Snapshot.reset();  // what played on an unavailable player is not known
    qCDebug(lcSession).noquote() << "[ConnectionHealth] 状态变化: " +
                                        (wasOnline ? QStringLiteral("online") : QStringLiteral("unavailable")) +
                                        " -> unavailable, reason=" + reason + ", " +
                                        LogRedactor::redactSensitiveLogText(connectionHealthDiagnosticSummary());
    // Keeps the back-off position, because this pauses recovery and does not conclude it.
    cancelRealtimeSessionRecovery(QStringLiteral("http_unavailable_") + reason, false);
    resetServiceCapabilities();
    sessionLog(kMainTag + QStringLiteral("HTTP控制面不可用，原因: ") + reason);
    if (notifyListeners) notify();
}

void DeviceSession::setDeviceFullyOffline(const ServiceInfo& device, const QString& reason,
                                          std::optional<bool> wasOnline) {
    // Must be worked out before the teardown, which clears each of these conditions. A caller that
    // has already moved the link passes the earlier online state in wasOnline; otherwise the link
    // is asked directly.
    const bool hadSession = wasOnline.value_or(m_link.isOnline()) || m_realtimeSessionRequested || isWebSocketConnected();
    setHttpMainUnavailable(reason, false);
    if (m_currentDevice) markDeviceOffline(*m_currentDevice);
    Q_UNUSED(device);
    // Cleared before the socket is closed. A disconnected status would otherwise find the session
    // still wanted and might schedule a recovery.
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

void DeviceSession::markCurrentDeviceSubnetMismatch(const ServiceInfo& device) {
    // Both flags are saved before pathLost changes the link. wasOnline is handed on so that
    // deviceDisconnected is still emitted for a session that was up.
    const bool wasReachable = m_link.isReachable();
    const bool wasOnline = m_link.isOnline();
    moveLink(DeviceLinkEvent::pathLost);
    if (wasOnline || m_realtimeSessionRequested || isWebSocketConnected()) {
        setDeviceFullyOffline(device, QStringLiteral("subnet_mismatch"), wasOnline);
        return;
    }
    if (m_currentDevice) markDeviceOffline(*m_currentDevice);
    // On repeated failed path checks with nothing left to tear down, listeners hear only about the
    // first loss of reachability.
    if (wasReachable) notify();
}

// The discovered list's presence; the current record's online is the link.
void DeviceSession::markDeviceOffline(const ServiceInfo& device) {
    for (ServiceInfo& d : m_discoveredDevices)
        if (sameDeviceRecord(d, device)) d.isOnline = false;
}

void DeviceSession::markDeviceOnline(ServiceInfo& device) {
    // Stamps the caller's own record as well as the list entries, which is why the parameter is
    // not const. The shared value keeps both copies equal.
    device.lastSeen = m_clock.now();
    for (ServiceInfo& d : m_discoveredDevices) {
        if (!sameDeviceRecord(d, device)) continue;
        d.isOnline = true;
        d.lastSeen = device.lastSeen;
    }
}

void DeviceSession::handleDeviceHttpSuccess(const DeviceHttpSuccessEvent& event) {
    if (m_isDisposed || !m_currentDevice || !m_link.isReachable()) return;
    // While identity is in doubt, a business reply cannot bring the device back, as it carries no
    // serial. The link is marked doubtful and the next heartbeat has to settle it.
    if (m_allowRoutedPrivateNetwork &&
        (m_link.identityRecheckDue() || !m_link.isOnline() || m_failurePolicy.consecutiveFailures() > 0)) {
        moveLink(DeviceLinkEvent::identityDoubted);
        sessionLog(kMainTag + QStringLiteral("忽略待身份复核期间的业务成功响应: ") + event.path);
        return;
    }
    // The endpoint generation also rejects a reply sent before the endpoint was set again, even
    // when host and port happen to be the same.
    if (event.host != m_currentDevice->address || event.port != m_currentDevice->httpPort() ||
        event.deviceEndpointGeneration != m_api.deviceEndpointGeneration())
        return;
    recordHttpMainSuccess(*m_currentDevice, QStringLiteral("business_http:") + event.path, true);
}

QCoro::Task<bool> DeviceSession::checkHttpMainConnectionNow(QString reason,
                                                                 std::optional<quint64> identityVerifiedNetworkGeneration) {
    if (!m_currentDevice || m_isDisposed) co_return false;
    sessionLog(kMainTag + QStringLiteral("立即检查设备状态: ") + reason);
    // Prevents the scheduled heartbeat from following right behind this one; the heartbeat started
    // below arms the next timer itself.
    dropSessionTimer(m_heartbeatTimer);
    QPointer<DeviceSession> self(this);
    const bool ok = co_await sendHttpHeartbeat(identityVerifiedNetworkGeneration);
    if (!self) co_return false;
    // Returning to the foreground also checks the logical connection, but the result stays that of
    // the heartbeat, so a failed registration does not report the device as down.
    if (ok && reason == QStringLiteral("app_foreground")) co_await ensureHttpMainConnectionRegistration(reason);
    co_return ok;
}

// Makes sure the device still has this phone registered. Callers that arrive during a run share
// its result, whatever reason or force value they passed.
QCoro::Task<bool> DeviceSession::ensureHttpMainConnectionRegistration(QString reason, bool force) {
    if (m_registrationRun) co_return co_await SharedRun::join(m_registrationRun, m_clock);
    auto run = std::make_shared<SharedRun>();
    m_registrationRun = run;
    QPointer<DeviceSession> self(this);
    // Every exit after this point goes through here. A plain co_return would leave the run in its
    // slot and its joined callers without a result.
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
    // A matching registered address is enough on its own. On a device with multi-phone control,
    // the reported connection flag is enough too, even if the registered address belongs to
    // another phone. With force set, neither shortcut applies.
    if (!force && ((multiPhone && connected) || registered == *local)) co_return finishRun(true);
    sessionLog(kMainTag + QStringLiteral("恢复逻辑连接(") + reason + QStringLiteral("): registered=") +
               (registered.isEmpty() ? QStringLiteral("none") : registered) + QStringLiteral(", currentPhoneConnected=") +
               boolText(connected) + QStringLiteral(", local=") + *local);
    const auto reply = co_await m_api.connectToMdnsDevice(apiDeviceFor(device));
    // The reply counts only if its code is accepted and the same device is still selected;
    // capabilities are then read again, since registering may have changed them.
    if (reply.ok() && isAcceptedConnectionCode(reply->code) && sameDevice()) {
        co_await resolveServiceCapabilities(true);
        if (self) sessionLog(kMainTag + QStringLiteral("逻辑连接已恢复(") + reason + QStringLiteral("): ") + *local);
        co_return finishRun(true);
    }
    if (self) sessionLog(kMainTag + QStringLiteral("逻辑连接恢复失败(") + reason + u')');
    co_return finishRun(false);
}

void DeviceSession::setAppForeground(bool foreground) {
    if (foreground == m_isAppForeground) return;
    m_isAppForeground = foreground;
    // Placed before the device check, so scanning stops in the background even when no device is
    // selected.
    if (!foreground) Async::startDetached(stopScanning(QStringLiteral("app_background")), "background scan stop");
    if (!m_currentDevice || m_isDisposed) return;
    if (foreground) {
        Async::startDetached(
            [](DeviceSession* p) -> QCoro::Task<> { co_await p->checkHttpMainConnectionNow(QStringLiteral("app_foreground")); }(this),
            "foreground check");
    } else {
        // Replaces the timer armed with the foreground period, which would otherwise fire once
        // more at the old pace.
        scheduleHttpHeartbeat(kBackgroundHeartbeatMs);
    }
}
