/*
 * Keeps one WebSocket link alive: it opens the socket, watches it with pings and a silence timer,
 * and retries after a loss. connect() starts a new generation and performConnect() does the
 * handshake. A lost link passes through handleConnectionError() or handleConnectionClosed() into
 * scheduleReconnect(), whose checks end in giveUp() or in a timer that calls performConnect()
 * again. Incoming frames go through onFrame() to messageReceived. The long steps are coroutines
 * that share the members, so after a wait they test that the object still lives and that their
 * generation and address are still the current ones.
 */
#include "data/services/realtime/web_socket_service.h"
#include "core/log/peer_input_log.h"
#include "data/services/realtime/realtime_frame_bound.h"
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "data/services/realtime/device_reachability_probe.h"
#include "core/log/frame_log_preview.h"
#include "platform/plugin_registry.h"
#include "platform/preferences_plugin.h"
#include "domain/device/simple_connection_helper.h"
#include "data/services/realtime/web_socket_connection_error.h"
#include "data/services/realtime/web_socket_platform_delegate.h"
#include <QCoreApplication>
#include <QDebug>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QScopeGuard>
#include <QWebSocket>
#include <exception>
#include "core/log/log_categories.h"

namespace {

const QString kPingFrame = QStringLiteral(R"({"type":"ping"})");

QString modeText(ReconnectMode mode) {
    switch (mode) {
    case ReconnectMode::fast: return QStringLiteral("ReconnectMode.fast");
    case ReconnectMode::standard: return QStringLiteral("ReconnectMode.standard");
    case ReconnectMode::delayed: return QStringLiteral("ReconnectMode.delayed");
    }
    return {};
}

}  // namespace

// A short write counts as a failure. The sizes are compared in UTF-8 bytes, because
// sendTextMessage() reports bytes: "é" is one QString character but two bytes.
bool WebSocketService::sendWholeText(QWebSocket* channel, const QString& text) {
    if (!channel || !channel->isValid()) return false;
    return channel->sendTextMessage(text) >= text.toUtf8().size();
}

// No timer runs and no socket opens until connect(). The timers come from the injected clock, and
// the two probes are stored as functions that pass this object as the owner to watch.
WebSocketService::WebSocketService(Clock& clock, PreferencesPlugin* preferences, QObject* parent)
    : QObject(parent),
      m_clock(clock),
      m_preferences(preferences),
      m_platformDelegate(std::make_unique<DefaultWebSocketPlatformDelegate>()) {
    m_heartbeatTimer = m_clock.createTimer(this);
    m_heartbeatTimer->setSingleShot(false);
    QObject::connect(m_heartbeatTimer.get(), &ClockTimer::timeout, this, [this] {
        // The timer stops itself once the link is no longer up, so a tick cannot clear the retry
        // count while a reconnect is being counted.
        if (m_status != WebSocketConnectionStatus::connected) {
            m_heartbeatTimer->stop();
            return;
        }
        m_reconnectAttempts = 0;  // the link has lived a heartbeat: it was a good one
        sendHeartbeat();
    });
    m_heartbeatTimeoutTimer = m_clock.createTimer(this);
    m_heartbeatTimeoutTimer->setSingleShot(true);
    QObject::connect(m_heartbeatTimeoutTimer.get(), &ClockTimer::timeout, this, [this] {
        qCWarning(lcRealtime).noquote() << "[WebSocketService] WebSocket在30秒内未收到任何消息，判定为心跳超时，断开连接";
        // No generation is passed, because this timer belongs to whichever link is current.
        handleConnectionError();
    });
    m_reconnectTimer = m_clock.createTimer(this);
    m_reconnectTimer->setSingleShot(true);
    QObject::connect(m_reconnectTimer.get(), &ClockTimer::timeout, this, &WebSocketService::onReconnectTimer);

    m_tcpProbe = [this](QString host, int port, qint64 timeoutMs) {
        return DeviceReachabilityProbe::isTcpReachable(this, m_clock, std::move(host), port, timeoutMs);
    };
    m_httpHealthProbe = [this](QString host, int port, qint64 timeoutMs) {
        // Created at first use, since the HTTP probe runs only after the TCP probe has failed.
        if (!m_network) m_network = new QNetworkAccessManager(this);
        return DeviceReachabilityProbe::isDeviceHttpServiceHealthy(this, m_clock, *m_network, std::move(host),
                                                                   port, timeoutMs);
    };
}

WebSocketService::~WebSocketService() {
    // Pending product-info waiters get their answer instead of hanging.
    clearDeviceProductInfo();
}

void WebSocketService::setPlatformDelegate(std::unique_ptr<WebSocketPlatformDelegate> delegate) {
    // A null argument puts the default delegate back, so the calls through m_platformDelegate need
    // no null test.
    m_platformDelegate = delegate ? std::move(delegate) : std::make_unique<DefaultWebSocketPlatformDelegate>();
}

// ---------------------------------------------------------------- URL

std::optional<QUrl> WebSocketService::resolveServerUri(const std::optional<QString>& text) {
    if (!text || text->isEmpty()) return std::nullopt;
    const QUrl direct(*text, QUrl::StrictMode);
    if (direct.isValid() && !direct.host().isEmpty()) return direct;
    if (!text->contains(u"://")) {
        const QUrl prefixed(QStringLiteral("ws://") + *text, QUrl::StrictMode);
        if (prefixed.isValid() && !prefixed.host().isEmpty()) return prefixed;
    }
    return std::nullopt;
}

std::optional<QString> WebSocketService::serverHost() const {
    const auto uri = resolveServerUri(m_serverUrl);
    if (!uri) return std::nullopt;
    return uri->host();
}

