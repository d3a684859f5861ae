#pragma once
#include <QtGlobal>
#include <memory>

class QHostAddress;
class QTcpServer;

// Fakes that listen on a device's fixed ports (5000, 5100, 80, ...) of a
// 127.0.0.N of their own hold this port there for as long as they live.
// Test processes run side by side in one network namespace: without it,
// once a test closes one of its fake's ports, a fake in another process
// could take the same address and port and answer in its place.
struct LoopbackClaim {
    static constexpr quint16 kPort = 5098;

    // The claim on `address`, or null when another fake holds it.
    static std::unique_ptr<QTcpServer> take(const QHostAddress& address);
};
