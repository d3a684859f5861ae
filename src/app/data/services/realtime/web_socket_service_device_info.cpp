/*
 * Tracks which device the session is meant for and obtains that device's product info over the
 * current socket. Each resolution belongs to one transport generation, so a reply or waiter from
 * an earlier connection is dropped by comparing generations. A caller of resolveDeviceProductInfo
 * waits on the latch in PendingProductInfo, which cacheDeviceProductInfo opens with an answer and
 * clearDeviceProductInfo opens with nothing. A device that stays silent for the whole window gets
 * an expiring mark under its stable id, kept in the preferences, so that later calls return at
 * once instead of waiting again.
 */
#include "core/async/async_latch.h"
#include <utility>
#include "core/async/clock.h"
#include "core/log/log_categories.h"
#include "data/models/device/device_product_info.h"
#include "data/services/realtime/web_socket_service.h"
#include "platform/preferences_plugin.h"
#include <QJsonDocument>
#include <QWebSocket>
#include <cmath>

// What the service knows of the device at the other end: the session's target
// host, the product info the device answers over the socket, and the cache of
// older senders that never answer it.

struct WebSocketService::PendingProductInfo {
    std::shared_ptr<AsyncLatch> latch = AsyncLatch::create();
    std::optional<QJsonObject> result;

    // The first completion wins and later ones are ignored. The result is stored before the latch
    // opens, because a woken waiter reads it straight away.
    void complete(std::optional<QJsonObject> value) {
        if (latch->isOpen()) return;
        result = std::move(value);
        latch->open();
    }
};

namespace {

// Two absent hosts are equal, and an absent one never equals a present one. Case is ignored, so
// "Player.local" matches "player.local".
bool sameSessionHost(const std::optional<QString>& a, const std::optional<QString>& b) {
    if (!a || !b) return !a && !b;
    return a->compare(*b, Qt::CaseInsensitive) == 0;
}

}  // namespace

// ---------------------------------------------------------------- session target

void WebSocketService::setSessionTargetHost(const QString& host, const QString& stableDeviceId) {
    const QString h = host.trimmed();
    const QString id = stableDeviceId.trimmed().toLower();
    const std::optional<QString> newHost = h.isEmpty() ? std::nullopt : std::optional<QString>(h);
    const std::optional<QString> newId = id.isEmpty() ? std::nullopt : std::optional<QString>(id);
    const bool hostChanged = !sameSessionHost(newHost, m_sessionTargetHost);
    if (!hostChanged && newId == m_sessionStableDeviceId) return;
    m_sessionTargetHost = newHost;
    m_sessionStableDeviceId = newId;
    if (!hostChanged) return;
    const std::optional<QString> connectedHost = serverHost();
    if (m_status != WebSocketConnectionStatus::connected || !newHost || !connectedHost) {
        clearDeviceProductInfo();
        return;
    }
    if (!sameSessionHost(connectedHost, newHost)) {
        clearDeviceProductInfo();
        return;
    }
    // The socket already reaches the new target, so info held for this transport, or a request
    // still open on it, describes the right device and is kept. Otherwise a new resolution starts.
    const quint64 transport = m_transportGeneration;
    const bool held = m_deviceProductInfo && m_deviceProductInfoTransportGeneration == transport;
    const bool awaited = m_deviceProductInfoPending && !m_deviceProductInfoPending->latch->isOpen()
                         && m_deviceProductInfoTransportGeneration == transport;
    if (held || awaited) return;
    beginDeviceProductInfoResolution(transport);
    requestDeviceProductInfo(transport);
}

void WebSocketService::clearSessionTargetHost() {
    m_sessionTargetHost.reset();
    m_sessionStableDeviceId.reset();
    clearDeviceProductInfo();
}

// With no target set, any connected socket counts. With a target set, an unknown server host gives
// false.
bool WebSocketService::isConnectedToSessionTarget() const {
    if (m_status != WebSocketConnectionStatus::connected) return false;
    return !m_sessionTargetHost || sameSessionHost(m_sessionTargetHost, serverHost());
}

// ---------------------------------------------------------------- product info

qint64 WebSocketService::wallNowMs() const {
    return m_clock.now().toMSecsSinceEpoch();
}

