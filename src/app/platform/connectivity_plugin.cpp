#include "platform/connectivity_plugin.h"
#include "platform/plugin_registry.h"
#include <QNetworkInterface>
#include <QTimer>

namespace {
constexpr int kPollIntervalMs = 3000;

bool isVirtualName(const QString& name) {
    static const char* const prefixes[] = {"docker", "veth", "br-", "virbr", "vmnet", "vboxnet", "lxc", "lxd", "cni", "flannel", "podman"};
    for (const char* p : prefixes)
        if (name.startsWith(QLatin1String(p))) return true;
    return false;
}
}  // namespace

ConnectivityPlugin::ConnectivityPlugin(QObject* parent) : PlatformPlugin(parent) {
    // Interface state is polled: it needs no system service and costs little.
    m_last = checkConnectivity();
    m_pollTimer = new QTimer(this);
    m_pollTimer->setInterval(kPollIntervalMs);
    connect(m_pollTimer, &QTimer::timeout, this, &ConnectivityPlugin::poll);
    m_pollTimer->start();
}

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
        if (!results.contains(r)) results.append(r);
    }
    if (results.isEmpty()) results.append(Result::None);
    return results;
}

void ConnectivityPlugin::poll() {
    const auto now = checkConnectivity();
    if (now == m_last) return;
    m_last = now;
    emit connectivityChanged(now);
}