// The search for "pong" is a cheap filter before the parse, and the "type" field decides:
// {"type":"pong"} matches, while {"msg":"pong"} and the bare text pong do not and go on to the
// receivers.
bool WebSocketService::isHeartbeatResponse(const QString& text) {
    // A pong is a few bytes: a larger frame is never parsed for it.
    if (text.size() > 256 || !text.contains(u"pong")) return false;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    return doc.isObject() && doc.object().value(QStringLiteral("type")).toString() == u"pong";
}

// ---------------------------------------------------------------- connect

QCoro::Task<bool> WebSocketService::connect(QString serverUrl) {
    // Answers at once for a live link to the same address, joins an attempt already under way to
    // it, and drops a link or attempt to another address first. The branches build on the status
    // that the one before left behind, so their order matters. The guarded pointer is needed
    // because the service may be destroyed during a wait.
    QPointer<WebSocketService> self(this);
    if (m_disposed) co_return false;

    if (m_status == WebSocketConnectionStatus::connected && m_serverUrl == serverUrl) {
        if (m_channel) {
            qCDebug(lcRealtime).noquote() << "[WebSocket] 已连接到相同服务器: " + serverUrl;
            co_return true;
        }
        // A connected status without a socket is turned into failed, so the tests below see
        // neither a link nor an attempt and a fresh one begins.
        qCWarning(lcRealtime).noquote() << "[VevizOzuvivu] 检测到连接状态异常：status=connected 但 channel 为空，改为 failed 并重新连接";
        updateStatus(WebSocketConnectionStatus::failed);
    }

    if (m_status == WebSocketConnectionStatus::connected) {
        qCDebug(lcRealtime).noquote() << "[WebSocket] 已连接到其他服务器，先断开旧连接";
        disconnect();
        // Another call may start connecting during the pause, so the status is read afresh below
        // rather than remembered.
        co_await m_clock.sleep(100);
        if (!self) co_return false;
    }

    const auto inProgress = [this] {
        return m_status == WebSocketConnectionStatus::connecting || m_status == WebSocketConnectionStatus::reconnecting;
    };
    if (inProgress() && m_serverUrl == serverUrl) {
        // With a socket present, the caller joins the running attempt instead of opening a second
        // one. A null channel means that a retry is still at its checks or waiting for its timer;
        // there is nothing to join, so a new attempt starts at once.
        if (m_channel) {
            qCDebug(lcRealtime).noquote() << "[WebSocket] 正在连接到服务器: " + serverUrl + ", 等待完成...";
            const auto settled = [this] {
                return m_status == WebSocketConnectionStatus::connected || m_status == WebSocketConnectionStatus::failed
                       || m_status == WebSocketConnectionStatus::disconnected;
            };
            if (!settled()) {
                auto latch = AsyncLatch::create();
                QObject::connect(this, &WebSocketService::statusChanged, latch.get(),
                                 [settled, l = latch.get()](WebSocketConnectionStatus) {
                                     if (settled()) l->open();
                                 });
                // A time-out here ends only this caller's wait; the attempt itself goes on.
                co_await AsyncLatch::wait(latch, m_clock, kConnectTimeoutMs);
                if (!self) co_return false;
            }
            if (m_status == WebSocketConnectionStatus::connected) {
                if (!m_channel) {
                    qCWarning(lcRealtime).noquote() << "[VevizOzuvivu] 等待连接结果时检测到 channel 丢失，终止本次等待";
                    updateStatus(WebSocketConnectionStatus::failed);
                    co_return false;
                }
                qCDebug(lcRealtime).noquote() << "[WebSocket] 连接等待完成: 连接成功";
                co_return true;
            }
            if (m_status == WebSocketConnectionStatus::failed || m_status == WebSocketConnectionStatus::disconnected) {
                qCDebug(lcRealtime).noquote() << "[WebSocket] 连接等待完成: 连接失败";
                co_return false;
            }
            qCWarning(lcRealtime).noquote() << "[WebSocket] 连接等待超时";
            co_return false;
        }
        qCWarning(lcRealtime).noquote() << "[VevizOzuvivu] 检测到连接状态异常：status=" + webSocketConnectionStatusText(m_status)
                                    + " 但 channel 为空，终止等待并重试连接";
        updateStatus(WebSocketConnectionStatus::failed);
    }

    if (inProgress()) {
        qCDebug(lcRealtime).noquote() << "[WebSocket] 正在连接到不同服务器,先断开当前连接";
        disconnect();
        co_await m_clock.sleep(100);
        if (!self) co_return false;
    }

    clearTcpProbeResult();
    // From here on, older coroutines and a reconnect timer still running carry a smaller number
    // and stop at their next check. The address must be stored before performConnect(), which
    // reads it back from the member.
    const quint64 gen = ++m_generation;
    m_serverUrl = serverUrl;
    co_return co_await performConnect(gen);
}

// The generation rises with each new attempt made through connect() and with each disconnect(),
// but not with an automatic retry. It therefore names one wish to be connected, including all the
// sockets opened for it.
bool WebSocketService::isCurrentConnectionAttempt(quint64 gen, const QString& url) const {
    return m_generation == gen && m_serverUrl == url;
}

// Names one socket within a generation. If generation 4 loses transport 7 and its retry opens
// transport 8, a late signal from 7 is refused here although the generation is still 4.
bool WebSocketService::isCurrentTransport(quint64 gen, const QString& url, quint64 transport,
                                          QWebSocket* channel) const {
    return isCurrentConnectionAttempt(gen, url) && m_transportGeneration == transport && m_channel == channel;
}

