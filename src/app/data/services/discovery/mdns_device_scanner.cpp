/*
 * Keeps the devices of one service type from the events of a ServiceDiscoveryPlugin.
 * startScanning() starts the browser and three timers, which ask for further passes, end the scan
 * and look for silent devices. Resolved services go through onResolved() into addOrUpdate(), the
 * one place that adds entries; checkTimeouts() merely marks them offline, and reset() empties the
 * list. A new start and each stop raise m_generation, by which late callbacks notice that their
 * scan is over.
 */
#include "data/services/discovery/mdns_device_scanner.h"
#include "core/async/clock.h"
#include "data/services/discovery/mdns_txt_attributes.h"
#include "core/net/network_interface_info.h"
#include "platform/service_discovery_plugin.h"
#include <QTimer>
#include <algorithm>
#include "core/log/log_categories.h"

namespace {
const QString kMdnsScannerTag = QStringLiteral("[MdnsDeviceScanner] ");
}

MdnsDeviceScanner::MdnsDeviceScanner(QString serviceType, DiscoveryEnvironment env, qint64 scanIntervalMs,
                                     QObject* parent)
    : MdnsScanner(parent),
      m_serviceType(std::move(serviceType)),
      m_clock(env.clock),
      m_interfaces(env.interfaces),
      m_scanIntervalMs(scanIntervalMs) {
    if (env.useServiceDiscoveryPlugin) m_plugin = env.serviceDiscovery;
    if (!m_plugin) {
        m_standIn = std::make_unique<ServiceDiscoveryPlugin>();
        m_plugin = m_standIn.get();
    }
    connect(m_plugin, &ServiceDiscoveryPlugin::serviceResolved, this, &MdnsDeviceScanner::onResolved);
    connect(m_plugin, &ServiceDiscoveryPlugin::browsePassFinished, this, &MdnsDeviceScanner::onPassFinished);
    connect(m_plugin, &ServiceDiscoveryPlugin::browseFailed, this, &MdnsDeviceScanner::onBrowseFailed);
}

MdnsDeviceScanner::~MdnsDeviceScanner() { stopNow(); }

// Clearing m_floodLogged lets each scan warn once more about the same host.
void MdnsDeviceScanner::reset() {
    m_devices.clear();
    m_lastSeen.clear();
    m_floodLogged.clear();
}

void MdnsDeviceScanner::checkNetwork() const {
    const auto interfaces = m_interfaces ? m_interfaces->interfaces() : NetworkInterfaceSource::systemInterfaces();
    for (const auto& nif : interfaces) {
        if (nif.isLoopback) continue;
        const QString name = nif.name.toLower();
        if (name.contains(u"wlan") || name.contains(u"wifi") || name.contains(u"en0")) return;
        for (const auto& a : nif.ipv4Addresses())
            if (!a.isLoopback() && a.toString().startsWith(u"192.168.")) return;
    }
    qCDebug(lcDiscovery).noquote() << kMdnsScannerTag + "未检测到WiFi网络接口，mDNS可能无法正常工作";
}

