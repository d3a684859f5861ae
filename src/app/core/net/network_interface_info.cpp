#include "core/net/network_interface_info.h"
#include <QNetworkInterface>
#include <QSocketNotifier>
#include <QTimer>
#ifdef Q_OS_LINUX
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

QList<QHostAddress> NetworkInterfaceInfo::ipv4Addresses() const {
    QList<QHostAddress> out;
    for (const auto& a : addresses)
        if (a.protocol() == QAbstractSocket::IPv4Protocol) out << a;
    return out;
}

bool NetworkInterfaceInfo::carriesIpv4Multicast() const {
    if (!isUp || isLoopback || !canMulticast) return false;
    for (const auto& a : ipv4Addresses())
        if (!a.isLoopback()) return true;
    return false;
}

QList<NetworkInterfaceInfo> NetworkInterfaceSource::systemInterfaces() {
    QList<NetworkInterfaceInfo> out;
    for (const QNetworkInterface& nif : QNetworkInterface::allInterfaces()) {
        NetworkInterfaceInfo info;
        info.name = nif.name();
        info.index = nif.index();
        const auto flags = nif.flags();
        info.isUp = flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning);
        info.isLoopback = flags.testFlag(QNetworkInterface::IsLoopBack);
        info.canMulticast = flags.testFlag(QNetworkInterface::CanMulticast);
        for (const auto& entry : nif.addressEntries()) info.addresses << entry.ip();
        out << info;
    }
    return out;
}

namespace {

// Reports a change shortly after the kernel announces a link or address
// change; a burst of notifications gives one report.
class SystemInterfaceSource final : public NetworkInterfaceSource {
public:
    explicit SystemInterfaceSource(QObject* parent) : NetworkInterfaceSource(parent) {
        m_debounce.setSingleShot(true);
        m_debounce.setInterval(150);
        connect(&m_debounce, &QTimer::timeout, this, &NetworkInterfaceSource::changed);
#ifdef Q_OS_LINUX
        m_fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
        if (m_fd >= 0) {
            sockaddr_nl sa{};
            sa.nl_family = AF_NETLINK;
            sa.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR;
            if (::bind(m_fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
                ::close(m_fd);
                m_fd = -1;
            }
        }
        if (m_fd >= 0) {
            m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
            connect(m_notifier, &QSocketNotifier::activated, this, [this] {
                char buf[8192];
                while (::recv(m_fd, buf, sizeof buf, 0) > 0) {}
                m_debounce.start();
            });
        }
#endif
    }
    ~SystemInterfaceSource() override {
#ifdef Q_OS_LINUX
        delete m_notifier;
        if (m_fd >= 0) ::close(m_fd);
#endif
    }
    QList<NetworkInterfaceInfo> interfaces() const override { return systemInterfaces(); }

private:
    QTimer m_debounce;
    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
};

}  // namespace

std::unique_ptr<NetworkInterfaceSource> NetworkInterfaceSource::createSystem(QObject* parent) {
    return std::make_unique<SystemInterfaceSource>(parent);
}
#include "moc_network_interface_info.cpp"
