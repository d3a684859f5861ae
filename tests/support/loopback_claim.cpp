/*
 * Holds the claim by listening on its fixed port until the returned server is destroyed.
 */
#include "loopback_claim.h"
#include <QHostAddress>
#include <QTcpServer>

std::unique_ptr<QTcpServer> LoopbackClaim::take(const QHostAddress& address) {
    auto claim = std::make_unique<QTcpServer>();
    if (!claim->listen(address, kPort)) return nullptr;
    return claim;
}
