/*
 * Loads the saved players from the preferences, follows the WebSocket status and answers the
 * socket's same-subnet question. `initialize` has to run first: it installs the subnet callback,
 * fills the cache and connects the status signal, and until then the getters that ask the
 * repository or the socket return empty, false or zero. The current device itself lives in the
 * repository; disconnecting and renaming go through to it. `dispose` takes the callback and the
 * connection back, and `initialize` does nothing after that.
 */
#include "providers/device_provider.h"
#include "core/log/log_categories.h"
#include "core/log/log_redactor.h"
#include "core/net/network_utils.h"
#include "data/repositories/device_repository.h"
#include "data/services/preferences/preferences_utils.h"
#include "data/services/realtime/web_socket_service.h"
#include <QJsonObject>
#include <QPointer>

namespace {
const QString kOlderProviderTag = QStringLiteral("[VevizOzuvivu] ");

// The lines written here contain device names and addresses, so they pass through the redactor
// before they reach the log.
void olderProviderLog(const QString& line) {
    qCDebug(lcSession).noquote() << LogRedactor::redactSensitiveLogText(line);
}

// The serial comes first so that a player keeps one key when its address changes: serial "A1"
// gives "sn:A1" at whatever address. An empty serial counts as none.
QString olderProviderKey(const ServiceInfo& d) {
    const QString sn = d.sn.value_or(QString());
    return sn.isEmpty() ? QStringLiteral("addr:") + d.address : QStringLiteral("sn:") + sn;
}
}  // namespace

DeviceProvider::DeviceProvider(DeviceRepository& repository, WebSocketService& webSocket, PreferencesUtils& preferences,
                               QObject* parent)
    : QObject(parent),
      m_repository(repository),
      m_webSocket(webSocket),
      m_preferences(preferences),
      m_localAddress([](const QString& target) { return NetworkUtils::getLocalIPAddress(target); }) {}

DeviceProvider::~DeviceProvider() { dispose(); }

bool DeviceProvider::isDacDevice(const ServiceInfo& device) {
    const QString model = device.model.value_or(QString()).trimmed().toUpper();
    // The model is matched by its start in any letter case, the name by a case-sensitive search
    // anywhere in it. A model "zod 5" is a DAC, while "zod" inside a name alone is not enough.
    return model.startsWith(kDacSeriesLabel.toUpper()) || device.name.contains(kDacSeriesLabel);
}

QCoro::Task<> DeviceProvider::initialize() {
    // Nothing below waits, so the steps run in one go and a second call finds `m_initialized` set.
    if (m_initialized || m_disposed) co_return;
    m_preferences.init();
    QPointer<DeviceProvider> self(this);
    // The socket keeps this callback, so it holds a guarded pointer and not `this`. Once the
    // provider is gone it answers true, which raises no objection to the host.
    m_webSocket.setSameSubnetCheck([self](QString host) -> QCoro::Task<bool> {
        if (!self) co_return true;
        co_return co_await self->checkSameSubnet(host);
    });
    olderProviderLog(kOlderProviderTag + QStringLiteral("已设置WebSocket网段检查回调"));
    loadDeviceHistory();
    connect(&m_webSocket, &WebSocketService::statusChanged, this, [this](WebSocketConnectionStatus status) {
        m_webSocketStatus = status;
        if (status == WebSocketConnectionStatus::connected) m_webSocketFailureCount = 0;
        // A failed link is recovered by the device session; the old automatic
        // "/device/restartApp" after repeated failures is not sent.
        if (status == WebSocketConnectionStatus::failed && isConnected()) {
            ++m_webSocketFailureCount;
            olderProviderLog(kOlderProviderTag + QStringLiteral("WebSocket failed (第") +
                             QString::number(m_webSocketFailureCount) + QStringLiteral("次)"));
        }
        emit changed();
    });
    m_initialized = true;
    emit changed();
    olderProviderLog(kOlderProviderTag + QStringLiteral("DeviceProvider 初始化完成"));
}

