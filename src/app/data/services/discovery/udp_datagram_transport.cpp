/*
 * Implements the datagram transport on a single QUdpSocket. Arrivals are announced by forwarding
 * the socket's readyRead, after which the owner pulls datagrams through receive. Binding comes
 * first, since Qt joins multicast groups only on a bound socket. Failing calls return the socket's
 * error, and an empty optional means success.
 */
#include "data/services/discovery/datagram_transport.h"
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QUdpSocket>

namespace {

// Reads the socket's latest error, so it has to be called right after the failing operation,
// before another call replaces that error.
DatagramError errorOf(const QUdpSocket& socket) {
    // Qt folds ENODEV, ENETUNREACH and ETIMEDOUT into these kinds.
    const auto kind = socket.error();
    // Sets the flag that separates an unreachable network or host from other failures, such as a
    // port that cannot be bound.
    const bool gone = kind == QAbstractSocket::NetworkError || kind == QAbstractSocket::SocketTimeoutError ||
                      kind == QAbstractSocket::HostNotFoundError;
    return {socket.errorString(), gone};
}

class UdpDatagramTransport final : public DatagramTransport {
public:
    UdpDatagramTransport() {
        connect(&m_socket, &QUdpSocket::readyRead, this, &DatagramTransport::readyRead);
    }

    std::optional<DatagramError> bind(const QHostAddress& address, quint16 port) override {
        // Both flags let the bind succeed on a port that other sockets share, provided the
        // platform and those sockets allow it.
        if (!m_socket.bind(address, port, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint))
            return errorOf(m_socket);
        // Set after the bind because the option applies to the native socket, which exists only
        // from then on.
        m_socket.setSocketOption(QAbstractSocket::MulticastTtlOption, 255);
        return std::nullopt;
    }

    std::optional<DatagramError> joinMulticastGroup(const QHostAddress& group,
                                                    const NetworkInterfaceInfo* nif) override {
        // Without an interface the operating system picks the one to join on. With one, it is
        // looked up by index on each call.
        const bool ok = nif ? m_socket.joinMulticastGroup(group, QNetworkInterface::interfaceFromIndex(nif->index))
                            : m_socket.joinMulticastGroup(group);
        if (!ok) return errorOf(m_socket);
        return std::nullopt;
    }

    void leaveMulticastGroup(const QHostAddress& group, const NetworkInterfaceInfo& nif) override {
        m_socket.leaveMulticastGroup(group, QNetworkInterface::interfaceFromIndex(nif.index));
    }

    std::optional<DatagramError> sendTo(const QByteArray& data, const QHostAddress& to, quint16 port,
                                        const NetworkInterfaceInfo* nif) override {
        // Has to precede the write, since the socket's current multicast interface decides where a
        // multicast datagram leaves.
        if (nif) m_socket.setMulticastInterface(QNetworkInterface::interfaceFromIndex(nif->index));
        // writeDatagram returns -1 on failure, so this one comparison covers both an error and a
        // short write.
        if (m_socket.writeDatagram(data, to, port) != data.size()) return errorOf(m_socket);
        return std::nullopt;
    }

    std::optional<ReceivedDatagram> receive() override {
        // Takes one datagram per call. Callers repeat until nothing is returned, because one
        // readyRead can stand for several datagrams and Qt does not emit it again while one is
        // left unread.
        if (!m_socket.hasPendingDatagrams()) return std::nullopt;
        const QNetworkDatagram d = m_socket.receiveDatagram();
        return ReceivedDatagram{d.data(), d.senderAddress(), quint16(d.senderPort())};
    }

    QHostAddress localAddress() const override { return m_socket.localAddress(); }
    quint16 localPort() const override { return m_socket.localPort(); }
    void close() override { m_socket.close(); }

private:
    QUdpSocket m_socket;
};

}  // namespace

std::unique_ptr<DatagramTransport> DatagramTransport::createUdp() {
    return std::make_unique<UdpDatagramTransport>();
}