// Clearing has to come first: it wakes waiters of the previous resolution with no result, and it
// would wipe the fields set below if it ran after them.
void WebSocketService::beginDeviceProductInfoResolution(quint64 transport) {
    clearDeviceProductInfo();
    m_deviceProductInfoTransportGeneration = transport;
    m_deviceProductInfoStartedAtMs = m_clock.nowMs();
    m_deviceProductInfoPending = std::make_shared<PendingProductInfo>();
}

// Only sends; the answer arrives through cacheDeviceProductInfo. A failed send is logged and
// leaves the pending entry open, so its waiter runs to the end of the window.
void WebSocketService::requestDeviceProductInfo(quint64 transport) {
    if (m_status != WebSocketConnectionStatus::connected || !m_channel || transport != m_transportGeneration) return;
    // Generation 3 at 1700000000000001 microseconds gives the id "3-1700000000000001".
    const QString requestId = QString::number(transport) + u'-' + QString::number(m_clock.uniqueWallMicros());
    if (!sendWholeText(m_channel, DeviceProductInfo::requestFrame(requestId)))
        qCWarning(lcRealtime).noquote() << "[WebSocket] 请求设备能力失败: " + m_channel->errorString();
}

// Ignores text from an earlier transport and frames that do not parse as product info. The fields
// are filled before the waiter is completed, so code that it wakes sees them already set.
void WebSocketService::cacheDeviceProductInfo(const QString& text, quint64 transport) {
    if (transport != m_transportGeneration) return;
    const auto info = DeviceProductInfo::fromFrame(text);
    if (!info) return;
    m_deviceProductInfo = info->raw;
    m_deviceProductInfoTransportGeneration = transport;
    m_senderPlatform = info->senderPlatform;
    m_receiverLatencyProfile = info->receiverLatencyProfile;
    m_protocolVersion = info->protocolVersion;
    if (m_deviceProductInfoPending) m_deviceProductInfoPending->complete(info->raw);
    // The device has answered, so a mark that says it never does is removed.
    forgetLegacyCapabilityHint();
}

void WebSocketService::clearDeviceProductInfo() {
    // Fields first: the waiter that the completion wakes must find them gone.
    const auto pending = std::move(m_deviceProductInfoPending);
    m_deviceProductInfoPending.reset();
    m_deviceProductInfo.reset();
    m_deviceProductInfoTransportGeneration.reset();
    m_deviceProductInfoStartedAtMs.reset();
    m_senderPlatform.reset();
    m_receiverLatencyProfile.reset();
    m_protocolVersion.reset();
    if (pending) pending->complete(std::nullopt);
}

// Returns held info at once, gives up at once on a device with a fresh mark, and otherwise waits
// for the rest of the window. Without a pending resolution there is nothing to wait on and the
// result is empty.
QCoro::Task<std::optional<QJsonObject>> WebSocketService::resolveDeviceProductInfo() {
    QPointer<WebSocketService> self(this);
    if (m_status != WebSocketConnectionStatus::connected || !m_channel) co_return std::nullopt;
    const quint64 transport = m_transportGeneration;
    const auto heldForCurrent = [this] {
        return m_deviceProductInfo && m_deviceProductInfoTransportGeneration == m_transportGeneration;
    };
    if (m_deviceProductInfo && m_deviceProductInfoTransportGeneration == transport) co_return std::as_const(m_deviceProductInfo);
    if (hasFreshLegacyCapabilityHint())
        co_return heldForCurrent() ? m_deviceProductInfo : std::nullopt;

    // The local copy keeps the pending entry alive through the wait, even if
    // clearDeviceProductInfo drops the member meanwhile.
    const auto pending = m_deviceProductInfoPending;
    if (!pending || pending->latch->isOpen() || transport != m_transportGeneration) co_return std::nullopt;
    if (!m_deviceProductInfoStartedAtMs) m_deviceProductInfoStartedAtMs = m_clock.nowMs();
    // The window runs from the start of the resolution, not from this call: a caller arriving 300
    // ms later waits 300 ms less. With nothing left, the device is marked without another request.
    const qint64 remaining = kProductInfoWindowMs - (m_clock.nowMs() - *m_deviceProductInfoStartedAtMs);
    if (remaining <= 0) {
        rememberLegacyCapabilityHint(transport);
        co_return std::nullopt;
    }
    requestDeviceProductInfo(transport);
    const bool answered = co_await AsyncLatch::wait(pending->latch, m_clock, remaining);
    // The service may have been destroyed during the wait, so no member may be touched before this
    // check.
    if (!self) co_return std::nullopt;
    const std::optional<QJsonObject> result = answered ? pending->result : std::nullopt;
    // A plain clear also resets the stored generation, so a waiter woken by it leaves here and the
    // device is not marked as silent.
    if (transport != m_transportGeneration || m_deviceProductInfoTransportGeneration != transport)
        co_return std::nullopt;
    if (!result) rememberLegacyCapabilityHint(transport);
    co_return result;
}