// Makes one attempt and answers whether the link came up. connect() calls it with a new
// generation, the reconnect timer with the one it was started for. An attempt overtaken during a
// wait cleans up its own socket and leaves the status, the error and the retry state to the newer
// one.
QCoro::Task<bool> WebSocketService::performConnect(quint64 gen) {
    QPointer<WebSocketService> self(this);
    if (!m_serverUrl || m_disposed) co_return false;
    const QString url = *m_serverUrl;
    if (!isCurrentConnectionAttempt(gen, url)) co_return false;
    co_await m_platformDelegate->startForegroundService();
    // disconnect() or another connect() may have run while the platform hook was awaited.
    if (!self || !isCurrentConnectionAttempt(gen, url)) co_return false;

    updateStatus(WebSocketConnectionStatus::connecting);
    qCDebug(lcRealtime).noquote() << "[WebSocket] 开始连接: " + url;

    // Plain handshake: no subprotocol, no extra headers. QWebSocket sends no
    // protocol pings of its own; the JSON heartbeat is the only keep-alive.
    QPointer<QWebSocket> channel = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    // Qt would otherwise take frames up to 2 GB whole, in memory, on this thread.
    channel->setMaxAllowedIncomingFrameSize(kMaxIncomingFrameBytes);
    channel->setMaxAllowedIncomingMessageSize(kMaxIncomingMessageBytes);
    // Stored before the handshake is over, so that connect() can see an attempt to join and
    // disconnect() can drop the socket.
    m_channel = channel;
    // The first signal to set done decides the result, and later ones return at once. Ownership is
    // shared because a queued call may still hold the record after this coroutine has moved on.
    struct Handshake {
        bool done = false;
        bool ok = false;
        std::optional<WebSocketConnectionError> error;
    };
    auto handshake = std::make_shared<Handshake>();
    auto latch = AsyncLatch::create();
    QObject::connect(channel, &QWebSocket::connected, latch.get(), [handshake, l = latch.get()] {
        if (handshake->done) return;
        handshake->done = true;
        handshake->ok = true;
        l->open();
    });
    QObject::connect(channel, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), latch.get(),
                     [handshake, l = latch.get(), channel](QAbstractSocket::SocketError error) {
                         if (handshake->done) return;
                         handshake->done = true;
                         handshake->error = WebSocketConnectionError::fromSocketError(
                             error, channel ? channel->errorString() : QString());
                         l->open();
                     });
    // A refused connection reports "disconnected" before its error: give the
    // error the first word.
    QObject::connect(channel, &QWebSocket::disconnected, latch.get(), [handshake, l = latch.get()] {
        QMetaObject::invokeMethod(
            l,
            [handshake, l] {
                if (handshake->done) return;
                handshake->done = true;
                handshake->error = WebSocketConnectionError::fromSocketError(
                    QAbstractSocket::RemoteHostClosedError, QStringLiteral("The remote host closed the connection"));
                l->open();
            },
            Qt::QueuedConnection);
    });
    // Frames that arrive right behind the handshake, before this coroutine
    // resumes, are kept and handed on once listening starts.
    auto early = std::make_shared<QStringList>();
    QObject::connect(channel, &QWebSocket::textMessageReceived, latch.get(),
                     [early](const QString& text) { early->append(text); });
    channel->open(QUrl(url));
    // QWebSocket has no handshake time-out of its own.
    const bool answered = co_await AsyncLatch::wait(latch, m_clock, kConnectTimeoutMs);
    if (!self) co_return false;
    // Cut before startListening() connects its own slots, or a frame would be both stored in early
    // and delivered. There is no wait between the two steps, so no frame falls into the gap.
    if (channel) QObject::disconnect(channel, nullptr, latch.get(), nullptr);
    if (!answered) {
        // Marks the result as decided, so a queued disconnected call cannot replace the time-out.
        handshake->done = true;
        handshake->error = WebSocketConnectionError::handshakeTimeout();
    } else if (channel && channel->closeCode() == QWebSocketProtocol::CloseCodeTooMuchData) {
        // An oversized frame right behind the handshake.
        handshake->ok = false;
        // This close code is tested ahead of the plain lost link, which can hold as well and would
        // hide the size limit as the cause.
        handshake->error = WebSocketConnectionError::tooLarge(channel->closeReason());
    } else if (handshake->ok && channel && channel->state() != QAbstractSocket::ConnectedState) {
        // Lost again before this coroutine resumed.
        handshake->ok = false;
        handshake->error = WebSocketConnectionError::fromSocketError(channel->error(), channel->errorString());
    }

    if (handshake->ok && channel) {
        if (!isCurrentConnectionAttempt(gen, url)) {
            // The handshake succeeded but is no longer wanted. The member is cleared only while it
            // still holds this socket; otherwise the newer attempt would lose its own.
            if (m_channel == channel) m_channel = nullptr;
            channel->close(QWebSocketProtocol::CloseCodeNormal);
            // The socket is deleted once the close is complete, or by the timer below if the peer
            // never completes it. Asking for deletion twice does no harm.
            QObject::connect(channel, &QWebSocket::disconnected, channel, &QObject::deleteLater);
            m_clock.singleShot(kConnectTimeoutMs, channel, [channel] {
                if (channel) channel->deleteLater();
            });
            co_return false;
        }
        // The number must rise before the listeners are set up, since they remember it. The
        // listeners are in place before connected is published, so a slot of statusChanged that
        // sends a message at once does not miss the reply.
        const quint64 transport = ++m_transportGeneration;
        beginDeviceProductInfoResolution(transport);
        startListening(gen, transport);
        updateStatus(WebSocketConnectionStatus::connected);
        // The reconnect count is cleared only once the link has lived a
        // heartbeat: a peer that accepts and drops at once must not loop forever.
        m_heartbeatFailureCount = 0;
        // A good link wipes the traces of the last failure. The time stored here feeds the retry
        // rules in scheduleReconnectInternal().
        m_lastLinkError.reset();
        m_lastConnectedAtMs = m_clock.nowMs();
        m_lastErrorKey.reset();
        qCInfo(lcRealtime).noquote() << "[VevizOzuvivu] WebSocket连接成功! 地址: " + url;
        qCDebug(lcRealtime).noquote() << "[VevizOzuvivu] 连接已建立，开始监听消息...";
        requestDeviceProductInfo(transport);
        startHeartbeat();
        for (const QString& text : std::as_const(*early)) {
            // Tested for each frame, because a receiver of the first one may call disconnect(),
            // after which the rest belong to no link.
            if (!isCurrentTransport(gen, url, transport, channel)) break;
            onFrame(text, transport);
        }
        co_return true;
    }

    // No error is recorded if, for example, the socket object vanished after a good handshake; the
    // fallback then has the Socket kind.
    const WebSocketConnectionError error =
        handshake->error.value_or(WebSocketConnectionError::fromSocketError(
            QAbstractSocket::UnknownSocketError, QStringLiteral("WebSocket closed during the handshake")));
    if (!isCurrentConnectionAttempt(gen, url)) {
        if (channel) {
            if (m_channel == channel) m_channel = nullptr;
            channel->abort();
            channel->deleteLater();
        }
        co_return false;
    }
    qCWarning(lcRealtime).noquote() << "[WebSocket] 连接失败: " + error.message;
    qCWarning(lcRealtime).noquote() << "[WebSocket] 错误详情: " + error.kindText() + " - " + error.message;
    // Stored before the status turns to failed, so a slot of statusChanged already finds the
    // reason. Only a size-limit error is also kept whole in m_lastLinkError.
    m_lastErrorKey = error.describe();
    if (error.kind == WebSocketConnectionError::Kind::TooLarge) m_lastLinkError = error;
    switch (error.kind) {
    case WebSocketConnectionError::Kind::HandshakeTimeout:
        qCWarning(lcRealtime).noquote() << "[WebSocket] 连接超时: WebSocket握手未在10秒内完成";
        break;
    case WebSocketConnectionError::Kind::Protocol:
        qCWarning(lcRealtime).noquote() << "[WebSocket] WebSocket协议错误: " + error.message;
        break;
    case WebSocketConnectionError::Kind::Socket:
        qCWarning(lcRealtime).noquote() << "[WebSocket] Socket错误: " + error.message;
        break;
    case WebSocketConnectionError::Kind::TooLarge:
    case WebSocketConnectionError::Kind::Other: break;
    }
    if (channel) {
        if (m_channel == channel) m_channel = nullptr;
        channel->abort();
        channel->deleteLater();
    }
    updateStatus(WebSocketConnectionStatus::failed);
    // If a slot of the status signal has already started another connection, gen is out of date
    // and this call does nothing.
    scheduleReconnect(gen);
    co_return false;
}

