/*
 * Feeds a table of connection errors through describe() and compares the key that comes back, then
 * builds two errors with fromSocketError() to check how a Qt socket error is sorted into a kind.
 * The rows run from errors decided by their kind, to those decided by an error number, to those
 * where the message text has to decide. No server or socket is needed, since the errors are plain
 * values.
 */
#include "data/services/realtime/web_socket_connection_error.h"
#include <QTest>

using Kind = WebSocketConnectionError::Kind;
// QTest::addColumn and QFETCH carry the error inside a QVariant, which needs the type registered.
Q_DECLARE_METATYPE(WebSocketConnectionError)

class TestWebSocketConnectionError : public QObject {
    Q_OBJECT
    static WebSocketConnectionError socket(std::optional<int> number, const char* message = "") {
        // The kind is fixed to Socket, so a row varies just the number and the text. An empty
        // optional stands for a failure that came without a number.
        return {Kind::Socket, number, QString::fromUtf8(message)};
    }

private slots:
    void classifies_data() {
        QTest::addColumn<WebSocketConnectionError>("error");
        QTest::addColumn<QString>("key");
        QTest::newRow("handshake time-out") << WebSocketConnectionError::handshakeTimeout()
                                            << "wsErrorConnectionTimeout";
        QTest::newRow("protocol, refused text")
            << WebSocketConnectionError{Kind::Protocol, {}, "Connection refused by upgrade"}
            << "wsErrorDeviceServiceNotStarted";
        QTest::newRow("protocol, other") << WebSocketConnectionError{Kind::Protocol, {}, "bad status 404"}
                                         << "wsErrorDeviceServiceAbnormal";
        QTest::newRow("not a socket failure") << WebSocketConnectionError{Kind::Other, {}, "x"}
                                              << "wsErrorConnectionFailed";
        // Error numbers differ between platforms, so 61 and 111 must give the same key. The
        // message is empty here, which leaves the number to decide.
        QTest::newRow("macOS refused 61") << socket(61) << "wsErrorDeviceServiceNotStarted";
        QTest::newRow("Linux refused 111") << socket(111) << "wsErrorDeviceServiceNotStarted";
        QTest::newRow("EPIPE") << socket(32) << "wsErrorConnectionDisconnected";
        QTest::newRow("ENETUNREACH mac") << socket(51) << "wsErrorNetworkUnreachable";
        QTest::newRow("ECONNRESET linux") << socket(104) << "wsErrorConnectionInterrupted";
        QTest::newRow("ETIMEDOUT mac") << socket(60) << "wsErrorConnectionTimeout";
        QTest::newRow("EHOSTUNREACH linux") << socket(113) << "wsErrorDeviceUnreachable";
        QTest::newRow("EADDRINUSE") << socket(98) << "wsErrorNetworkResourceConflict";
        QTest::newRow("EADDRNOTAVAIL") << socket(99) << "wsErrorNetworkConfigAbnormal";
        // 7 has no key of its own, so the text is read: "No route to host" gives the same key as
        // number 113.
        QTest::newRow("other number, message decides") << socket(7, "No route to host") << "wsErrorDeviceUnreachable";
        QTest::newRow("no number, refused") << socket({}, "Connection refused") << "wsErrorDeviceServiceNotStarted";
        QTest::newRow("no number, timed out") << socket({}, "Operation timed out") << "wsErrorConnectionTimeout";
        QTest::newRow("no number, net unreachable") << socket({}, "Network unreachable")
                                                    << "wsErrorNetworkUnreachable";
        QTest::newRow("no number, reset") << socket({}, "Connection reset by peer") << "wsErrorConnectionInterrupted";
        // Last fallback for a socket failure; Kind::Other ends at wsErrorConnectionFailed instead.
        QTest::newRow("no number, anything else") << socket({}, "Host not found") << "wsErrorNetworkError";
    }
    void classifies() {
        QFETCH(WebSocketConnectionError, error);
        QFETCH(QString, key);
        QCOMPARE(error.describe(), key);
    }

    void readsWhatQWebSocketReports() {
        // A refused TCP connection and a refused upgrade both arrive as
        // ConnectionRefusedError; only the message tells them apart.
        const auto tcp = WebSocketConnectionError::fromSocketError(QAbstractSocket::ConnectionRefusedError,
                                                                   QStringLiteral("Connection refused"));
        QCOMPARE(tcp.kind, Kind::Socket);
        QCOMPARE(tcp.describe(), QStringLiteral("wsErrorDeviceServiceNotStarted"));
        // Same Qt error code as above, but the text names an HTTP status and does not say
        // "refused", so describe() reports an abnormal service.
        const auto upgrade = WebSocketConnectionError::fromSocketError(
            QAbstractSocket::ConnectionRefusedError,
            QStringLiteral("QWebSocketPrivate::processHandshake: Unhandled http status code: 404 (Not Found)."));
        QCOMPARE(upgrade.kind, Kind::Protocol);
        QCOMPARE(upgrade.describe(), QStringLiteral("wsErrorDeviceServiceAbnormal"));
    }
};

QTEST_GUILESS_MAIN(TestWebSocketConnectionError)
#include "tst_web_socket_connection_error.moc"
