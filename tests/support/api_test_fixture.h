#pragma once
#include "data/services/device_api/api_service.h"
#include "fake_clock.h"
#include "fake_player.h"
#include <QCoroTask>
#include <QNetworkAccessManager>
#include <memory>

// A fake player on loopback with an ApiService bound to it. The service's
// LAN address lookup answers 127.0.0.1 so loopback counts as the LAN.
struct ApiTestFixture {
    FakePlayer player;
    FakeClock clock;
    QNetworkAccessManager network;
    std::unique_ptr<ApiService> api;

    bool start(bool bind = true) {
        if (!player.start()) return false;
        api = std::make_unique<ApiService>(&network, &clock, [](const QString&) { return QStringLiteral("127.0.0.1"); });
        if (bind) api->setMdnsDevice({QStringLiteral("Fake"), player.host(), FakePlayer::kHttpPort, QStringLiteral("sn-1")});
        return true;
    }

    // Runs a started task to its end, spinning the event loop.
    template <class T>
    static T await(QCoro::Task<T>&& task) {
        return QCoro::waitFor(std::move(task));
    }
};
