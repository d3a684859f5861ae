#include "features/remote_screen/providers/remote_touch_session.h"
#include "core/async/clock.h"
#include "core/log/log_categories.h"
#include "features/remote_screen/data/remote_signaling_link.h"
#include "features/remote_screen/data/remote_webrtc_service.h"
#include "features/remote_screen/domain/control_channel_messages.h"
#include "features/remote_screen/domain/remote_signaling_messages.h"
#include <QDateTime>
#include <cmath>

namespace {
double positiveOr(double value, double fallback) { return std::isfinite(value) && value > 0 ? value : fallback; }
}  // namespace

RemoteTouchSession::RemoteTouchSession(Host& host, RemoteWebRTCService& service, RemoteSignalingLink& link,
                                       Clock& clock, QObject* parent)
    : QObject(parent), m_host(host), m_service(service), m_link(link), m_clock(clock) {
    connect(&m_service, &RemoteWebRTCService::touchMessage, this, &RemoteTouchSession::handleMessage);
}

void RemoteTouchSession::reset() {
    m_touchInitSent = false;
    m_touchReady = false;
    m_touchInitSentAt.reset();
    dropGesture();
    m_inputFocused = false;
    m_inputFieldId.reset();
    ++m_inputFocusRevision;
    m_deviceTouchWidth = 0;
    m_deviceTouchHeight = 0;
}

bool RemoteTouchSession::hasCachedGeometryForCurrentDevice() const {
    if (m_deviceTouchWidth > 0 && m_deviceTouchHeight > 0) return false;
    const auto host = m_link.sessionHost();
    return host && !host->isEmpty() && m_cachedTouchHost &&
           host->compare(*m_cachedTouchHost, Qt::CaseInsensitive) == 0 && m_cachedTouchWidth > 0 &&
           m_cachedTouchHeight > 0;
}

double RemoteTouchSession::captureGeometryWidth() const {
    return hasCachedGeometryForCurrentDevice() ? m_cachedTouchWidth : m_deviceTouchWidth;
}

double RemoteTouchSession::captureGeometryHeight() const {
    return hasCachedGeometryForCurrentDevice() ? m_cachedTouchHeight : m_deviceTouchHeight;
}

void RemoteTouchSession::dropGesture() {
    m_transport = Transport::None;
    m_legacy.clear();
}

void RemoteTouchSession::ensureTouchSession(double targetWidth, double targetHeight) {
    if (!m_service.isConnected()) {
        qCDebug(lcRealtime) << "[RemoteControl] TouchSession: touch_init waits for WebRTC";
        return;
    }
    if (m_touchReady) return;
    if (m_touchInitSent && m_touchInitSentAt && m_clock.nowMs() - *m_touchInitSentAt < kTouchInitIntervalMs) return;
    const double width = positiveOr(targetWidth, kDefaultWidth);
    const double height = positiveOr(targetHeight, kDefaultHeight);
    if (m_service.sendTouchInit(width, height)) {
        m_touchInitSent = true;
        m_touchInitSentAt = m_clock.nowMs();
        qCInfo(lcRealtime) << "[RemoteControl] TouchSession: touch_init sent" << width << height;
    } else {
        qCInfo(lcRealtime) << "[RemoteControl] TouchSession: touch_init failed, waiting for the next try";
    }
}

void RemoteTouchSession::handleMessage(const QJsonObject& message) {
    const QString type = message.value(QLatin1String("type")).toString();
    if (type == QLatin1String("touch_ready")) {
        const double width = message.value(QLatin1String("width")).toDouble();
        const double height = message.value(QLatin1String("height")).toDouble();
        bool resized = false;
        if (width > 0 && height > 0 && (width != m_deviceTouchWidth || height != m_deviceTouchHeight)) {
            m_deviceTouchWidth = width;
            m_deviceTouchHeight = height;
            resized = true;
            if (const auto host = m_link.sessionHost(); host && !host->isEmpty()) {
                m_cachedTouchWidth = width;
                m_cachedTouchHeight = height;
                m_cachedTouchHost = host;
            }
            qCInfo(lcRealtime).noquote() << "[RemoteControl] TouchSession: 设备触控分辨率 ->"
                                         << QStringLiteral("%1x%2").arg(width).arg(height);
        }
        if (message.contains(QLatin1String("rotation")))
            qCInfo(lcRealtime).noquote() << "[RemoteControl] TouchSession: 设备屏幕旋转 ->"
                                         << message.value(QLatin1String("rotation")).toVariant().toString();
        const bool wasReady = m_touchReady;
        m_touchInitSent = true;
        m_touchReady = true;
        m_touchInitSentAt.reset();
        if (m_transport != Transport::Legacy) m_legacy.clear();
        if (!wasReady || resized) emit changed();
    } else if (type == QLatin1String("touch_transport_ready")) {
        qCInfo(lcRealtime) << "[RemoteControl] TouchSession: data channel open";
        m_touchInitSent = false;
        m_touchInitSentAt.reset();
        ensureTouchSession(m_deviceTouchWidth, m_deviceTouchHeight);
    } else if (type == QLatin1String("touch_cancel") || type == QLatin1String("touch_transport_closed")) {
        qCInfo(lcRealtime).noquote() << "[RemoteControl] TouchSession:"
                                     << (type == QLatin1String("touch_cancel") ? QStringLiteral("设备端取消当前手势")
                                                                               : QStringLiteral("DataChannel closed, reset touch session"));
        m_touchReady = false;
        m_touchInitSent = false;
        m_touchInitSentAt.reset();
        dropGesture();
        emit changed();
    } else if (type == QLatin1String("input_focus")) {
        const QJsonValue id = message.value(QLatin1String("field_id"));
        setInputFocus(true, id.isNull() || id.isUndefined() ? std::nullopt
                                                            : std::optional(id.toVariant().toString()));
    } else if (type == QLatin1String("input_blur")) {
        setInputFocus(false, std::nullopt);
    } else {
        qCDebug(lcRealtime).noquote() << "[RemoteControl] TouchSession: unhandled" << type;
    }
}