// ---------------------------------------------------------------- frames

void WebSocketService::startListening(quint64 gen, quint64 transport) {
    // Connects the socket's signals for one transport. The slots remember the generation, address,
    // transport and socket they were made for and ignore a signal once one of these has changed.
    resetHeartbeatTimeout();
    // Removes the slots of an earlier call, so that one frame is not delivered twice.
    cancelSubscription();
    QWebSocket* channel = m_channel;
    if (!channel || !m_serverUrl) return;
    const QString url = *m_serverUrl;
    QObject::connect(channel, &QWebSocket::textMessageReceived, this,
                     [this, gen, url, transport, channel](const QString& text) {
                         if (!isCurrentTransport(gen, url, transport, channel)) return;
                         onFrame(text, transport);
                     });
    QObject::connect(channel, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
                     [this, gen, url, transport, channel](QAbstractSocket::SocketError) {
                         if (!isCurrentTransport(gen, url, transport, channel)) return;
                         qCWarning(lcRealtime).noquote() << "[WebSocketService] WebSocket error: " + channel->errorString();
                         handleConnectionError(gen, transport);
                     });
    // An error is often followed by disconnected. The error path has cleared m_channel by then, so
    // one loss starts one retry, not two.
    QObject::connect(channel, &QWebSocket::disconnected, this, [this, gen, url, transport, channel] {
        if (!isCurrentTransport(gen, url, transport, channel)) return;
        // QWebSocket itself closes with this code when a size limit is passed, so this is a
        // failure to record and not an ordinary close.
        if (channel->closeCode() == QWebSocketProtocol::CloseCodeTooMuchData) {
            handleOversizedData(gen, transport);
            return;
        }
        qCDebug(lcRealtime).noquote() << "[WebSocketService] WebSocket connection closed";
        handleConnectionClosed(gen, transport);
    });
}

void WebSocketService::cancelSubscription() {
    // Silences the socket towards this object without closing it. Connections to other receivers,
    // such as the socket's own deleteLater(), stay.
    if (m_channel) QObject::disconnect(m_channel, nullptr, this, nullptr);
}

void WebSocketService::dropChannel(bool closeNormally) {
    QWebSocket* channel = m_channel;
    // Cleared before the socket is closed or aborted, so that signals raised by those calls no
    // longer count as coming from the current transport.
    m_channel = nullptr;
    if (!channel) return;
    QObject::disconnect(channel, nullptr, this, nullptr);
    // A socket still in its handshake has no link to close in an orderly way, so it goes to
    // abort() below even when closeNormally is set.
    if (closeNormally && channel->state() == QAbstractSocket::ConnectedState) {
        // Let the close frame go out before the socket goes away.
        channel->close(QWebSocketProtocol::CloseCodeNormal);
        QObject::connect(channel, &QWebSocket::disconnected, channel, &QObject::deleteLater);
        QPointer<QWebSocket> guard(channel);
        m_clock.singleShot(kConnectTimeoutMs, channel, [guard] {
            if (guard) guard->deleteLater();
        });
        return;
    }
    channel->abort();
    channel->deleteLater();
}

