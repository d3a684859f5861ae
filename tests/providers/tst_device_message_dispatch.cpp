/*
 * Feeds raw text frames into the WebSocket service's message signal and checks which router
 * signal, if any, comes out. A Rig wires a real session, router and services over a fake clock and
 * fake network sources, and the session must be initialised before a frame is emitted. Each data
 * row pairs one frame with the single taker expected to hear it, or with an empty name when no
 * taker may. A pending request is registered as well, so a frame that wrongly completed it would
 * show.
 */
#include "data/services/device_api/api_service.h"
#include "data/services/discovery/dual_mdns_scanner.h"
#include "data/services/preferences/preferences_utils.h"
#include "data/services/realtime/realtime_message_router.h"
#include "data/services/realtime/web_socket_service.h"
#include "fake_clock.h"
#include "fake_datagram_transport.h"
#include "platform/preferences_plugin.h"
#include "data/services/session/device_session.h"
#include <QSignalSpy>
#include <QTest>

// The session's dispatch, fed through the WebSocket client's frame signal: the
// frames it does not keep reach the router's takers.
class TestDeviceMessageDispatch : public QObject {
    Q_OBJECT

    struct Rig {
        // The members below hold references to this clock and to each other, so the declaration
        // order matters: members are destroyed in reverse, and the session, declared last, goes
        // before everything it was built from.
        FakeClock clock;
        PreferencesPlugin store;
        PreferencesUtils prefs{store, clock};
        ApiService api{nullptr, clock};
        WebSocketService ws{clock, &store};
        FakeNetworkInterfaceSource interfaces;
        FakeTransportFactory transports;
        std::unique_ptr<DualMdnsScanner> scanner;
        RealtimeMessageRouter router{clock};
        std::unique_ptr<DeviceSession> session;
        // The scanner and session are built in the body because the environment has to be filled
        // in first: the scanner takes the environment, and the session takes the scanner.
        Rig() {
            DiscoveryEnvironment env{clock};
            env.interfaces = &interfaces;
            env.transportFactory = transports.factory();
            env.useServiceDiscoveryPlugin = false;
            scanner = std::make_unique<DualMdnsScanner>(env);
            session = std::make_unique<DeviceSession>(api, ws, router, *scanner, prefs, clock);
            // Blocks until the session's start-up coroutine has finished, so no test emits a frame
            // at a half-started session.
            QCoro::waitFor(session->initialize());
        }
        // Emits the service's own signal directly, so a frame arrives without a socket or a
        // handshake.
        void frame(const QString& text) { emit ws.messageReceived(text); }
    };

private slots:
    void framesReachTheirTakers_data() {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("taker");
        QTest::newRow("seek progress") << R"({"type":"typeSeekFastRewind","progress":42})" << "seek";
        // The type alone is not enough: without a progress value there is nothing to report and
        // the frame reaches no taker.
        QTest::newRow("seek without progress") << R"({"type":"typeSeekFastRewind"})" << "";
        QTest::newRow("play progress") << R"({"type":"play_progress","current":1,"duration":2})" << "progress";
        QTest::newRow("type is case-sensitive") << R"({"type":"Play_Progress","current":1})" << "";
        QTest::newRow("scan progress without type") << R"({"scanPath":"/a","progress":5})" << "scan";
        // An unknown type does not block the shape check: path plus progress still marks the frame
        // as a scan message.
        QTest::newRow("unknown type with scan shape") << R"({"type":"x","path":"/a","progress":5})" << "scan";
        QTest::newRow("scan sync event") << R"({"type":"scan_sync_v2_event","scanPath":"/a"})" << "scan";
        QTest::newRow("search play state") << R"({"type":"search_play_state","requestId":" 9 "})" << "search";
        // Only the requestId spelling counts; the snake_case key leaves the frame without a usable
        // id.
        QTest::newRow("search play state with request_id only") << R"({"type":"search_play_state","request_id":"9"})" << "";
        QTest::newRow("optical drive") << R"({"type":"returnOpticalDriveStatus","opticalDriveStatus":true})" << "optical";
        QTest::newRow("streaming launch text") << "streamingMedia success" << "launch";
        QTest::newRow("streaming library") << R"({"type":"apps","vsn_music_app":[]})" << "library";
        QTest::newRow("JSON list") << "[1,2]" << "";
        QTest::newRow("broken JSON") << "{not json}" << "";
        // The trailing blank is the point of this row: the text must not complete the songAdd
        // request that the test registers as pending.
        QTest::newRow("text with a trailing blank") << "songAdd success " << "";
    }
    void framesReachTheirTakers() {
        QFETCH(QString, frame);
        QFETCH(QString, taker);
        Rig rig;
        auto* s = &rig.router;
        QSignalSpy seek(s, &RealtimeMessageRouter::seekProgress), progress(s, &RealtimeMessageRouter::realtimeProgress),
            scan(s, &RealtimeMessageRouter::scanProgressMessage), search(s, &RealtimeMessageRouter::searchPlayStateReceived),
            optical(s, &RealtimeMessageRouter::opticalDriveMessage), launch(s, &RealtimeMessageRouter::streamingAppLaunchReply),
            library(s, &RealtimeMessageRouter::streamingAppsLibraryReceived), done(s, &RealtimeMessageRouter::requestCompleted);
        // Gives the router something to complete; without it the zero count for requestCompleted
        // would hold even if the text matched.
        s->pendingRequests().add("songAdd", "1");
        rig.frame(frame);
        const QHash<QString, QSignalSpy*> spies{{"seek", &seek},     {"progress", &progress}, {"scan", &scan},
                                                {"search", &search}, {"optical", &optical},   {"launch", &launch},
                                                {"library", &library}};
        // Checks all seven takers, not just the expected one. For "seek" the seek spy must hold 1
        // signal and the other six 0; an empty taker equals no key, so every spy must hold 0.
        for (auto it = spies.cbegin(); it != spies.cend(); ++it)
            QVERIFY2(it.value()->size() == (it.key() == taker ? 1 : 0), qPrintable(it.key()));
        QCOMPARE(done.size(), 0);
        if (taker == "seek") QCOMPARE(seek[0][0].toInt(), 42);
        // The frame carried " 9 ", so the id reaches the taker with its blanks trimmed.
        if (taker == "search") QCOMPARE(search[0][0].toString(), QString("9"));
    }
};

QTEST_GUILESS_MAIN(TestDeviceMessageDispatch)
#include "tst_device_message_dispatch.moc"