QCoro::Task<QString> MdnsDeviceScanner::startScanning() {
    if (m_isScanning || m_starting) co_return QString();
    const quint64 g = ++m_generation;
    m_starting = true;
    m_passCount = 0;
    reset();
    checkNetwork();

    // onBrowseFailed() may fill this during startBrowse(), so it is emptied first to keep an older
    // reason out of this start's error.
    m_lastFailure.clear();
    if (!m_plugin || !m_plugin->startBrowse(m_serviceType)) {
        const QString error = m_lastFailure.isEmpty() ? QStringLiteral("no DNS-SD browser") : m_lastFailure;
        qCWarning(lcDiscovery).noquote() << kMdnsScannerTag + "启动mDNS扫描失败: " + error;
        if (m_generation != g) co_return QString();
        m_isScanning = m_starting = false;
        ++m_generation;
        m_passCount = 0;
        reset();
        co_return error;
    }
    m_clientStarted = true;
    // A stop that came during startBrowse() found m_clientStarted still false and left the browser
    // alone, so it has to be stopped here.
    if (!m_starting || m_generation != g) {
        m_plugin->stopBrowse(m_serviceType);
        m_clientStarted = false;
        co_return QString();
    }
    m_starting = false;
    m_isScanning = true;
    // Starting the browser is the first pass.
    m_passTimer = startScanTimer(m_clock, m_scanIntervalMs, true, this, [this, g] { runPass(g); });
    m_autoStopTimer = startScanTimer(m_clock, kAutoStopMs, false, this, [this, g] {
        if (m_isScanning && m_generation == g) stopNow();
    });
    m_timeoutTimer = startScanTimer(m_clock, kTimeoutCheckMs, true, this, [this, g] {
        if (m_isScanning && m_generation == g) checkTimeouts();
        else if (m_timeoutTimer) m_timeoutTimer->stop();
    });
    co_return QString();
}

// Everything happens before the task is returned, so the scan is already stopped when the caller
// gets it.
QCoro::Task<> MdnsDeviceScanner::stopScanning() {
    stopNow();
    co_return;
}

// Can be called repeatedly: m_clientStarted lets stopBrowse() through just once per started
// browser. The list is emptied without deviceLost or devicesChanged.
void MdnsDeviceScanner::stopNow() {
    m_isScanning = false;
    m_starting = false;
    // Makes pending callbacks of the old scan fail their comparison.
    ++m_generation;
    m_passTimer.reset();
    m_timeoutTimer.reset();
    m_autoStopTimer.reset();
    if (m_clientStarted && m_plugin) m_plugin->stopBrowse(m_serviceType);
    m_clientStarted = false;
    m_passCount = 0;
    reset();
}

// Only asks for the pass; it is counted when onPassFinished() hears of its end.
void MdnsDeviceScanner::runPass(quint64 generation) {
    if (!m_isScanning || m_generation != generation || !m_plugin) return;
    m_plugin->refreshBrowse(m_serviceType);
}

void MdnsDeviceScanner::onPassFinished(const QString& type) {
    if (type != m_serviceType || !m_isScanning) return;
    ++m_passCount;
    qCDebug(lcDiscovery).noquote() << kMdnsScannerTag + "第" + QString::number(m_passCount) + "轮扫描完成，累计发现" +
                              QString::number(m_devices.size()) + "台设备";
}

void MdnsDeviceScanner::onBrowseFailed(const QString& type, const QString& reason, bool fatal) {
    if (type != m_serviceType) return;
    // Kept even when no scan is running yet, because startScanning() reads it after a failed
    // startBrowse().
    m_lastFailure = reason;
    if (!m_isScanning) return;
    qCWarning(lcDiscovery).noquote() << kMdnsScannerTag + "Socket异常 - " + reason;
    // A failure that is not fatal is logged and the scan goes on.
    if (!fatal) return;
    // The browser is gone: stop right after this event, if still the same scan.
    m_clientStarted = false;
    const quint64 g = m_generation;
    QTimer::singleShot(0, this, [this, g] {
        if (m_generation == g) stopNow();
    });
}

void MdnsDeviceScanner::onResolved(const ResolvedService& s) {
    if (s.type != m_serviceType || !m_isScanning) return;
    if (s.addresses.isEmpty()) return;
    QString address = s.addresses.first().toString();
    for (const QHostAddress& a : s.addresses) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol) {
            address = a.toString();
            break;
        }
    }
    const MdnsTxtAttributes txt = MdnsTxtAttributes::fromStrings(s.txt);
    address = txt.preferredAddress(address);
    // Cut at the first dot: "Hall.Player" becomes "Hall". A name that begins with a dot would come
    // out empty and is used whole.
    QString name = s.instanceName.section(QLatin1Char('.'), 0, 0);
    if (name.isEmpty()) name = s.instanceName;
    addOrUpdate(ServiceInfo(txt.attributes, name, m_serviceType, s.host, address, s.port, txt.model(), txt.serial(),
                            m_clock.now(), true));
}