void WebSocketService::onFrame(const QString& text, quint64 transport) {
    // Any frame proves that the peer is alive, so the silence wait starts over even for a frame
    // that is dropped below.
    resetHeartbeatTimeout();
    // Judged before any receiver parses it: a frame too large for its kind is dropped whole.
    if (!RealtimeFrameBound::admits(text, qsizetype(kMaxIncomingMessageBytes))) {
        PeerInputLog::warning(lcRealtime, "[WebSocket] frame too large for its kind", m_clock.nowMs(),
                              QStringLiteral("[WebSocket] 帧超出其类型的上限，已丢弃: chars=%1").arg(text.size()));
        return;
    }
    if (isHeartbeatResponse(text)) {
        // While a link is up, a pong is what clears the count of failed pings. The frame ends here
        // and is not passed to the receivers.
        m_heartbeatFailureCount = 0;
        if (m_lastPingSentAtMs)
            qCDebug(lcRealtime).noquote() << "[VevizOzuvivu] 心跳响应时间: " + QString::number(m_clock.nowMs() - *m_lastPingSentAtMs)
                                      + "ms";
        return;
    }
    // The frame is offered to the cache before the signal goes out, so receivers run after any
    // update it makes.
    cacheDeviceProductInfo(text, transport);
    if (!m_disposed) emit messageReceived(text);
}

// ---------------------------------------------------------------- heartbeat

void WebSocketService::startHeartbeat() {
    stopHeartbeat();
    // The first ping goes out one full interval after the link is up, not at once.
    m_heartbeatTimer->start(kHeartbeatIntervalMs);
    // Armed here too, so a peer that goes silent right after the handshake
    // is caught rather than only one that stops after its first frame.
    resetHeartbeatTimeout();
}

void WebSocketService::stopHeartbeat() {
    m_heartbeatTimer->stop();
    // Both timers stop together: a silence timer left running would report the failure of a link
    // already given up and disturb the retry.
    m_heartbeatTimeoutTimer->stop();
}

void WebSocketService::resetHeartbeatTimeout() {
    m_heartbeatTimeoutTimer->start(kSilenceTimeoutMs);
}

void WebSocketService::sendHeartbeat() {
    if (!m_channel) return;
    if (sendWholeText(m_channel, kPingFrame)) {
        m_lastPingSentAtMs = m_clock.nowMs();
        return;
    }
    qCWarning(lcRealtime).noquote() << "[VevizOzuvivu] Heartbeat failed: " + m_channel->errorString();
    ++m_heartbeatFailureCount;
    qCWarning(lcRealtime).noquote() << "[VevizOzuvivu] Heartbeat failure count: " + QString::number(m_heartbeatFailureCount);
    // The count survives a ping that does go out: a failure, a success without a pong and two more
    // failures make 3 and drop the link.
    if (m_heartbeatFailureCount >= 3) {
        qCWarning(lcRealtime).noquote() << "[VevizOzuvivu] 连续心跳失败次数过多，立即断开连接";
        handleConnectionError();
    }
}

// ---------------------------------------------------------------- failure paths

void WebSocketService::endLink() {
    // Tears the socket down at once, without a close frame. Status, address and generation are
    // left alone, so the caller can still schedule a retry.
    stopHeartbeat();
    cancelSubscription();
    dropChannel(false);
}

void WebSocketService::handleConnectionError(std::optional<quint64> gen, std::optional<quint64> transport) {
    // Calls without numbers come from the timer and send paths and mean the current link. A number
    // from an older link makes the call do nothing, so a late signal cannot tear down the newer
    // socket.
    if ((gen && *gen != m_generation) || (transport && *transport != m_transportGeneration)) return;
    // After a requested disconnect the leftovers are cleaned up, but no retry starts.
    if (!m_serverUrl || m_status == WebSocketConnectionStatus::disconnected) {
        qCDebug(lcRealtime).noquote() << "[VevizOzuvivu] WebSocket连接错误已忽略：当前处于主动断开状态";
        endLink();
        return;
    }
    qCWarning(lcRealtime).noquote() << "[VevizOzuvivu] WebSocket连接错误，准备重连";
    clearDeviceProductInfo();
    endLink();
    updateStatus(WebSocketConnectionStatus::failed);
    // Set before scheduling, which reads the mode to choose the delay. This also ends a fast mode
    // left by quickReconnect().
    m_reconnectMode = ReconnectMode::standard;
    scheduleReconnect(gen.value_or(m_generation));
}

void WebSocketService::handleOversizedData(quint64 gen, quint64 transport) {
    if (gen != m_generation || transport != m_transportGeneration) return;
    // The close reason has to be read now, because handleConnectionError() below drops the socket.
    // The retry then follows as after other errors.
    const WebSocketConnectionError error = WebSocketConnectionError::tooLarge(
        m_channel ? m_channel->closeReason() : QStringLiteral("frame or message above the limit"));
    qCWarning(lcRealtime).noquote() << "[WebSocket] 错误详情: " + error.kindText() + " - " + error.message;
    m_lastLinkError = error;
    m_lastErrorKey = error.describe();
    handleConnectionError(gen, transport);
}

void WebSocketService::handleConnectionClosed(quint64 gen, quint64 transport) {
    if (gen != m_generation || transport != m_transportGeneration) return;
    if (!m_serverUrl || m_status == WebSocketConnectionStatus::disconnected) {
        qCDebug(lcRealtime).noquote() << "[VevizOzuvivu] WebSocket关闭回调已忽略：当前处于主动断开状态";
        endLink();
        return;
    }
    qCDebug(lcRealtime).noquote() << "[VevizOzuvivu] WebSocket连接关闭，准备重连";
    clearDeviceProductInfo();
    endLink();
    // A close differs from an error in two ways: the status becomes disconnected instead of
    // failed, and the retry waits the fixed time of the delayed mode.
    updateStatus(WebSocketConnectionStatus::disconnected);
    m_reconnectMode = ReconnectMode::delayed;
    scheduleReconnect(gen);
}

