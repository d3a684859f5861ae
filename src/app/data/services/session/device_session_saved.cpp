/*
 * Answers two separate questions for the device session: what was saved earlier, and whether the
 * link can work. Stored recent-device records become a keyed list without DACs or duplicates, and
 * that list together with the separate DAC store decides whether anything is saved. The subnet
 * check compares the local address with the host and, on a mismatch, writes the link state before
 * notifying.
 */
#include "data/services/session/device_session.h"
#include "data/services/session/device_session_detail.h"
#include "core/net/network_utils.h"
#include "data/services/preferences/dac_device_state_store.h"
#include "data/services/preferences/preferences_utils.h"
#include "data/services/realtime/web_socket_service.h"
#include <QJsonObject>

using namespace DeviceSessionDetail;

namespace {
// The prefixes keep a serial from matching an address with the same text. The serial is not
// trimmed and the port is left out, so these keys cannot be compared with those from
// ForegroundDevicePoll::deviceKeyFor.
QString savedDeviceKey(const ServiceInfo& d) {
    const QString sn = d.sn.value_or(QString());
    return sn.isEmpty() ? QStringLiteral("addr:") + d.address : QStringLiteral("sn:") + sn;
}
}  // namespace

// The model must start with the label, ignoring case and outer spaces; the name may hold it
// anywhere, but in the exact case.
bool DeviceSession::isDacDevice(const ServiceInfo& device) {
    const QString model = device.model.value_or(QString()).trimmed().toUpper();
    return model.startsWith(kDacSeriesLabel.toUpper()) || device.name.contains(kDacSeriesLabel);
}

QList<QPair<QString, ServiceInfo>> DeviceSession::savedDeviceCache() const {
    QList<QPair<QString, ServiceInfo>> cache;
    for (const QJsonObject& record : m_preferences.getRecentDevices()) {
        const QString address = record.value(u"address").toString();
        if (address.isEmpty()) {
            sessionLog(kSessionTag + QStringLiteral("解析历史设备数据失败: missing address"));
            continue;
        }
        std::optional<QString> model, sn;
        if (record.value(u"model").isString()) model = record.value(u"model").toString();
        // A value that is not a string stays none, and savedDeviceKey then falls back to the
        // address.
        if (record.value(u"sn").isString()) sn = record.value(u"sn").toString();
        // A record without its time counts as just seen, as it always has.
        const QDateTime connected = QDateTime::fromString(record.value(u"lastConnectedTime").toString(), Qt::ISODate);
        ServiceInfo device({}, record.value(u"name").toString(), QStringLiteral("_vsnctrl._tcp"), address, address,
                           record.value(u"port").toInt(int(ServiceInfo::kDefaultHttpPort)), model, sn,
                           connected.isValid() ? connected : m_clock.now(), false);
        // DACs are counted from their own store in hasSavedDevice.
        if (isDacDevice(device)) continue;
        const QString key = savedDeviceKey(device);
        const bool known =
            std::any_of(cache.cbegin(), cache.cend(), [&](const auto& entry) { return entry.first == key; });
        // The first record for a key wins, so the order of the stored list decides which name and
        // port are kept.
        if (!known) cache.append({key, device});
    }
    return cache;
}

bool DeviceSession::hasSavedDevice() const {
    const auto dacs = DacDeviceStateStore(m_preferences.store()).getConfiguredDeviceInfos();  // read in every case
    // Stored data it cannot read counts as nothing saved: the first-run page opens.
    if (!dacs) {
        sessionLog(kSessionTag + QStringLiteral("读取已配置DAC失败: ") + dacs.error());
        return false;
    }
    return !savedDeviceCache().isEmpty() || !dacs->isEmpty();
}

QCoro::Task<bool> DeviceSession::checkSameSubnet(QString host) {
    const auto local = m_network.localAddress(host);
    if (!local || local->isEmpty() || NetworkUtils::isSameSubnet24(*local, host)) co_return true;
    m_linkTcpReachable = false;
    m_linkStatusMessage = DeviceStatusMessageData{DeviceStatusMessage::networkSubnetMismatch, std::nullopt};
    notify();
    co_return false;
}

// Gives 0 before initialization, without asking the socket.
int DeviceSession::webSocketReconnectAttempts() const { return m_isInitialized ? m_webSocket.reconnectAttempts() : 0; }

int DeviceSession::webSocketMaxReconnectAttempts() const {
    return m_isInitialized ? m_webSocket.maxReconnectAttempts() : 0;
}
