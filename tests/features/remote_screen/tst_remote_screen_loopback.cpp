#include "fake_remote_peer.h"
#include "fake_webrtc_device.h"
#include "core/async/clock.h"
#include "features/remote_screen/data/loaded_peer_connection_factory.h"
#include "features/remote_screen/data/remote_webrtc_service.h"
#include "features/remote_screen/providers/remote_control_provider.h"
#include "platform/web_rtc_plugin.h"
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVideoFrame>
#include <QVideoSink>

// The whole road on loopback: a player's sender on webrtcbin offers its
// picture, the app answers with its own webrtcbin, the picture reaches the
// video sink, and touches go back on the control channel.
class TestRemoteScreenLoopback : public QObject {
    Q_OBJECT
private slots:
    void pictureArrivesAndTouchesGoBack() {
        FakeSignalingLink link;
        FakeWebRtcDevice device(link, 0xff0000);
        if (!device.isValid()) QSKIP("webrtcbin or x264enc missing");
        // The receiver is the library the build puts beside the App library.
        WebRtcPlugin plugin;
        QVERIFY2(plugin.isAvailable(), qPrintable(plugin.libraryPath()));
        LoadedPeerConnectionFactory factory(&plugin, Clock::system(), {QStringLiteral("127.0.0.1")});
        RemoteWebRTCService service(link, factory, Clock::system());
        RemoteControlProvider provider(service, link, Clock::system());
        QVideoSink sink;
        QVideoFrame lastFrame;
        connect(&sink, &QVideoSink::videoFrameChanged, this, [&](const QVideoFrame& f) { lastFrame = f; });
        connect(&service, &RemoteWebRTCService::remoteStreamChanged, this, [&] {
            service.peerConnection()->setVideoSink(&sink);
            connect(service.peerConnection(), &PeerConnection::frameDelivered, &provider,
                    &RemoteControlProvider::markFirstFrameRendered);
        });
        QList<QJsonObject> touchMessages;
        connect(&service, &RemoteWebRTCService::touchMessage, this,
                [&](const QJsonObject& m) { touchMessages.append(m); });

        std::optional<bool> started;
        provider.startRemoteControl(QJsonObject{{"width", 320}}).then([&](bool ok) { started = ok; });
        // The pipelines start slowly on a busy machine.
        QTRY_VERIFY_WITH_TIMEOUT(started.has_value(), 20'000);
        QVERIFY(*started);
        QTRY_VERIFY_WITH_TIMEOUT(lastFrame.isValid(), 20'000);
        QCOMPARE(provider.state(), RemoteControlState::Streaming);

        // The receiver's settings: a short wait for lost packets, and frames
        // handed on as they are decoded, at most two waiting, the older dropped.
        const QVariantMap settings = service.peerConnection()->receiverSettings();
        QCOMPARE(settings.value("latency").toInt(), 50);
        QCOMPARE(settings.value("bundle-policy").toString(), QStringLiteral("max-bundle"));
        QCOMPARE(settings.value("sync"), QVariant(false));
        QCOMPARE(settings.value("max-buffers").toInt(), 2);
        QCOMPARE(settings.value("drop"), QVariant(true));

        // The picture is the sender's solid red.
        const QVideoFrame frame = lastFrame;
        QCOMPARE(frame.size(), QSize(320, 240));
        const QColor centre = frame.toImage().pixelColor(160, 120);
        const int r = centre.red(), g = centre.green(), b = centre.blue();
        QVERIFY2(r > 200 && g < 60 && b < 60, qPrintable(QStringLiteral("rgb %1,%2,%3").arg(r).arg(g).arg(b)));

        // The first drawn frame is acknowledged with the session.
        QTRY_VERIFY_WITH_TIMEOUT(!link.sentOf("first_frame_rendered").isEmpty(), 2000);
        QCOMPARE(link.sentOf("first_frame_rendered").first().value("session_id").toString(),
                 service.currentSessionId().value());

        // Touch session on the player's control channel (the provider asks
        // for it as the channel opens), then a click.
        QTRY_VERIFY_WITH_TIMEOUT(service.isConnected(), 5000);
        QVERIFY(service.sendTouchInit(1920, 1080));
        QTRY_VERIFY_WITH_TIMEOUT(!device.controlMessages.isEmpty(), 3000);
        QCOMPARE(device.controlMessages.first().value("type").toString(), QStringLiteral("touch_init"));
        device.sendControl(QJsonObject{{"type", "touch_ready"}, {"width", 1920}, {"height", 1080}});
        QTRY_VERIFY_WITH_TIMEOUT(!touchMessages.isEmpty() && touchMessages.last().value("type") == "touch_ready", 3000);
        QVERIFY(service.sendTouchStream({1, TouchStreamAction::Down, 960, 540, 1}));
        QVERIFY(service.sendTouchStream({2, TouchStreamAction::Up, 960, 540, 2}));
        QList<QJsonObject> touches;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                touches.clear();
                for (const QJsonObject& m : device.controlMessages)
                    if (m.value("type").toString() == u"touch_stream") touches.append(m);
                return touches.size() == 2;
            }(),
            3000);
        QCOMPARE(touches.at(0).value("action").toString(), QStringLiteral("down"));
        QCOMPARE(touches.at(1).value("action").toString(), QStringLiteral("up"));
        QCOMPARE(touches.at(1).value("x").toDouble(), 960.0);

        provider.stopRemoteControl();
        QCOMPARE(provider.state(), RemoteControlState::Disconnected);
    }

    // Without its library there is no connection to make, and the plug-in
    // says so once the load has failed.
    void withoutTheLibraryNoConnectionIsMade_data() {
        QTest::addColumn<QString>("file");  // empty: no plug-in at all
        QTest::addColumn<bool>("availableBefore");
        QTest::newRow("no plug-in") << QString() << false;
        QTest::newRow("no file") << QStringLiteral("missing") << false;
        QTest::newRow("not a library") << QStringLiteral("text") << true;
    }
    void withoutTheLibraryNoConnectionIsMade() {
        QFETCH(QString, file);
        QFETCH(bool, availableBefore);
        QTemporaryDir dir;
        QFile text(dir.filePath(QStringLiteral("text")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not ELF");
        text.close();
        std::unique_ptr<WebRtcPlugin> plugin;
        if (!file.isEmpty()) plugin = std::make_unique<WebRtcPlugin>(dir.filePath(file));
        if (plugin) QCOMPARE(plugin->isAvailable(), availableBefore);

        LoadedPeerConnectionFactory factory(plugin.get(), Clock::system());
        QVERIFY(factory.receiveCodecs().isEmpty());
        QVERIFY(!factory.create());
        QVERIFY(!factory.create());  // asked again: still none, and no second load
        if (plugin) QVERIFY(!plugin->isAvailable());
    }
};

QTEST_MAIN(TestRemoteScreenLoopback)
#include "tst_remote_screen_loopback.moc"
