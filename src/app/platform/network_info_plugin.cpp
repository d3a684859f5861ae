/*
 * Finds the computer's usable IPv4 addresses and reports the first as its own. lanIPv4Addresses()
 * filters and sorts the interfaces afresh on each call, and the address and mask getters both take
 * its first entry, so its order decides their answers. The network name comes separately, over the
 * system bus.
 */
#include "platform/network_info_plugin.h"
#include "platform/plugin_registry.h"
#include "core/async/clock.h"
#include "core/net/system_bus_network_manager_properties.h"
#include "core/net/wifi_network_name_reader.h"
#include <QNetworkInterface>
#include <algorithm>

void NetworkInfoPlugin::registerWith(PluginRegistrar* registrar) {
    registrar->addPlugin(std::make_unique<NetworkInfoPlugin>());
}

bool NetworkInfoPlugin::isVirtualInterfaceName(const QString& name) {
    static const char* const prefixes[] = {"docker", "veth", "br-", "virbr", "vmnet", "vboxnet", "lxc",
                                           "lxd", "cni", "flannel", "podman", "tun", "tap", "wg", "zt",
                                           "tailscale", "utun"};
    // Matches prefixes with case: "docker0" and "br-1a2b" are dropped, while "br0" stays.
    for (const char* p : prefixes)
        if (name.startsWith(QLatin1String(p))) return true;
    return false;
}

QList<NetworkInfoPlugin::Address> NetworkInfoPlugin::lanIPv4Addresses() const {
    QList<Address> out;
    for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
        const auto flags = iface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning) ||
            flags.testFlag(QNetworkInterface::IsLoopBack) || isVirtualInterfaceName(iface.name()))
            continue;
        for (const auto& entry : iface.addressEntries()) {
            if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol) continue;
            // One entry per address, so an interface with two IPv4 addresses appears twice.
            out.append({iface.name(), entry.ip(), entry.netmask(), entry.prefixLength(),
                        iface.type() == QNetworkInterface::Wifi});
        }
    }
    // Stable, so the system's order holds within each group: eth0, wlan0, eth1 becomes wlan0,
    // eth0, eth1.
    std::stable_sort(out.begin(), out.end(),
                     [](const Address& a, const Address& b) { return a.isWireless && !b.isWireless; });
    return out;
}

// Falls back to a wired address when no wireless interface has one.
QString NetworkInfoPlugin::wifiIPv4() const {
    const auto all = lanIPv4Addresses();
    return all.isEmpty() ? QString() : all.first().ip.toString();
}

QString NetworkInfoPlugin::wifiSubmask() const {
    const auto all = lanIPv4Addresses();
    return all.isEmpty() ? QString() : all.first().netmask.toString();
}

QCoro::Task<std::optional<QString>> NetworkInfoPlugin::wifiName() const {
    // The reader lives in the coroutine's frame, so it outlasts the wait below.
    WifiNetworkNameReader reader(std::make_shared<SystemBusNetworkManagerProperties>(), Clock::system());
    co_return co_await reader.read();
}
#include "moc_network_info_plugin.cpp"