void WebSocketService::updateStatus(WebSocketConnectionStatus status) {
    // Repeating a status emits nothing. The member changes before the signal, so a slot that reads
    // the status or calls connect() acts on the new value.
    if (status == m_status) return;
    m_status = status;
    if (!m_disposed) emit statusChanged(status);
    qCDebug(lcRealtime).noquote() << "[VevizOzuvivu] WebSocket status changed to: " + webSocketConnectionStatusText(status);
}

// ---------------------------------------------------------------- sending, closing

bool WebSocketService::sendMessage(const QString& text) {
    // Messages are not queued: after false, a caller that still wants the message delivered has to
    // send it again once the link is back.
    if (m_status != WebSocketConnectionStatus::connected) {
        qCDebug(lcRealtime).noquote() << "[WebSocketService] Cannot send message: WebSocket not connected";
        return false;
    }
    if (!sendWholeText(m_channel, text)) {
        qCWarning(lcRealtime).noquote() << "[WebSocketService] Failed to send message: "
                                    + (m_channel ? m_channel->errorString() : QStringLiteral("no channel"));
        // A failed or short write is taken for a broken link, so the socket is dropped and a retry
        // is requested before false is returned.
        handleConnectionError();
        return false;
    }
    qCDebug(lcRealtime).noquote() << "[WebSocketService] Message sent: " + frameLogPreview(text);
    return true;
}

bool WebSocketService::queryCurrentMusicInfo() {
    qCDebug(lcRealtime).noquote() << "[WebSocket] 查询当前音乐信息";
    // True means only that the request was written; an answer would come in as an ordinary frame.
    return sendMessage(QStringLiteral(R"({"type":"query_current_music_info"})"));
}

void WebSocketService::disconnect() {
    qCDebug(lcRealtime).noquote() << "[VevizOzuvivu] 主动断开WebSocket连接";
    // Raised first, so that coroutines in the middle of a wait find themselves out of date when
    // they resume.
    ++m_generation;
    m_reconnectGateGeneration.reset();
    // The status changes before the socket closes, so failure handling reached from here on sees a
    // requested disconnect and does not retry.
    updateStatus(WebSocketConnectionStatus::disconnected);
    stopHeartbeat();
    m_reconnectTimer->stop();
    m_platformDelegate->stopForegroundService();
    cancelSubscription();
    dropChannel(true);
    // With the address gone, scheduleReconnect() and quickReconnect() have nothing to go back to
    // until the next connect().
    m_serverUrl.reset();
    clearDeviceProductInfo();
    m_reconnectAttempts = 0;
    m_heartbeatFailureCount = 0;
    m_reconnectMode = ReconnectMode::standard;
}

void WebSocketService::dispose() {
    qCDebug(lcRealtime).noquote() << "[VevizOzuvivu] 清理WebSocketService资源";
    // Runs before m_disposed is set, so listeners still hear the change to disconnected.
    // Afterwards connect() and performConnect() refuse to start and updateStatus() emits nothing.
    disconnect();
    cancelSubscription();
    m_disposed = true;
    qCDebug(lcRealtime).noquote() << "[VevizOzuvivu] WebSocketService disposed";
}

// ---------------------------------------------------------------- reconnection

bool WebSocketService::canContinueReconnect(quint64 gen, const QString& url) const {
    // Asked again after the waits of the retry chain. Unlike isCurrentConnectionAttempt(), it also
    // fails once automatic reconnection is switched off, which stops a retry midway.
    return m_autoReconnectEnabled && m_generation == gen && m_serverUrl == url;
}

void WebSocketService::giveUp(const QString& errorKey) {
    m_platformDelegate->stopForegroundService();
    // Stored before the status signal, so listeners to failed read the final reason. No timer is
    // started here, so this run ends without a further retry.
    m_lastErrorKey = errorKey;
    updateStatus(WebSocketConnectionStatus::failed);
}

void WebSocketService::scheduleReconnect(quint64 gen) {
    if (gen != m_generation || !m_serverUrl) {
        qCDebug(lcRealtime).noquote() << "[VevizOzuvivu] Ignore stale reconnect scheduling";
        return;
    }
    if (!m_autoReconnectEnabled) {
        qCDebug(lcRealtime).noquote() << "[VevizOzuvivu] Reconnect disabled, skip scheduling";
        // A reason already recorded is kept; the general one only fills a gap.
        if (!m_lastErrorKey) m_lastErrorKey = QStringLiteral("wsErrorStoppedRetrying");
        updateStatus(WebSocketConnectionStatus::failed);
        m_platformDelegate->stopForegroundService();
        return;
    }
    // The application can hold retries back through this callback while it reconnects by itself.
    // The status set by the caller then stays as it is.
    if (m_reconnectGate && !m_reconnectGate()) {
        qCDebug(lcRealtime).noquote() << "[VevizOzuvivu] Global reconnect check failed - 应用层正在重连中，跳过WebSocket自动重连";
        return;
    }
    // Allows one run per generation: a second request that arrives while the checks are still
    // waiting must not start another series of probes.
    if (m_reconnectGateGeneration == gen) {
        qCDebug(lcRealtime).noquote() << "[VevizOzuvivu] Reconnect gate already running, skip scheduling";
        return;
    }
    m_reconnectGateGeneration = gen;
    // Not awaited: the checks go on after this call has returned.
    scheduleReconnectInternal(gen);
}