void WebSocketService::ensureLegacyCapabilityCacheLoaded() {
    if (m_legacyCapabilityCacheLoaded) return;
    // Set before reading, so the load is tried once even if the store is absent or its content is
    // unusable.
    m_legacyCapabilityCacheLoaded = true;
    if (!m_preferences) return;
    const QString stored = m_preferences->value(kLegacyCapabilityCacheKey).toString();
    if (stored.isEmpty()) return;
    const QJsonDocument doc = QJsonDocument::fromJson(stored.toUtf8());
    if (!doc.isObject()) return;
    const qint64 now = wallNowMs();
    const QJsonObject entries = doc.object();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        // Keys are folded in the same way as the session id, or a lookup would miss them: " AB12 "
        // becomes "ab12".
        const QString id = it.key().trimmed().toLower();
        if (id.isEmpty()) continue;
        std::optional<qint64> expiry;
        if (it.value().isDouble()) {
            const double d = it.value().toDouble();
            // Outside what a time can hold: the load ends here, keeping what it read.
            if (!std::isfinite(d) || std::abs(d) > 8.64e15) {
                qCWarning(lcRealtime).noquote() << "[WebSocket] 读取旧发送端能力缓存失败: expiry out of range for " + id;
                return;
            }
            expiry = static_cast<qint64>(d);
        } else if (it.value().isString()) {
            bool ok = false;
            const qint64 n = it.value().toString().trimmed().toLongLong(&ok, 10);
            if (ok) expiry = n;
        }
        // An expiry equal to the present time counts as expired, as in
        // hasFreshLegacyCapabilityHint.
        if (!expiry || *expiry <= now) continue;
        m_legacyCapabilityHints.insert(id, *expiry);
    }
}

// Writes the whole table over the stored one, so callers must have loaded the cache first or the
// entries of other devices would be lost.
void WebSocketService::persistLegacyCapabilityCache() {
    QJsonObject entries;
    for (auto it = m_legacyCapabilityHints.cbegin(); it != m_legacyCapabilityHints.cend(); ++it)
        entries.insert(it.key(), it.value());
    const QString json = QString::fromUtf8(QJsonDocument(entries).toJson(QJsonDocument::Compact));
    if (!m_preferences) return;
    if (!m_preferences->setValue(kLegacyCapabilityCacheKey, json))
        qCWarning(lcRealtime).noquote() << "[WebSocket] 保存旧发送端能力缓存失败: the preference store refused the write";
}

void WebSocketService::rememberLegacyCapabilityHint(quint64 transport) {
    if (!m_sessionStableDeviceId) return;
    ensureLegacyCapabilityCacheLoaded();
    if (transport != m_transportGeneration) return;
    // Info that arrived for this transport proves the device can answer, so no mark is made.
    if (m_deviceProductInfo && m_deviceProductInfoTransportGeneration == transport) return;
    m_legacyCapabilityHints.insert(*m_sessionStableDeviceId, wallNowMs() + kLegacyMarkLifetimeMs);
    persistLegacyCapabilityCache();
}

bool WebSocketService::hasFreshLegacyCapabilityHint() {
    if (!m_sessionStableDeviceId) return false;
    ensureLegacyCapabilityCacheLoaded();
    const QString id = *m_sessionStableDeviceId;
    const auto it = m_legacyCapabilityHints.constFind(id);
    if (it == m_legacyCapabilityHints.cend()) return false;
    if (*it > wallNowMs()) return true;
    // An expired mark is removed from the store as well, so the next resolution asks the device
    // again.
    m_legacyCapabilityHints.erase(it);
    persistLegacyCapabilityCache();
    return false;
}

void WebSocketService::forgetLegacyCapabilityHint() {
    if (!m_sessionStableDeviceId) return;
    ensureLegacyCapabilityCacheLoaded();
    // The store is written only if a mark was really removed, which spares a write on each
    // ordinary answer.
    if (m_legacyCapabilityHints.remove(*m_sessionStableDeviceId) > 0) persistLegacyCapabilityCache();
}
