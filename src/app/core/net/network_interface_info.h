#pragma once
#include "app_export.h"
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

// One network interface as discovery sees it: enough to choose where to send
// mDNS questions and which address faces a player.
struct APP_EXPORT NetworkInterfaceInfo {
    QString name;
    int index = 0;
    bool isUp = true;
    bool isLoopback = false;
    bool canMulticast = true;
    QList<QHostAddress> addresses;

    QList<QHostAddress> ipv4Addresses() const;
    // Up, not loopback, multicast-capable and with a non-loopback IPv4 address.
    bool carriesIpv4Multicast() const;
    bool operator==(const NetworkInterfaceInfo&) const = default;
};

// The interface list, and word when it changes (a Wi-Fi switch, a VPN or
// Docker adapter coming and going). Tests give their own list.
class APP_EXPORT NetworkInterfaceSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QList<NetworkInterfaceInfo> interfaces() const = 0;

    // The machine's own interfaces, watched through the kernel's link and
    // address notifications.
    static std::unique_ptr<NetworkInterfaceSource> createSystem(QObject* parent = nullptr);
    static QList<NetworkInterfaceInfo> systemInterfaces();

signals:
    void changed();
};