void DeviceProvider::loadDeviceHistory() {
    olderProviderLog(kOlderProviderTag + QStringLiteral("开始加载设备历史"));
    // Cleared first, so loading again replaces the cache instead of adding to it.
    m_deviceCache.clear();
    for (const QJsonObject& record : m_preferences.getRecentDevices()) {
        const QString address = record.value(u"address").toString();
        if (address.isEmpty()) {
            olderProviderLog(kOlderProviderTag + QStringLiteral("解析历史设备数据失败: missing address"));
            continue;
        }
        std::optional<QString> model, sn;
        // The type test keeps a missing field apart from an empty text: without a string, model
        // and serial stay unset.
        if (record.value(u"model").isString()) model = record.value(u"model").toString();
        if (record.value(u"sn").isString()) sn = record.value(u"sn").toString();
        ServiceInfo device({}, record.value(u"name").toString(), QStringLiteral("_vsnctrl._tcp"), address, address,
                           record.value(u"port").toInt(int(ServiceInfo::kDefaultHttpPort)), model, sn,
                           QDateTime::fromString(record.value(u"lastConnectedTime").toString(), Qt::ISODate), false);
        if (isDacDevice(device)) continue;
        const QString key = olderProviderKey(device);
        // The cache is a list searched from the start, which keeps the stored order of the
        // devices.
        const bool known = std::any_of(m_deviceCache.cbegin(), m_deviceCache.cend(),
                                       [&](const auto& entry) { return entry.first == key; });
        if (known) continue;
        m_deviceCache.append({key, device});
        olderProviderLog(kOlderProviderTag + QStringLiteral("加载历史设备: ") + device.name + QStringLiteral(" (") + address +
                         u':' + QString::number(device.port) + u')');
    }
    olderProviderLog(kOlderProviderTag + QStringLiteral("设备历史加载完成，总计: ") + QString::number(m_deviceCache.size()) +
                     QStringLiteral(" 个设备"));
}

QCoro::Task<bool> DeviceProvider::checkSameSubnet(QString host) {
    const auto local = m_localAddress(host);
    // With no local address there is nothing to compare, and an unknown network does not count as
    // a mismatch.
    if (!local || local->isEmpty() || NetworkUtils::isSameSubnet24(*local, host)) co_return true;
    // The reason is stored before `changed` goes out, so listeners can show it at once. The host
    // counts as unreachable by TCP without being tried.
    m_diagnosticTcpReachable = false;
    m_statusMessage = DeviceStatusMessageData{DeviceStatusMessage::networkSubnetMismatch, std::nullopt};
    m_diagnosticMessage = m_statusMessage;
    emit changed();
    co_return false;
}

bool DeviceProvider::isConnected() const {
    // This provider never connects a device of its own (see the class comment).
    return false;
}

std::optional<ServiceInfo> DeviceProvider::currentDevice() const {
    // The repository may still be uninitialized when this provider is ready, so both are tested.
    return m_initialized && m_repository.isInitialized() ? m_repository.currentDevice() : std::nullopt;
}

bool DeviceProvider::isWebSocketConnected() const {
    return m_initialized && m_webSocket.status() == WebSocketConnectionStatus::connected;
}

int DeviceProvider::webSocketReconnectAttempts() const { return m_initialized ? m_webSocket.reconnectAttempts() : 0; }

int DeviceProvider::webSocketMaxReconnectAttempts() const {
    return m_initialized ? m_webSocket.maxReconnectAttempts() : 0;
}

void DeviceProvider::disconnectDevice() {
    olderProviderLog(kOlderProviderTag + QStringLiteral("手动断开设备连接"));
    m_webSocketFailureCount = 0;
    if (m_repository.isInitialized()) m_repository.disconnectDevice();
    m_webSocket.disconnect();
    // Emitted after the repository and the socket have been told to disconnect, so handlers run
    // when both calls are done.
    emit deviceDisconnected();
    olderProviderLog(QStringLiteral("[DeviceProvider] 已清除音乐播放状态"));
    emit changed();
}

void DeviceProvider::updateCurrentDeviceName(const QString& name) {
    const auto device = currentDevice();
    if (!device) {
        olderProviderLog(QStringLiteral("[DeviceProvider] 无法更新设备名称：当前没有连接的设备"));
        return;
    }
    // `currentDevice` returns a copy, so the new name takes effect only when the changed copy is
    // handed back to the repository.
    ServiceInfo renamed = *device;
    renamed.name = name;
    m_repository.setCurrentDevice(renamed);
    olderProviderLog(QStringLiteral("[DeviceProvider] 更新当前设备名称: ") + name);
    emit changed();
}

void DeviceProvider::dispose() {
    // The destructor calls this too, so a second run has to do nothing.
    if (m_disposed) return;
    m_disposed = true;
    QObject::disconnect(&m_webSocket, nullptr, this, nullptr);
    // Only `initialize` installs the callback; without it there is none of ours to remove.
    if (m_initialized) m_webSocket.setSameSubnetCheck({});
}
