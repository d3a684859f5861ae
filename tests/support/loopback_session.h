/*
 * Wires a DeviceSession to fake discovery, a fake clock and loopback players. The constructor
 * makes the API service, the web socket and the scanner first, because the session is built from
 * them. A test then calls connect(), which starts the session's connect coroutine and runs the
 * event loop until it ends or the wait runs out.
 */
#pragma once
#include "data/services/device_api/api_service.h"
#include "data/services/discovery/dual_mdns_scanner.h"
#include "data/services/preferences/preferences_utils.h"
#include "data/services/realtime/realtime_message_router.h"
#include "data/services/realtime/web_socket_service.h"
#include "fake_clock.h"
#include "fake_datagram_transport.h"
#include "fake_player.h"
#include "fake_service_discovery_plugin.h"
#include "platform/connectivity_plugin.h"
#include "platform/preferences_plugin.h"
#include "data/services/session/device_session.h"
#include <QNetworkAccessManager>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>

// A device session over loopback fake players, for the session's own tests
// and for screen tests that need a connected player.
struct LoopbackSession {
    // What a test may put in place of the real network look-ups.
    struct Options {
        ConnectivityPlugin* connectivity = nullptr;
        std::function<QCoro::Task<bool>(QString host, int port, int timeoutMs)> httpHealthy;
        std::function<QCoro::Task<std::optional<QString>>(QString host, int port, int timeoutMs)> httpSerial;
    };

    // Order matters in these fields: prefs and router are built from the clock and store above
    // them, and are destroyed before them.
    FakeClock clock;
    QNetworkAccessManager network;
    PreferencesPlugin store;
    PreferencesUtils prefs{store, clock};
    FakeServiceDiscoveryPlugin plugin;
    FakeNetworkInterfaceSource interfaces;
    FakeTransportFactory transports;
    std::unique_ptr<ApiService> api;
    std::unique_ptr<WebSocketService> ws;
    std::unique_ptr<DualMdnsScanner> scanner;
    RealtimeMessageRouter router{clock};
    std::unique_ptr<DeviceSession> session;
    // The address this host has on the player's network, as the session and the API see it.
    QString localAddress = QStringLiteral("127.0.0.1");
    LoopbackSession() : LoopbackSession(Options()) {}
    explicit LoopbackSession(Options options) {
        interfaces.list = {FakeNetworkInterfaceSource::make("lo", 1, {"127.0.0.1"})};
        // Reads the field at each call, so a localAddress changed after construction counts here
        // and in the session's own look-up below.
        api = std::make_unique<ApiService>(&network, clock, [this](const QString&) { return localAddress; });
        ws = std::make_unique<WebSocketService>(clock, &store);
        DiscoveryEnvironment env{clock};
        env.serviceDiscovery = &plugin;
        env.interfaces = &interfaces;
        env.transportFactory = transports.factory();
        scanner = std::make_unique<DualMdnsScanner>(env);
        DeviceSession::Network net;
        net.localAddress = [this](const QString&) { return std::optional<QString>(localAddress); };
        // Replaced only when the test gave one; otherwise the default in DeviceSession::Network
        // stays.
        if (options.httpHealthy) net.httpHealthy = std::move(options.httpHealthy);
        if (options.httpSerial) net.httpSerial = std::move(options.httpSerial);
        session = std::make_unique<DeviceSession>(*api, *ws, router, *scanner, prefs, clock, options.connectivity, net);
    }
    // Left to reverse declaration order, the router would go before the scanner and the socket.
    // These resets take the session first, then the other two, while the router and the API still
    // stand.
    ~LoopbackSession() {
        session.reset();
        scanner.reset();
        ws.reset();
    }
    // True only when the session reports success within 5000 ms; a refusal and a timeout both give
    // false.
    bool connect(const FakePlayer& player) {
        auto done = std::make_shared<std::optional<bool>>();
        // The lambda captures nothing: parameters are copied into the coroutine's frame, while
        // captures would die with this temporary. The shared result also outlives a timed-out
        // wait, so a late finish still has somewhere to write.
        [](DeviceSession* s, QString host, std::shared_ptr<std::optional<bool>> out) -> QCoro::Task<> {
            *out = co_await s->connectToDeviceByIp(host);
        }(session.get(), player.host(), done);
        return QTest::qWaitFor([&] { return done->has_value(); }, 5000) && done->value();
    }
};
