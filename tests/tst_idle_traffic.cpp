// What a connected player hears from an idle app: the parts of the root that
// ask on their own (the session's heartbeat, the foreground poll with its
// remote-input half, multi-room), built as the root builds them, on the fake
// clock, against a fake player.
#include "data/repositories/multi_room_repository.h"
#include "data/services/device_api/device_api_clients.h"
#include "data/services/multiroom/multi_room_service.h"
#include "data/services/session/foreground_device_poll.h"
#include "data/services/session/mdns_foreground_poll_session.h"
#include "loopback_session.h"
#include "presentation/app/music_provider_poll_sink.h"
#include "presentation/app/remote_input_api_requests.h"
#include "presentation/app/remote_input_controller.h"
#include "providers/multi_room_provider.h"
#include "providers/music_provider.h"
#include <QElapsedTimer>
#include <QMap>
#include <QTest>

namespace {
struct IdleApp {
    LoopbackSession loopback;
    ScanSyncSettings scanSettings;
    std::unique_ptr<DeviceApiClients> clients;
    std::unique_ptr<MusicProvider> music;
    std::unique_ptr<MdnsForegroundPollSession> pollSession;
    std::unique_ptr<ForegroundDevicePoll> poll;
    std::unique_ptr<MusicProviderPollSink> sink;
    std::unique_ptr<RemoteInputApiRequests> remoteInputRequests;
    std::unique_ptr<RemoteInputController> remoteInput;
    std::unique_ptr<MultiRoomService> multiRoomService;
    std::unique_ptr<MultiRoomRepository> multiRoomRepository;
    std::unique_ptr<MultiRoomProvider> multiRoom;

    IdleApp() {
        FakeClock& clock = loopback.clock;
        clients = std::make_unique<DeviceApiClients>(*loopback.api, scanSettings);
        music = std::make_unique<MusicProvider>(clock);
        pollSession = std::make_unique<MdnsForegroundPollSession>(*loopback.session, *loopback.api, *clients->nowPlaying);
        poll = std::make_unique<ForegroundDevicePoll>(*pollSession, clock);
        sink = std::make_unique<MusicProviderPollSink>(*music);
        poll->setSink(sink.get());
        poll->setAppResumed(true);
        remoteInputRequests = std::make_unique<RemoteInputApiRequests>(*clients->remoteInput);
        remoteInput = std::make_unique<RemoteInputController>(*poll, *pollSession, *remoteInputRequests, loopback.store, clock);
        QObject::connect(loopback.session.get(), &DeviceSession::httpMainConnected, poll.get(),
                         &ForegroundDevicePoll::startCurrentPlayingHttpPolling);
        multiRoomService = std::make_unique<MultiRoomService>(clock);
        multiRoomRepository = std::make_unique<MultiRoomRepository>(*multiRoomService);
        multiRoom = std::make_unique<MultiRoomProvider>(*multiRoomRepository, clock);
        multiRoom->followSession(*loopback.session);
    }
    ~IdleApp() {
        multiRoom.reset();
        remoteInput.reset();
        poll.reset();
        pollSession.reset();
    }

    // Moves fake time on in small steps paced by real time, so replies on
    // their way over loopback never meet a fake time-out.
    void idle(qint64 ms) {
        QElapsedTimer real;
        for (qint64 spent = 0; spent < ms; spent += 100) {
            real.start();
            while (real.elapsed() < 3) QCoreApplication::processEvents(QEventLoop::AllEvents, 3);
            loopback.clock.advance(100);
        }
    }
};

QMap<QString, int> perRoute(const FakePlayer& player) {
    QMap<QString, int> out;
    for (const RecordedRequest& r : player.requests()) ++out[r.path];
    return out;
}
}  // namespace

class TestIdleTraffic : public QObject {
    Q_OBJECT
private slots:
    void aConnectedIdleAppAsksLittle() {
        FakePlayer player;
        QVERIFY(player.start());
        player.setRoute("GET", "/service/connection", FakeReply::json(R"({"code":1,"sn":"SN-IDLE","deviceName":"Study"})"));
        player.setRoute("GET", "/service/ping", FakeReply::json(R"({"code":200})"));
        player.setRoute("GET", "/service/capabilities",
                        FakeReply::json(R"({"code":200,"sn":"SN-IDLE","features":{"httpNowPlayingV2":true}})"));
        player.setRoute("GET", "/music/now_playing/v2",
                        FakeReply::json(R"({"code":200,"serviceInstanceId":"s1","snapshotRevision":1,"isPlaying":false})"));
        // No multi-room service on this player: /multiroom/state answers 404.
        IdleApp app;
        QVERIFY(app.loopback.connect(player));
        app.idle(10'000);  // connecting settles
        player.clearLog();

        // Home tab: nothing shows the group.
        app.idle(60'000);
        const QMap<QString, int> home = perRoute(player);
        qInfo().noquote() << "idle minute, Home tab:" << player.requests().size() << "requests" << home;
        QCOMPARE(home.value("/multiroom/state"), 0);
        QVERIFY2(player.requests().size() <= 31, qPrintable(QString::number(player.requests().size())));

        // Devices tab: one read at once, then the 404 backs the poll off
        // (the binding's read failed too: at 0, 16 and 48 s).
        player.clearLog();
        app.multiRoom->beginWatching();
        app.idle(60'000);
        const QMap<QString, int> devices = perRoute(player);
        qInfo().noquote() << "idle minute, Devices tab:" << player.requests().size() << "requests" << devices;
        QCOMPARE(devices.value("/multiroom/state"), 3);
        app.multiRoom->endWatching();
    }
};

QTEST_GUILESS_MAIN(TestIdleTraffic)
#include "tst_idle_traffic.moc"
