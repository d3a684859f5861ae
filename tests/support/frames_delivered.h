#pragma once
#include "data/services/realtime/web_socket_service.h"
#include "fake_player.h"
#include <QString>

// Frames keep their order on one link: once a marker the service sends last
// has reached the player, every frame it sent before has too. Each call sends
// its own marker, so a player's log shows how many were sent.
inline bool framesDelivered(WebSocketService& service, FakePlayer& player) {
    static int sent = 0;
    const QString marker = QStringLiteral(R"({"type":"test_marker","n":%1})").arg(++sent);
    return service.sendMessage(marker) && player.waitForFrame([&](const QString& f) { return f == marker; });
}