// Looks for the same address and port, then for the same address, and adds an entry only when both
// fail. The list thus has one entry per address, which is why m_lastSeen can be keyed by address
// alone.
void MdnsDeviceScanner::addOrUpdate(const ServiceInfo& r) {
    const QDateTime now = m_clock.now();
    const QString where = " (" + r.address + ":" + QString::number(r.port) + "), " +
                          MdnsTxtAttributes::details(r.model, r.sn, r.attributes);
    qsizetype index = -1;
    for (qsizetype i = 0; i < m_devices.size() && index < 0; ++i)
        if (m_devices[i].address == r.address && m_devices[i].port == r.port) index = i;
    if (index < 0) {
        qsizetype sameAddress = -1;
        for (qsizetype i = 0; i < m_devices.size() && sameAddress < 0; ++i)
            if (m_devices[i].address == r.address) sameAddress = i;
        if (sameAddress >= 0) {
            m_lastSeen.insert(r.address, now);
            // The record is replaced in place, so listeners get devicesChanged but no deviceFound.
            m_devices[sameAddress] = r;  // same address, another port
            emit devicesChanged(m_devices);
            return;
        }
        // The limit applies to new addresses only, as known ones were handled above. Records
        // without a host name are not counted, since they cannot be assigned to one host.
        const auto fromHost = [&](const ServiceInfo& d) { return !r.hostName.isEmpty() && d.hostName == r.hostName; };
        if (std::count_if(m_devices.cbegin(), m_devices.cend(), fromHost) >= kMaxInstancesPerHost) {
            if (!m_floodLogged.contains(r.hostName)) {
                m_floodLogged.insert(r.hostName);
                qCWarning(lcDiscovery).noquote() << kMdnsScannerTag + "主机宣告的实例过多，其余忽略: " + r.hostName +
                                                        " (上限 " + QString::number(kMaxInstancesPerHost) + ")";
            }
            return;
        }
        m_lastSeen.insert(r.address, now);
        m_devices << r;
        qCDebug(lcDiscovery).noquote() << kMdnsScannerTag + "发现新设备: " + r.name + where;
        emit deviceFound(r);
        emit devicesChanged(m_devices);
        return;
    }
    m_lastSeen.insert(r.address, now);
    if (m_devices[index].isOnline) {
        m_devices[index] = r;
    } else {
        // A returning device gets just its online flag and time renewed and is announced again;
        // its other fields follow with the next answer, which finds it online.
        ServiceInfo& found = m_devices[index];
        found.isOnline = true;
        found.lastSeen = now;
        qCDebug(lcDiscovery).noquote() << kMdnsScannerTag + "设备重新上线: " + r.name + where;
        emit deviceFound(found);
    }
    emit devicesChanged(m_devices);
}

void MdnsDeviceScanner::checkTimeouts() {
    const QDateTime now = m_clock.now();
    bool anyLost = false;
    for (ServiceInfo& d : m_devices) {
        const auto it = m_lastSeen.constFind(d.address);
        // Silence of exactly kOfflineAfterMs still counts as online. Entries already offline are
        // skipped, so each loss is reported once.
        if (it == m_lastSeen.constEnd() || it.value().msecsTo(now) <= kOfflineAfterMs || !d.isOnline) continue;
        d.isOnline = false;
        anyLost = true;
        qCDebug(lcDiscovery).noquote() << kMdnsScannerTag + "设备超时离线: " + d.name + " (" + d.address + ":" + QString::number(d.port) + ")";
        emit deviceLost(d);
    }
    // One list update covers all devices lost in this check.
    if (anyLost) emit devicesChanged(m_devices);
}
#include "moc_mdns_device_scanner.cpp"
