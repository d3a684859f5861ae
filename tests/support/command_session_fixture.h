#pragma once
#include "core/net/network_utils.h"
#include "data/services/commands/device_command_transport.h"
#include "data/services/device_api/api_service.h"
#include "data/services/device_api/device_api_clients.h"
#include "data/services/discovery/dual_mdns_scanner.h"
#include "data/services/preferences/preferences_utils.h"
#include "data/services/realtime/web_socket_service.h"
#include "app_playback_hooks.h"
#include "fake_clock.h"
#include "fake_datagram_transport.h"
#include "fake_player.h"
#include "fake_service_discovery_plugin.h"
#include "loopback_session.h"
#include "platform/preferences_plugin.h"
#include "data/services/session/device_session.h"
#include <QCoroTask>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <memory>
#include <optional>

namespace command_session_detail {
// Runs before the session is built: health clients are process-wide.
struct FreshHealthClients {
    FreshHealthClients() { NetworkUtils::resetDeviceHttpHealthClients(); }
};
}  // namespace command_session_detail

// A real session connected to a fake player on 127.0.0.N, the family clients
// and the command transport over it, on a fake clock, with the app's four
// streaming services as the root hands them in. Command families build on
// `transport`.
struct CommandSessionFixture : command_session_detail::FreshHealthClients, LoopbackSession {
    FakePlayer player;
    ScanSyncSettings scanSettings;
    AppPlaybackHooks appHooks;
    std::unique_ptr<DeviceApiClients> clients;
    std::unique_ptr<DeviceCommandTransport> transport;

    CommandSessionFixture() {
        clients = std::make_unique<DeviceApiClients>(*api, scanSettings);
        transport = std::make_unique<DeviceCommandTransport>(*session, *session, router, *clients, *ws, clock);
        transport->setPlaybackHooks(appHooks.set);
        clients->playback->setPlaybackHooks(appHooks.set);
    }
    ~CommandSessionFixture() {
        // The session goes before the player it talks to.
        transport.reset();
        session.reset();
        scanner.reset();
        ws.reset();
    }

    // Starts the player, declares `features` ("httpNowPlayingV2", ...) and
    // connects the session over HTTP; with `realtime` it also opens the WebSocket.
    bool connect(const QStringList& features = {}, bool realtime = false) {
        if (!player.start()) return false;
        QByteArray featureJson;
        for (const QString& f : features) featureJson += (featureJson.isEmpty() ? "\"" : ",\"") + f.toUtf8() + "\":true";
        player.setRoute("GET", "/service/connection", FakeReply::json(R"({"code":1,"sn":"SN-A","deviceName":"Hall"})"));
        player.setRoute("GET", "/service/ping", FakeReply::json(R"({"code":200})"));
        player.setRoute("GET", "/service/capabilities",
                        FakeReply::json(R"({"code":200,"sn":"SN-A","phoneIp":"127.0.0.1","features":{)" + featureJson + "}}"));
        player.setRoute("GET", "/service/disConnect", FakeReply::json(R"({"code":1})"));
        if (!await(session->connectToDeviceByIp(player.host()))) return false;
        // The capabilities read after connecting settles the v2 declaration.
        if (!QTest::qWaitFor([&] { return session->serviceCapabilities().has_value(); }, 5000)) return false;
        if (realtime && !await(session->ensureRealtimeSession(QStringLiteral("test")))) return false;
        player.clearLog();
        return true;
    }

    // Commands the player received at "/music/command", in order.
    QList<RecordedRequest> commands() const { return player.requests(QStringLiteral("/music/command")); }
    // Frames other than the link's own housekeeping (ping, connect and product info).
    QStringList commandFrames() const {
        static const QStringList housekeeping = {QStringLiteral("ping"), QStringLiteral("queryConnectInfo"),
                                                 QStringLiteral("get_device_product_info"), QStringLiteral("test_marker")};
        QStringList out;
        for (const QString& f : player.framesReceived()) {
            const QString type = QJsonDocument::fromJson(f.toUtf8()).object().value(QLatin1String("type")).toString();
            if (!housekeeping.contains(type)) out << f;
        }
        return out;
    }
    // Everything sent so far has landed: every request has had its answer and
    // what follows it has run (until no new one is made), and with the link up
    // a frame sent last has reached the player (frames keep their order), so a
    // command that should not have been sent shows.
    // Real time for loopback I/O between the steps of a poll loop whose
    // requests the test cannot see coming (they start behind the session's own
    // checks); a loop that can wait for what it polls should.
    static void pace(int ms) { QTest::qWait(ms); }
    bool settle() {
        const auto open = [this] { return network.findChildren<QNetworkReply*>().size(); };
        do {
            if (!QTest::qWaitFor([&] { return open() == 0; }, 30'000)) return false;
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        } while (open() != 0);
        if (ws->status() != WebSocketConnectionStatus::connected) return true;
        static int sent = 0;
        const QString marker = QStringLiteral(R"({"type":"test_marker","n":%1})").arg(++sent);
        if (!ws->sendMessage(marker)) return true;  // the link went meanwhile
        return QTest::qWaitFor([&] {
            return player.framesReceived().contains(marker) || ws->status() != WebSocketConnectionStatus::connected;
        }, 30'000);
    }

    template <class T>
    static T await(QCoro::Task<T>&& task) {
        std::optional<T> out;
        [](QCoro::Task<T> t, std::optional<T>& o) -> QCoro::Task<> { o = co_await t; }(std::move(task), out);
        if (!QTest::qWaitFor([&] { return out.has_value(); }, 10'000))
            qWarning("[CommandSessionFixture] the command did not finish within 10 s");
        return out.value_or(T{});
    }
};
