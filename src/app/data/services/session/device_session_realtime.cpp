/*
 * Runs the WebSocket session that exists on demand beside the HTTP link, and handles the frames it
 * delivers. m_realtimeSessionRequested records that the session is wanted; while it is set and
 * HTTP is healthy, a lost socket leads from onWebSocketStatus to a delayed recovery, which calls
 * ensureRealtimeSession again. Cancelling raises a generation number so that an outdated timer
 * does nothing. Incoming frames about the link update the device record here, and the rest go to
 * the router.
 */
#include "data/services/session/device_session.h"
#include "core/log/peer_input_log.h"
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
#include "data/services/realtime/realtime_message_router.h"
#include "data/services/realtime/web_socket_service.h"
#include "platform/connectivity_plugin.h"
#include <QJsonDocument>
#include <QPointer>

using namespace DeviceSessionDetail;

// ---- realtime session ------------------------------------------------------------------

QCoro::Task<bool> DeviceSession::ensureRealtimeSession(QString reason, bool forceReconnect,
                                                            bool keepRequestedOnFailure) {
    // Realtime depends on a healthy HTTP link. This exit leaves the request flag as it was, so a
    // session wanted earlier can still be restored once HTTP returns.
    if (!isCurrentDeviceHealthy()) {
        sessionLog(kSessionTag + QStringLiteral("HTTP主连接离线，无法建立实时会话(") + reason + u')');
        co_return false;
    }
    // A copy, because the current device can change or vanish during the awaits below.
    const ServiceInfo device = *m_currentDevice;
    m_webSocket.setSessionTargetHost(device.address, device.sn.value_or(QString()));
    const bool connected = m_webSocket.status() == WebSocketConnectionStatus::connected;
    // An open socket to the right host is reused. With forceReconnect, or when it points to
    // another host, it is closed and reopened after a pause.
    if (connected && m_webSocket.serverHost() == device.address && !forceReconnect) {
        m_realtimeSessionRequested = true;
        co_return true;
    }
    QPointer<DeviceSession> self(this);
    if (connected) {
        m_webSocket.disconnect();
        co_await m_clock.sleep(kRealtimeReconnectPauseMs);
        if (!self || m_isDisposed) co_return false;
    }
    // Set before connecting so that a failure status arriving during the attempt already sees the
    // session as wanted.
    m_realtimeSessionRequested = true;
    // The session owns recovery with its own back-off; the client's own
    // retries would race it.
    m_webSocket.setAutoReconnectEnabled(false);
    m_webSocket.resetReconnectState();
    const bool ok = co_await m_webSocket.connect(QStringLiteral("ws://") + device.address + u':' +
                                                 QString::number(kWebSocketPort));
    if (!self || m_isDisposed) co_return false;
    // The device may have changed address while the socket was opening. The back-off is cleared
    // and the device asked for its details only if the connected host is still the current one;
    // the reply arrives in handleReturnConnectInfo.
    if (ok && m_webSocket.serverHost() == (m_currentDevice ? m_currentDevice->address : QString())) {
        m_realtimeBackoff.reset();
        m_webSocket.sendMessage(QString::fromUtf8(OrderedJson{{QStringLiteral("type"), QStringLiteral("queryConnectInfo")}}.toJson()));
    }
    // A first attempt can give up completely, which withdraws the request and stops recovery.
    // Recovery and restore pass keepRequestedOnFailure as true, so that one failed try does not
    // end the session they are meant to bring back.
    if (!ok && !keepRequestedOnFailure) {
        m_realtimeSessionRequested = false;
        m_webSocket.clearSessionTargetHost();
        cancelRealtimeSessionRecovery(QStringLiteral("connect_failed_") + reason, true);
        m_webSocket.resetReconnectState();
    }
    notify();
    co_return ok;
}

void DeviceSession::releaseRealtimeSession(const QString& reason) {
    // The socket status is tested as well as the flag, because a connection can still be open or
    // in progress after the request was withdrawn. With neither present, only the target and any
    // leftover recovery state are cleared.
    if (m_realtimeSessionRequested || m_webSocketStatus != WebSocketConnectionStatus::disconnected) {
        sessionLog(kSessionTag + QStringLiteral("释放实时会话(") + reason + u')');
        closeRealtimeSession(QStringLiteral("release_") + reason);
        return;
    }
    m_webSocket.clearSessionTargetHost();
    cancelRealtimeSessionRecovery(QStringLiteral("release_idle_") + reason, true);
}