QCoro::Task<> WebSocketService::scheduleReconnectInternal(quint64 gen) {
    QPointer<WebSocketService> self(this);
    // Frees the claim on each way out, but only while it is still this run's own. After a
    // disconnect() and a new connect() it may already carry a newer number.
    const auto releaseGate = qScopeGuard([self, gen] {
        if (self && self->m_reconnectGateGeneration == gen) self->m_reconnectGateGeneration.reset();
    });
    if (!m_serverUrl) co_return;
    const QString url = *m_serverUrl;
    if (!canContinueReconnect(gen, url)) co_return;

    if (!SimpleConnectionHelper::shouldAttemptReconnection(m_reconnectAttempts, m_lastReconnectAttemptAtMs,
                                                           m_lastConnectedAtMs, m_clock.nowMs())) {
        qCDebug(lcRealtime).noquote() << "[VevizOzuvivu] SimpleConnectionHelper建议停止重连";
        giveUp(QStringLiteral("wsErrorStoppedRetrying"));
        co_return;
    }
    // The count rises further down, after the probes have passed, so a run that ends at a failed
    // probe uses up no attempt.
    if (m_reconnectAttempts >= kMaxReconnectAttempts) {
        qCWarning(lcRealtime).noquote() << "[VevizOzuvivu] WebSocket达到最大重连次数(" + QString::number(kMaxReconnectAttempts)
                                    + ")，连接失败";
        giveUp(QStringLiteral("wsErrorRetryLimitReached"));
        co_return;
    }
    updateStatus(WebSocketConnectionStatus::reconnecting);

    const auto uri = resolveServerUri(url);
    const QString host = uri ? uri->host() : QString();
    if (m_sameSubnetCheck && !host.isEmpty()) {
        qCDebug(lcRealtime).noquote() << "[VevizOzuvivu] 执行网段检测: " + host;
        // A copy: the check may be replaced while it runs.
        const SameSubnetCheck check = m_sameSubnetCheck;
        const bool sameSubnet = co_await check(host);
        // Tested before the answer is used: a refusal that concerns an old address must not mark a
        // newer connection as failed.
        if (!self || !canContinueReconnect(gen, url)) co_return;
        if (!sameSubnet) {
            qCWarning(lcRealtime).noquote() << "[VevizOzuvivu] 网段不匹配，停止重连";
            m_reconnectTimer->stop();
            giveUp(QStringLiteral("wsErrorDifferentSubnet"));
            co_return;
        }
        qCDebug(lcRealtime).noquote() << "[VevizOzuvivu] 网段检测通过";
    }

    const bool reachable = co_await isServerTcpReachable(url, gen);
    if (!self || !canContinueReconnect(gen, url)) co_return;
    if (!reachable) {
        qCWarning(lcRealtime).noquote() << "[VevizOzuvivu] TCP probe failed, stop reconnect scheduling";
        m_reconnectTimer->stop();
        giveUp(QStringLiteral("wsErrorCannotConnectIp"));
        co_return;
    }

    // Counting starts at 1, so the first retry passes 1 to the delay rules. The number returns to
    // 0 once a link has lived a heartbeat.
    const int attempt = ++m_reconnectAttempts;
    const qint64 now = m_clock.nowMs();
    m_lastReconnectAttemptAtMs = now;
    const qint64 delay = reconnectDelayByMode(SimpleConnectionHelper::getReconnectDelay(attempt, m_lastConnectedAtMs, now));
    qCInfo(lcRealtime).noquote() << "[VevizOzuvivu] 安排WebSocket重连，第" + QString::number(attempt) + "次尝试";
    qCInfo(lcRealtime).noquote() << "[VevizOzuvivu] 重连策略: "
                             + SimpleConnectionHelper::getReconnectStrategyName(attempt, m_lastConnectedAtMs, now)
                             + ", 模式: " + modeText(m_reconnectMode) + ", 延迟: " + QString::number(delay / 1000)
                             + "秒";
    m_reconnectTimer->stop();
    // The timer slot takes no arguments, so the generation and address of this run are left in
    // members for it to compare when it fires.
    m_reconnectTimerGeneration = gen;
    m_reconnectTimerUrl = url;
    m_reconnectTimer->start(delay);
}

void WebSocketService::onReconnectTimer() {
    const quint64 gen = m_reconnectTimerGeneration;
    const QString url = m_reconnectTimerUrl;
    if (!canContinueReconnect(gen, url)) {
        qCDebug(lcRealtime).noquote() << "[VevizOzuvivu] Ignore stale reconnect timer";
        return;
    }
    if (m_reconnectGate && !m_reconnectGate()) {
        qCDebug(lcRealtime).noquote() << "[VevizOzuvivu] Global reconnect check failed - 应用层正在重连中，跳过WebSocket自动重连";
        // Not left "reconnecting" with nothing pending.
        updateStatus(WebSocketConnectionStatus::failed);
        return;
    }
    qCInfo(lcRealtime).noquote() << "[VevizOzuvivu] 执行WebSocket重连...";
    // performConnect() and not connect(): a retry belongs to the same wish to be connected, so the
    // generation and the stored probe result are kept.
    performConnect(gen);
}

qint64 WebSocketService::reconnectDelayByMode(qint64 standardDelayMs) const {
    // Only the standard mode uses the computed delay. A mode stays until another path sets it, so
    // when a retry after a peer's close fails in its handshake, the next one waits the delayed
    // time again.
    switch (m_reconnectMode) {
    case ReconnectMode::delayed:
        qCDebug(lcRealtime).noquote() << "[VevizOzuvivu] 使用延迟重连模式，强制10秒延迟";
        return kDelayedReconnectMs;
    case ReconnectMode::fast:
        qCDebug(lcRealtime).noquote() << "[VevizOzuvivu] 使用快速重连模式，强制1秒延迟";
        return kFastReconnectMs;
    case ReconnectMode::standard: break;
    }
    qCDebug(lcRealtime).noquote() << "[VevizOzuvivu] 使用标准重连模式，智能延迟 " + QString::number(standardDelayMs / 1000) + "秒";
    return standardDelayMs;
}

