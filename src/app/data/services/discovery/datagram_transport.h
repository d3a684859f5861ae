#pragma once
#include "app_export.h"
#include "core/net/network_interface_info.h"
#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

struct APP_EXPORT ReceivedDatagram {
    QByteArray data;
    QHostAddress sender;
    quint16 senderPort = 0;
};

// What a failed send or join tells: its text, and whether the interface or
// network behind it is gone (no such device, network unreachable, timed out).
struct APP_EXPORT DatagramError {
    QString message;
    bool networkGone = false;
};

// A UDP socket for the mDNS scanner. The real one is a QUdpSocket; tests
// feed packets through a fake and read what was sent.
class APP_EXPORT DatagramTransport : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Binds with address reuse on, port reuse off, multicast TTL 255.
    virtual std::optional<DatagramError> bind(const QHostAddress& address, quint16 port) = 0;
    // Joins `group` on `nif`, or on the default interface when none.
    virtual std::optional<DatagramError> joinMulticastGroup(const QHostAddress& group,
                                                            const NetworkInterfaceInfo* nif) = 0;
    virtual void leaveMulticastGroup(const QHostAddress& group, const NetworkInterfaceInfo& nif) = 0;
    // Sends one datagram; for multicast, out of `nif` when one is given.
    virtual std::optional<DatagramError> sendTo(const QByteArray& data, const QHostAddress& to, quint16 port,
                                                const NetworkInterfaceInfo* nif) = 0;
    virtual std::optional<ReceivedDatagram> receive() = 0;
    virtual QHostAddress localAddress() const = 0;
    virtual quint16 localPort() const = 0;
    virtual void close() = 0;

    using Factory = std::function<std::unique_ptr<DatagramTransport>()>;
    static std::unique_ptr<DatagramTransport> createUdp();

signals:
    // One or more datagrams wait for receive().
    void readyRead();
};
