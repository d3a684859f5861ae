/*
 * Finds the Wi-Fi name by walking NetworkManager's objects on a pool thread while a coroutine
 * waits. read() starts readFrom() there, and the watcher's finished signal opens a latch that the
 * coroutine awaits under its own time limit. The walk leads from active connections through
 * devices to an access point, whose bytes decodeSsid() turns into a name.
 */
#include "core/net/wifi_network_name_reader.h"
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "core/log/log_categories.h"
#include "core/net/network_manager_properties.h"
#include <QFutureWatcher>
#include <QStringDecoder>
#include <QtConcurrent>

namespace {
const QString kWifiReaderRootPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString kWifiReaderRootInterface = QStringLiteral("org.freedesktop.NetworkManager");
const QString kWifiReaderActiveInterface = QStringLiteral("org.freedesktop.NetworkManager.Connection.Active");
const QString kWifiReaderWirelessInterface = QStringLiteral("org.freedesktop.NetworkManager.Device.Wireless");
const QString kWifiReaderAccessPointInterface = QStringLiteral("org.freedesktop.NetworkManager.AccessPoint");
const QString kWifiReaderWirelessType = QStringLiteral("802-11-wireless");
constexpr uint kWifiReaderActivatedState = 2;  // NM_ACTIVE_CONNECTION_STATE_ACTIVATED

// A failed read is an invalid value and becomes an empty list here, so the loops in readFrom()
// simply run zero times.
QStringList wifiReaderPaths(const QVariant& value) {
    return value.typeId() == QMetaType::QStringList ? value.toStringList() : QStringList();
}
}  // namespace

WifiNetworkNameReader::WifiNetworkNameReader(std::shared_ptr<NetworkManagerProperties> properties, Clock& clock)
    : m_properties(std::move(properties)), m_clock(clock) {}

std::optional<QString> WifiNetworkNameReader::decodeSsid(const QVariant& bytes) {
    // This also catches a failed read, which must give none and not an empty name.
    if (bytes.typeId() != QMetaType::QByteArray) return std::nullopt;
    const QByteArray raw = bytes.toByteArray();
    if (raw.isEmpty() || raw.contains('\0')) return std::nullopt;  // hidden, zero-padded or not text
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString name = utf8(raw);
    if (utf8.hasError()) return std::nullopt;
    return name;
}

std::optional<QString> WifiNetworkNameReader::readFrom(NetworkManagerProperties& properties, QDeadlineTimer deadline) {
    // Each read gets what is left of the one budget.
    const auto get = [&](const QString& path, const QString& interfaceName, const QString& property) -> QVariant {
        // Once the budget is spent, the remaining reads return at once without a bus call, and the
        // loops run out quickly.
        if (deadline.hasExpired()) return {};
        // Time may run out just after the check above, so the floor of 1 keeps the timeout
        // positive. If 300 of 1000 ms are used, the next read gets at most 700.
        const int left = int(qMax<qint64>(1, deadline.remainingTime()));
        return properties.get(path, interfaceName, property, left);
    };
    for (const QString& active : wifiReaderPaths(get(kWifiReaderRootPath, kWifiReaderRootInterface,
                                                     QStringLiteral("ActiveConnections")))) {
        if (get(active, kWifiReaderActiveInterface, QStringLiteral("Type")).toString() != kWifiReaderWirelessType)
            continue;
        const QVariant state = get(active, kWifiReaderActiveInterface, QStringLiteral("State"));
        if (!state.isValid() || state.toUInt() != kWifiReaderActivatedState) continue;
        for (const QString& device : wifiReaderPaths(get(active, kWifiReaderActiveInterface, QStringLiteral("Devices")))) {
            const QString accessPoint =
                get(device, kWifiReaderWirelessInterface, QStringLiteral("ActiveAccessPoint")).toString();
            // NetworkManager gives "/" when the device has no access point; the next device is
            // then tried.
            if (accessPoint.isEmpty() || accessPoint == u"/") continue;
            // The first device with an access point decides: if its SSID is hidden or unreadable
            // the answer is none, and no other connection is tried.
            return decodeSsid(get(accessPoint, kWifiReaderAccessPointInterface, QStringLiteral("Ssid")));
        }
    }
    return std::nullopt;
}

QCoro::Task<std::optional<QString>> WifiNetworkNameReader::read() {
    auto finished = AsyncLatch::create();
    QFutureWatcher<std::optional<QString>> watcher;
    // Connected before setFuture() so that a quick finish cannot be missed. The latch is also the
    // context object, which ends the connection when it is destroyed and so guards the raw pointer
    // in the lambda.
    QObject::connect(&watcher, &QFutureWatcherBase::finished, finished.get(), [latch = finished.get()] { latch->open(); });
    // The worker keeps its own reference: it may outlive this wait.
    watcher.setFuture(QtConcurrent::run([properties = m_properties] {
        // This deadline starts when the worker runs, not when it is queued, so a busy thread pool
        // could delay it; the wait below therefore has its own limit.
        return readFrom(*properties, QDeadlineTimer(kTimeoutMs));
    }));
    if (!co_await AsyncLatch::wait(finished, m_clock, kTimeoutMs)) {
        qCInfo(lcCore).noquote() << "[WifiNetworkNameReader] no answer within" << kTimeoutMs << "ms";
        co_return std::nullopt;
    }
    // The future has finished by now, so result() does not block the thread.
    co_return watcher.result();
}
