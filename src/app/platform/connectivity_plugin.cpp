/*
 * Sums up the machine's network interfaces as a list of connection kinds and signals when that
 * list changes. The constructor takes a first reading into m_last; each changed signal from the
 * interface source then runs recheck, which compares a new reading with it.
 */
#include "platform/connectivity_plugin.h"
#include "core/net/network_interface_info.h"
#include "platform/plugin_registry.h"
#include <QNetworkInterface>

namespace {
bool isVirtualName(const QString& name) {
    // Matched at the start of the name: br- covers br-1a2b but not br0.
    static const char* const prefixes[] = {"docker", "veth", "br-", "virbr", "vmnet", "vboxnet", "lxc", "lxd", "cni", "flannel", "podman"};
    for (const char* p : prefixes)
        if (name.startsWith(QLatin1String(p))) return true;
    return false;
}
}  // namespace

ConnectivityPlugin::ConnectivityPlugin(QObject* parent)
    : ConnectivityPlugin(NetworkInterfaceSource::createSystem(), parent) {}

ConnectivityPlugin::ConnectivityPlugin(std::unique_ptr<NetworkInterfaceSource> changes, QObject* parent)
    : PlatformPlugin(parent), m_changes(std::move(changes)) {
    m_last = checkConnectivity();
    if (m_changes) connect(m_changes.get(), &NetworkInterfaceSource::changed, this, &ConnectivityPlugin::recheck);
}

ConnectivityPlugin::~ConnectivityPlugin() = default;

void ConnectivityPlugin::registerWith(PluginRegistrar* registrar) {
    registrar->addPlugin(std::make_unique<ConnectivityPlugin>());
}

QList<ConnectivityPlugin::Result> ConnectivityPlugin::checkConnectivity() const {
    QList<Result> results;
    for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
        const auto flags = iface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning) ||
            flags.testFlag(QNetworkInterface::IsLoopBack) || isVirtualName(iface.name()))
            continue;
        bool hasAddress = false;
        // An interface counts only with an IPv4 address; one with IPv6 alone is left out.
        for (const auto& entry : iface.addressEntries())
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol) hasAddress = true;
        if (!hasAddress) continue;
        Result r = Result::Other;
        switch (iface.type()) {
        case QNetworkInterface::Wifi: r = Result::Wifi; break;
        case QNetworkInterface::Ethernet: r = Result::Ethernet; break;
        case QNetworkInterface::Virtual: r = Result::Vpn; break;
        default: break;
        }
        // Each kind is listed once: one Wi-Fi and two Ethernet interfaces give two entries.
        if (!results.contains(r)) results.append(r);
    }
    if (results.isEmpty()) results.append(Result::None);
    return results;
}

void ConnectivityPlugin::recheck() {
    const auto now = checkConnectivity();
    // Order counts in this comparison, so the same kinds found in another order are also announced
    // as a change.
    if (now == m_last) return;
    m_last = now;
    emit connectivityChanged(now);
}
#include "moc_connectivity_plugin.cpp"