void DeviceSession::onWebSocketStatus(WebSocketConnectionStatus status) {
    // Stored first, since the recovery timer and releaseRealtimeSession decide by this member.
    m_webSocketStatus = status;
    switch (status) {
    case WebSocketConnectionStatus::disconnected:
        sessionLog(kSessionTag + QStringLiteral("WebSocket实时会话断开，HTTP主连接设备信息保持不变"));
        scheduleRealtimeSessionRecovery(QStringLiteral("websocket_disconnected"));
        break;
    case WebSocketConnectionStatus::connecting:
        // An attempt is under way, so the pending timer goes, but the back-off position stays: a
        // connection that starts and then fails should not begin again at the shortest delay.
        cancelRealtimeSessionRecovery(QStringLiteral("websocket_connecting"), false);
        break;
    case WebSocketConnectionStatus::connected:
        // A socket can report connected while attached to a host that is no longer the target.
        // That counts as a missing session and is scheduled for recovery, without resetting the
        // back-off.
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

// The single condition for recovery, asked when scheduling, when the timer fires, when recovery
// starts and again after it ends, because each input can change in between.
bool DeviceSession::shouldRecoverRealtimeSession() const {
    return !m_isDisposed && m_realtimeSessionRequested && isCurrentDeviceHealthy() && !isWebSocketConnected();
}

void DeviceSession::scheduleRealtimeSessionRecovery(const QString& reason) {
    // A waiting timer or a running recovery already covers the loss. Without this check, several
    // failure statuses in a row would each take a further back-off step.
    if (!shouldRecoverRealtimeSession() || m_realtimeRecoveryTimer || m_isRecoveringRealtimeSession) return;
    const qint64 delay = m_realtimeBackoff.nextDelayMs();
    // The timer remembers this number. cancelRealtimeSessionRecovery raises the member, so a
    // callback from before the cancellation no longer matches and returns.
    const quint64 generation = ++m_realtimeRecoveryGeneration;
    sessionLog(kSessionTag + QStringLiteral("实时会话将在") + QString::number(delay / 1000) +
               QStringLiteral("秒后重新建连(reason=") + reason + QStringLiteral(", nextAttempt=") +
               QString::number(m_realtimeBackoff.attempt()) + u')');
    dropSessionTimer(m_realtimeRecoveryTimer);
    m_realtimeRecoveryTimer = m_clock.createTimer();
    m_realtimeRecoveryTimer->setSingleShot(true);
    connect(m_realtimeRecoveryTimer.get(), &ClockTimer::timeout, this, [this, generation, reason] {
        // Emptying the member matters beyond cleanup: scheduling refuses to work while it holds a
        // timer.
        m_realtimeRecoveryTimer.release()->deleteLater();
        if (generation != m_realtimeRecoveryGeneration || !shouldRecoverRealtimeSession()) return;
        // Another connection attempt is already running; its own final status will schedule
        // recovery if it fails.
        if (m_webSocketStatus == WebSocketConnectionStatus::connecting ||
            m_webSocketStatus == WebSocketConnectionStatus::reconnecting)
            return;
        Async::startDetached(recoverRealtimeSession(reason), "realtime session recovery");
    });
    m_realtimeRecoveryTimer->start(delay);
}

QCoro::Task<> DeviceSession::recoverRealtimeSession(QString reason) {
    if (m_isRecoveringRealtimeSession || !shouldRecoverRealtimeSession()) co_return;
    QPointer<DeviceSession> self(this);
    // The reconnect below can close the socket and produce disconnected or failed statuses itself.
    // While this flag is set, those do not schedule a second recovery.
    m_isRecoveringRealtimeSession = true;
    const int attempt = m_realtimeBackoff.attempt();
    sessionLog(kSessionTag + QStringLiteral("执行实时会话重新建连(reason=") + reason + QStringLiteral(", attempt=") +
               QString::number(attempt) + u')');
    const bool ok = co_await ensureRealtimeSession(QStringLiteral("ws_terminal_failure_") + QString::number(attempt), true, true);
    if (!self) co_return;
    if (ok) cancelRealtimeSessionRecovery(QStringLiteral("reconnected"), true);
    // Has to be cleared before the retry below, because scheduleRealtimeSessionRecovery returns at
    // once while it is set.
    m_isRecoveringRealtimeSession = false;
    // Covers the failures whose statuses were ignored during the attempt. The next delay comes
    // from the back-off, which a failed attempt has not reset.
    if (shouldRecoverRealtimeSession() && m_webSocketStatus != WebSocketConnectionStatus::connecting &&
        m_webSocketStatus != WebSocketConnectionStatus::reconnecting)
        scheduleRealtimeSessionRecovery(QStringLiteral("retry_after_") + reason);
}

void DeviceSession::closeRealtimeSession(const QString& reason) {
    // The request is withdrawn before disconnecting, so the resulting disconnected status finds
    // nothing to recover.
    m_realtimeSessionRequested = false;
    m_webSocket.clearSessionTargetHost();
    cancelRealtimeSessionRecovery(reason, true);
    m_webSocket.setAutoReconnectEnabled(false);
    m_webSocket.resetReconnectState();
    m_webSocket.disconnect();
}

void DeviceSession::handleReconnectFailure() {
    sessionLog(kSessionTag + QStringLiteral("WebSocket重连失败，仅关闭按需实时会话，保留HTTP主连接"));
    closeRealtimeSession(QStringLiteral("device_reconnect_failed"));
    notify();
}

void DeviceSession::cancelRealtimeSessionRecovery(const QString& reason, bool resetBackoff) {
    // Raised even when no timer exists, which also invalidates a callback that has already let go
    // of its timer.
    ++m_realtimeRecoveryGeneration;
    if (m_realtimeRecoveryTimer) {
        sessionLog(kSessionTag + QStringLiteral("取消实时会话重新建连: ") + reason);
        dropSessionTimer(m_realtimeRecoveryTimer);
    }
    if (resetBackoff) m_realtimeBackoff.reset();
}

void DeviceSession::restoreRequestedRealtimeSessionAfterHttpConnect(const QString& reason) {
    if (!m_realtimeSessionRequested || !isCurrentDeviceHealthy()) return;
    // The target is refreshed even if the socket is already up, so that later host checks use the
    // address of the current HTTP connection.
    m_webSocket.setSessionTargetHost(m_currentDevice->address, m_currentDevice->sn.value_or(QString()));
    if (isWebSocketConnected()) return;
    Async::startDetached(
        [](DeviceSession* p, QString r) -> QCoro::Task<> { co_await p->ensureRealtimeSession(r, false, true); }(this, reason),
        "realtime session restore");
}

// ---- messages -------------------------------------------------------------------------------

void DeviceSession::handleWebSocketMessage(const QString& message) {
    if (m_isDisposed) return;
    const QString trimmed = message.trimmed();
    // A cheap look at the outer characters decides between text and JSON. Plain text such as
    // [hello] passes as JSON, fails to parse and is dropped; it does not fall back to the text
    // route.
    const bool looksJson = (trimmed.startsWith(u'{') && trimmed.endsWith(u'}')) ||
                           (trimmed.startsWith(u'[') && trimmed.endsWith(u']'));
    if (!looksJson) {
        // Passes the message as received, with its surrounding whitespace, whereas the object
        // route below gets the trimmed text.
        m_router.routeText(message);
        return;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(trimmed.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        PeerInputLog::debug(lcSession, "[DeviceSession] frame unreadable", m_clock.nowMs(),
                            kSessionTag + QStringLiteral("解析WebSocket消息失败: ") + error.errorString());
        return;
    }
    if (!doc.isObject()) {
        PeerInputLog::debug(lcSession, "[DeviceSession] frame not an object", m_clock.nowMs(),
                            kSessionTag + QStringLiteral("WebSocket消息格式异常(非Map): ") +
                                LogRedactor::redactSensitiveLogText(QString::fromUtf8(doc.toJson(QJsonDocument::Compact)).left(96)));
        return;
    }
    // The session keeps the frames about the link; the router takes the rest.
    const QJsonObject object = doc.object();
    // A missing or non-string type becomes an empty string, matches neither link frame and so goes
    // to the router.
    const QString type = object.value(u"type").toString();
    if (type == u"returnConnectInfo") handleReturnConnectInfo(object);
    else if (type == u"reconnect_failed") handleReconnectFailure();
    else m_router.routeObject(object, trimmed);
}

void DeviceSession::handleReturnConnectInfo(const QJsonObject& message) {
    // Treats an absent key and a value of another JSON type alike as no value, so a malformed
    // field cannot overwrite stored data.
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
    // Works on a copy in which only usable fields are replaced. A frame with a blank name, the
    // model UNKNOWN and a valid sn changes the serial alone.
    ServiceInfo next = *m_currentDevice;
    if (name && !name->trimmed().isEmpty()) next.name = name->trimmed();
    if (model && *model != u"UNKNOWN" && !model->trimmed().isEmpty()) next.model = model->trimmed();
    const auto sn = cleanSerial(rawSn);
    if (sn) next.sn = sn;
    setCurrentDevice(next);
    if (sn) {
        m_preferences.saveDeviceSn(*sn);
        m_preferences.addDeviceConnectionHistory(*sn + QStringLiteral(" - ") + m_clock.now().toString(Qt::ISODate));
        sessionLog(kDeviceInfoTag + QStringLiteral("保存设备SN码成功: ") + *sn);
    }
    persistConnectedDeviceHistory(next, kDeviceInfoTag + QStringLiteral("更新设备历史成功: ") + next.name);
    // A reported address is adopted only once the device there proves to be this one.
    const QString address = ip.value_or(QString()).trimmed();
    // The address has to differ from the current one, be a local-scope IPv4 address and come with
    // a known serial to test against; otherwise no check is started.
    if (!address.isEmpty() && address != next.address && NetworkUtils::isValidIPv4(address) &&
        NetworkUtils::isLocalScopeIPv4(address) && cleanSerial(next.sn)) {
        // The current connection generation travels with the check, so the answer can be discarded
        // if the connection has been replaced by then.
        Async::startDetached(adoptReportedAddress(address, *cleanSerial(next.sn), m_connectionGeneration),
                             "reported address check");
    }
    notify();
    sessionLog(kDeviceInfoTag + QStringLiteral("设备信息更新完成"));
}

// Asks the reported address for its serial and moves the device record there only on a match. Any
// doubt leaves the existing address in use.
QCoro::Task<> DeviceSession::adoptReportedAddress(QString address, QString expectedSerial, quint64 generation) {
    QPointer<DeviceSession> self(this);
    const int port = m_currentDevice ? int(m_currentDevice->httpPort()) : int(ServiceInfo::kDefaultHttpPort);
    const auto serial = co_await m_network.httpSerial(address, port, kIdentityReadTimeoutMs);
    // The request may outlast the session, the connection or the selected device, so these are
    // tested before any member is used.
    if (!self || m_isDisposed || generation != m_connectionGeneration || !m_currentDevice) co_return;
    // Two comparisons are needed: the first shows that the answering device is the expected one,
    // the second that the current record still describes it.
    if (!DeviceIdentityPolicy::serialsMatch(cleanSerial(serial), expectedSerial) ||
        !DeviceIdentityPolicy::serialsMatch(m_currentDevice->sn, expectedSerial)) {
        sessionLog(kDeviceInfoTag + QStringLiteral("设备上报地址未通过SN校验，保留原地址: ") + address);
        co_return;
    }
    ServiceInfo next = *m_currentDevice;
    // A host name that merely repeated the old address follows the move, while a real name is
    // kept. It must be compared before the address is overwritten.
    if (next.hostName == next.address) next.hostName = address;
    next.address = address;
    setCurrentDevice(next);
    persistConnectedDeviceHistory(next, kDeviceInfoTag + QStringLiteral("更新设备历史成功: ") + next.name);
    notify();
}