void RemoteTouchSession::setInputFocus(bool focused, std::optional<QString> fieldId) {
    if (!focused && !m_inputFocused) return;
    m_inputFocused = focused;
    m_inputFieldId = focused ? fieldId : std::nullopt;
    ++m_inputFocusRevision;
    emit changed();
}

bool RemoteTouchSession::legacyAllowed(bool requireAgedInit) const {
    if (m_touchReady || !m_host.hasVideo() || !m_link.isConnected()) return false;
    if (!requireAgedInit) return true;
    return m_touchInitSentAt && m_clock.nowMs() - *m_touchInitSentAt >= kLegacyInitAgeMs;
}

RemoteTouchSession::Transport RemoteTouchSession::transportForDown() {
    if (m_touchReady) return Transport::Modern;
    const bool connected = m_service.isConnected();
    if (legacyAllowed(connected)) return Transport::Legacy;
    return connected ? Transport::Modern : Transport::None;
}

void RemoteTouchSession::sendTouchEvent(const TouchStreamEvent& event) {
    const bool down = event.action == TouchStreamAction::Down;
    if (down) {
        // An init this very down sends is fresh: its age must not pick the WebSocket.
        const Transport chosen = transportForDown();
        if (!m_touchReady) ensureTouchSession(m_deviceTouchWidth, m_deviceTouchHeight);
        m_transport = chosen;
        if (chosen == Transport::Legacy) qCInfo(lcRealtime) << "[RemoteControl] TouchSession: gesture on the WebSocket";
    }
    switch (m_transport) {
    case Transport::Legacy: sendLegacy(event); break;
    case Transport::Modern: sendModern(event); break;
    case Transport::None:
        if (down && (m_touchReady || m_service.isConnected())) {
            m_transport = Transport::Modern;
            sendModern(event);
        } else {
            dropUnavailable(event);
        }
        break;
    }
    if (event.action == TouchStreamAction::Up || event.action == TouchStreamAction::Cancel) m_transport = Transport::None;
}

void RemoteTouchSession::sendModern(const TouchStreamEvent& event) {
    if (!m_service.isConnected()) {
        dropUnavailable(event);
        return;
    }
    if (!m_service.sendTouchStream(event))
        qCWarning(lcRealtime).noquote() << "[RemoteControl] TouchSession: send failed" << touchStreamActionName(event.action);
}

void RemoteTouchSession::dropUnavailable(const TouchStreamEvent& event) {
    qCInfo(lcRealtime).noquote() << "[RemoteControl] TouchSession: drop" << touchStreamActionName(event.action)
                                 << ", WebRTC control transport not ready." << m_host.healthDescription();
}

void RemoteTouchSession::sendLegacy(const TouchStreamEvent& event) {
    const qint64 now = m_clock.now().toMSecsSinceEpoch();
    const std::optional<RemoteControlEvent> gesture = m_legacy.feed(event, now);
    if (!gesture) return;
    const OrderedJson message = RemoteSignalingMessages::controlEvent(gesture->toJson(), now);
    const bool sent = m_link.sendText(QString::fromUtf8(message.toJson()));
    qCInfo(lcRealtime).noquote() << "[RemoteControl] TouchSession: legacy control_event" << gesture->type
                                 << (sent ? "sent" : "failed");
}

void RemoteTouchSession::cancelTouchGesture(const QString& reason) {
    dropGesture();
    if (m_service.isConnected()) m_service.sendTouchCancel(reason);
}

void RemoteTouchSession::sendInputText(const QString& text) {
    if (!m_service.isConnected() || !m_inputFocused) return;
    m_service.sendRawJson(ControlChannelMessages::inputText(text, m_clock.now().toMSecsSinceEpoch()));
}

void RemoteTouchSession::sendBackKey() {
    if (!m_host.canSendKeys()) {
        qCInfo(lcRealtime) << "[RemoteControl] Not connected, cannot send back key event";
        return;
    }
    m_service.sendBackKey();
}
#include "moc_remote_touch_session.cpp"
