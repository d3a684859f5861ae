#pragma once
#include "data/services/discovery/datagram_transport.h"
#include "core/net/network_interface_info.h"
#include <QList>
#include <QPointer>
#include <deque>

// A datagram transport that sends nowhere: it records what was bound, joined
// and sent, and delivers the datagrams a test feeds it.
class FakeDatagramTransport : public DatagramTransport {
    Q_OBJECT
public:
    struct Sent {
        QByteArray data;
        QHostAddress to;
        quint16 port = 0;
        QString interfaceName;  // empty: default interface
    };

    std::optional<DatagramError> bind(const QHostAddress& address, quint16 port) override;
    std::optional<DatagramError> joinMulticastGroup(const QHostAddress& group, const NetworkInterfaceInfo* nif) override;
    void leaveMulticastGroup(const QHostAddress& group, const NetworkInterfaceInfo& nif) override;
    std::optional<DatagramError> sendTo(const QByteArray& data, const QHostAddress& to, quint16 port,
                                        const NetworkInterfaceInfo* nif) override;
    std::optional<ReceivedDatagram> receive() override;
    QHostAddress localAddress() const override { return m_bound; }
    quint16 localPort() const override { return 49152; }
    void close() override { m_closed = true; }

    // Queues a datagram from `sender` and signals readyRead.
    void deliver(const QByteArray& data, const QString& sender, quint16 senderPort = 5353);

    QList<Sent> sent;
    QStringList joined;  // interface names; "" for the default interface
    QStringList left;
    QStringList failJoinOn;  // interface names whose join fails
    bool failDefaultJoin = false;
    bool failBind = false;
    bool failSendNetworkGone = false;
    bool m_closed = false;

private:
    QHostAddress m_bound;
    std::deque<ReceivedDatagram> m_inbox;
};

// A fixed interface list a test can change.
class FakeNetworkInterfaceSource : public NetworkInterfaceSource {
    Q_OBJECT
public:
    using NetworkInterfaceSource::NetworkInterfaceSource;
    QList<NetworkInterfaceInfo> interfaces() const override { return list; }
    void set(QList<NetworkInterfaceInfo> l) {
        list = std::move(l);
        emit changed();
    }
    static NetworkInterfaceInfo make(const QString& name, int index, const QStringList& addresses,
                                     bool multicast = true, bool loopback = false);
    QList<NetworkInterfaceInfo> list;
};

// Hands out one FakeDatagramTransport per scan start and keeps the last one.
struct FakeTransportFactory {
    QPointer<FakeDatagramTransport> last;
    int created = 0;
    std::function<void(FakeDatagramTransport&)> configure;
    DatagramTransport::Factory factory();
};
