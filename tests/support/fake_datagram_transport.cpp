/*
 * Simulates a datagram socket in memory. Flags decide which operations fail, successful joins and
 * sends are recorded in lists, and incoming data waits in a first-in first-out queue that
 * deliver() fills and receive() empties.
 */
#include "fake_datagram_transport.h"

std::optional<DatagramError> FakeDatagramTransport::bind(const QHostAddress& address, quint16) {
    if (failBind) return DatagramError{QStringLiteral("bind refused"), false};
    m_bound = address;
    return std::nullopt;
}

std::optional<DatagramError> FakeDatagramTransport::joinMulticastGroup(const QHostAddress&,
                                                                       const NetworkInterfaceInfo* nif) {
    const QString name = nif ? nif->name : QString();
    // A null `nif` is the default interface, which has its own flag. A refused join returns before
    // `joined` is touched, so that list holds successes only.
    if ((nif && failJoinOn.contains(name)) || (!nif && failDefaultJoin))
        return DatagramError{QStringLiteral("join refused"), false};
    joined << name;
    return std::nullopt;
}

void FakeDatagramTransport::leaveMulticastGroup(const QHostAddress&, const NetworkInterfaceInfo& nif) {
    left << nif.name;
}

std::optional<DatagramError> FakeDatagramTransport::sendTo(const QByteArray& data, const QHostAddress& to,
                                                           quint16 port, const NetworkInterfaceInfo* nif) {
    if (failSendNetworkGone) return DatagramError{QStringLiteral("Network unreachable"), true};
    sent << Sent{data, to, port, nif ? nif->name : QString()};
    return std::nullopt;
}

std::optional<ReceivedDatagram> FakeDatagramTransport::receive() {
    if (m_inbox.empty()) return std::nullopt;
    ReceivedDatagram d = m_inbox.front();
    m_inbox.pop_front();
    return d;
}

void FakeDatagramTransport::deliver(const QByteArray& data, const QString& sender, quint16 senderPort) {
    // Queue first, then signal: a directly connected slot runs inside the emit and would find
    // nothing to receive otherwise.
    m_inbox.push_back({data, QHostAddress(sender), senderPort});
    emit readyRead();
}

NetworkInterfaceInfo FakeNetworkInterfaceSource::make(const QString& name, int index, const QStringList& addresses,
                                                      bool multicast, bool loopback) {
    NetworkInterfaceInfo nif;
    nif.name = name;
    nif.index = index;
    nif.canMulticast = multicast;
    nif.isLoopback = loopback;
    for (const QString& a : addresses) nif.addresses << QHostAddress(a);
    return nif;
}

DatagramTransport::Factory FakeTransportFactory::factory() {
    // The lambda captures `this`, so the FakeTransportFactory must outlive the function it
    // returns.
    return [this]() -> std::unique_ptr<DatagramTransport> {
        auto t = std::make_unique<FakeDatagramTransport>();
        // Runs before the caller gets the transport, so a flag such as failBind already holds for
        // the first bind().
        if (configure) configure(*t);
        last = t.get();
        ++created;
        return t;
    };
}
#include "moc_fake_datagram_transport.cpp"