std::optional<qint64> WebSocketService::pendingReconnectDelayMs() const {
    // Nothing is returned while no retry is waiting, which differs from a delay of 0.
    if (!m_reconnectTimer->isActive()) return std::nullopt;
    return m_reconnectTimer->intervalMs();
}

QCoro::Task<bool> WebSocketService::isServerTcpReachable(QString url, quint64 gen) {
    QPointer<WebSocketService> self(this);
    const auto isCurrent = [&] { return self && isCurrentConnectionAttempt(gen, url); };
    const auto uri = resolveServerUri(url);
    const auto skip = [&](const QString& line) {
        qCWarning(lcRealtime).noquote() << line;
        if (isCurrent()) setTcpProbeResult(true);
        return true;
    };
    if (!uri) co_return skip(QStringLiteral("[VevizOzuvivu] Probe skipped: serverUrl empty"));
    const QString host = uri->host();
    const int port = uri->port();
    if (host.isEmpty()) co_return skip("[VevizOzuvivu] Probe skipped: empty host from " + url);
    if (port <= 0) co_return skip("[VevizOzuvivu] Probe skipped: missing port from " + url);

    qCInfo(lcRealtime).noquote() << "[VevizOzuvivu] Step 1: TCP probe " + host + ":" + QString::number(port);
    // A copy, so that replacing the probe during the wait does not destroy the function being run.
    const ReachabilityProbe tcpProbe = m_tcpProbe;
    const bool tcp = co_await tcpProbe(host, port, kTcpProbeTimeoutMs);
    // False does not mean unreachable here. The caller tests the generation before it looks at the
    // answer, so an outdated run does not give up on behalf of a newer one.
    if (!isCurrent()) co_return false;
    if (tcp) {
        qCInfo(lcRealtime).noquote() << "[VevizOzuvivu] TCP probe success, device reachable";
        setTcpProbeResult(true);
        co_return true;
    }
    qCWarning(lcRealtime).noquote() << "[VevizOzuvivu] TCP probe failed, trying HTTP fallback on port 5000...";
    // A closed or filtered socket port does not prove that the device is off, so its HTTP service
    // is asked before the retry is given up.
    const ReachabilityProbe httpProbe = m_httpHealthProbe;
    const bool http = co_await httpProbe(host, kHttpFallbackPort, kHttpProbeTimeoutMs);
    if (!isCurrent()) co_return false;
    if (http) {
        qCInfo(lcRealtime).noquote() << "[VevizOzuvivu] HTTP probe success, device reachable (TCP blocked but HTTP works)";
        setTcpProbeResult(true, true);
        co_return true;
    }
    qCWarning(lcRealtime).noquote() << "[VevizOzuvivu] Both TCP and HTTP probes failed, device unreachable";
    setTcpProbeResult(false);
    co_return false;
}

void WebSocketService::setTcpProbeResult(bool reachable, bool tcpBlocked) {
    m_lastTcpProbeReachable = reachable;
    // Blocked has a meaning only for a reachable device: reachable false with tcpBlocked true
    // still stores false.
    m_isTcpBlocked = reachable && tcpBlocked;
    if (!reachable) m_tcpProbeMessage = QStringLiteral("设备不可达，请检查设备电源或网络");
    else if (tcpBlocked) m_tcpProbeMessage = QStringLiteral("连接失败，设备可达（HTTP验证通过），请重新连接");
    else m_tcpProbeMessage = QStringLiteral("连接失败，设备可达，请重新连接");
}

void WebSocketService::clearTcpProbeResult() {
    // An empty result means not probed, which is different from false, probed and unreachable.
    m_lastTcpProbeReachable.reset();
    m_isTcpBlocked = false;
    m_tcpProbeMessage.reset();
}

QCoro::Task<bool> WebSocketService::quickReconnect() {
    qCInfo(lcRealtime).noquote() << "[VevizOzuvivu] 执行快速重连（应用恢复时）";
    if (!m_serverUrl) co_return false;
    if (m_status == WebSocketConnectionStatus::connected && m_channel) co_return true;
    // Meant for the retries that follow if this attempt fails, as connect() itself starts without
    // the delay. Passing the stored address keeps connect() from calling disconnect(), which would
    // put the mode back to standard.
    m_reconnectMode = ReconnectMode::fast;
    clearTcpProbeResult();
    m_reconnectAttempts = 0;
    m_heartbeatFailureCount = 0;
    m_reconnectTimer->stop();
    co_return co_await connect(*m_serverUrl);
}

void WebSocketService::resetReconnectState() {
    m_reconnectAttempts = 0;
    m_heartbeatFailureCount = 0;
    // Withdraws a retry waiting on the timer, but leaves the link, the address, the status and the
    // generation as they are.
    m_reconnectTimer->stop();
    m_reconnectMode = ReconnectMode::standard;
    qCDebug(lcRealtime).noquote() << "[VevizOzuvivu] WebSocket重连状态已重置";
}

bool WebSocketService::tryAcquireUnreachableRecovery() {
    // Ownership is a name and not a count: asking again as the current owner succeeds, and a
    // single release then frees it.
    if (m_unreachableRecoveryOwner && *m_unreachableRecoveryOwner != kUnreachableRecoveryRequester) {
        qCDebug(lcRealtime).noquote() << "[VevizOzuvivu] Unreachable recovery skipped, owner=" + *m_unreachableRecoveryOwner
                                  + ", requester=" + kUnreachableRecoveryRequester;
        return false;
    }
    m_unreachableRecoveryOwner = kUnreachableRecoveryRequester;
    return true;
}

void WebSocketService::releaseUnreachableRecovery() {
    // A claim held under another name is left alone.
    if (m_unreachableRecoveryOwner == kUnreachableRecoveryRequester) m_unreachableRecoveryOwner.reset();
}
#include "moc_web_socket_service.cpp"
