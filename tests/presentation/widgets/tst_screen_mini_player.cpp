#include "data/services/device_api/api_service.h"
#include "data/services/device_api/device_api_clients.h"
#include "data/services/device_api/playback_api.h"
#include "fake_player.h"
#include "fake_player_controls.h"
#include "my_app.h"
#include "platform/plugin_registry.h"
#include "platform/preferences_plugin.h"
#include "presentation/shell/main_tab_controller.h"
#include "presentation/widgets/artwork_image_provider.h"
#include "presentation/widgets/mini_player_controller.h"
#include "fake_current_device.h"
#include "providers/music_provider.h"
#include "qml_screen_stage.h"
#include "quick_items.h"
#include "screen_capture.h"
#include <QBuffer>
#include <QCoroTask>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {
// A cover the fake player serves: a warm gradient, so the picture is easy to judge.
QByteArray miniCoverPng() {
    QImage image(240, 240, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 240, 240);
    gradient.setColorAt(0, QColor("#E8590C"));
    gradient.setColorAt(1, QColor("#862E9C"));
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(QColor(255, 255, 255, 90));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint(120, 120), 60, 60);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QQuickItem* miniFindItem(QQuickItem* root, const QString& name) {
    if (root->objectName() == name) return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = miniFindItem(child, name)) return found;
    return nullptr;
}
}  // namespace

// The shell's mini player over the real app and QML, fed by a loopback fake
// player: its track and cover, the play/pause command, and pictures of it.
class TestScreenMiniPlayer : public QObject {
    Q_OBJECT
private slots:
    void shellMiniPlayer_data() {
        QmlScreenStage::addWindowSizes();
    }
    void shellMiniPlayer() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        FakePlayer player;
        QVERIFY(player.start());  // a free address: tests run side by side
        FakeReply cover;
        cover.status = 200;
        cover.contentType = "image/png";
        cover.body = miniCoverPng();
        player.setRoute("GET", "/music/cover", cover);
        player.setDefaultReply(FakeReply::json(R"({"code":200,"status":"success"})"));

        FakeCurrentDevice device;  // outlives the app, whose transport reads it
        QmlScreenStage stage;
        MyApp& app = stage.app();
        // The transport reads the current player from a stand-in session.
        app.api().setCurrentDeviceSource(&device);
        device.setPlayer(QStringLiteral("Den"), player.host(), FakePlayer::kHttpPort, QStringLiteral("SN-M"));
        QQmlEngine& engine = stage.engine();
        engine.addImageProvider(QStringLiteral("artwork"), new ArtworkImageProvider(ArtworkImageProvider::loaderFor(
                                                               app.deviceArtwork(), app.api().network())));
        auto* window = stage.show(QmlScreenStage::kShellWindow, size);
        QVERIFY2(window, qPrintable(stage.errorString()));
        QObject* object = stage.window();
        auto* shell = object->findChild<QQuickItem*>("shell");
        auto* tabs = qvariant_cast<MainTabController*>(shell->property("controller"));
        tabs->deviceStateChanged(true, false, false, DeviceEndpointIdentity("mdns", player.host(), 5000, "SN-M"));

        auto* bar = object->findChild<QQuickItem*>("shellMiniPlayer");
        QVERIFY(bar);
        // The root's session cannot treat a loopback player as on the LAN, so the
        // bar is told the device is ready and sends through the HTTP client itself.
        auto* miniController = qvariant_cast<MiniPlayerController*>(bar->property("controller"));
        QVERIFY(miniController);
        FakeCurrentPlayerLink link;
        link.ready = true;
        link.baseUrl = app.api().baseUrl();
        FakePlayerTransportCommands commands;
        commands.pause = [&app](QString source, QString name, QString path) -> QCoro::Task<bool> {
            PlaybackApi::PlaybackContext context;
            context.source = source;
            co_return (co_await app.apiClients().playback->pauseMusic(path, name, 0, context)).success;
        };
        miniController->setLink(&link);
        miniController->setCommands(&commands);
        auto* title = bar->findChild<QQuickItem*>("miniPlayerTitle");
        auto* coverImage = bar->findChild<QQuickItem*>("miniPlayerCoverShown");
        QCOMPARE(title->property("text").toString(), QString("Nothing Playing"));
        QVERIFY(!ScreenCapture::save(window, "mini_player_empty_" + suffix).isEmpty());

        MusicModel track;
        track.title = "Blue in Green";
        track.artist = "Miles Davis";
        track.path = "/music/kind_of_blue/03.flac";
        track.coverArt = "/music/kind_of_blue/03_" + suffix + ".flac";  // a fresh URL per row: images are cached
        app.musicProvider().setCurrentPlayingMusic(track);
        QCOMPARE(title->property("text").toString(), QString("Blue in Green"));
        QCOMPARE(bar->findChild<QQuickItem*>("miniPlayerArtist")->property("text").toString(), QString("Miles Davis"));
        // The device cover arrives through the artwork image provider.
        QTRY_VERIFY_WITH_TIMEOUT(coverImage->property("source").toString().startsWith("image://artwork/"), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(coverImage->property("status").toInt(), 1 /* Image.Ready */, 5000);
        QVERIFY(!player.requests("/music/cover").isEmpty());
        QVERIFY(!ScreenCapture::save(window, "mini_player_playing_" + suffix).isEmpty());

        // Pause from the bar goes to the player and the icon follows once accepted.
        player.clearLog();
        auto* playPause = miniFindItem(bar, "miniPlayerPlayPause");
        QVERIFY(playPause && playPause->isEnabled());
        const QPointF centre = playPause->mapToScene(QPointF(playPause->width() / 2, playPause->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
        QTRY_VERIFY_WITH_TIMEOUT(!app.musicProvider().isPlaying(), 5000);
        bool paused = false;
        for (const auto& request : player.requests())
            paused = paused || (request.queryValue("action") == "pause" &&
                                request.queryValue("song_path") == "/music/kind_of_blue/03.flac");
        QVERIFY2(paused, "no pause request reached the player");
        // The icon says what it does next on hover.
        const QRegularExpression play(QStringLiteral("^Play$"));
        QTest::mouseMove(window, QPoint(5, 5));
        QTRY_COMPARE(QuickItems::visibleTexts(window->contentItem(), play).size(), 0);
        QTest::mouseMove(window, centre.toPoint());
        QTRY_COMPARE(QuickItems::visibleTexts(window->contentItem(), play).size(), 1);
        QTest::mouseMove(window, QPoint(5, 5));
        QTRY_COMPARE(QuickItems::visibleTexts(window->contentItem(), play).size(), 0);
        QVERIFY(!ScreenCapture::save(window, "mini_player_paused_" + suffix).isEmpty());

        // A track without a cover shows its default picture.
        MusicModel bare;
        bare.title = "Untitled Sketch";
        bare.path = "/music/sketch.flac";
        app.musicProvider().setCurrentPlayingMusic(bare);
        QTRY_VERIFY_WITH_TIMEOUT(coverImage->property("source").toString().contains("icon_single_"), 5000);
        QVERIFY(!ScreenCapture::save(window, "mini_player_no_artwork_" + suffix).isEmpty());

        // A bar that shows a host's source (as a DAC would) takes its background from the cover's palette.
        QQmlComponent inlineComponent(&engine);
        inlineComponent.setData(R"(
            import QtQuick
            import Vessany
            Rectangle {
                color: ThemeProvider.pageBackgroundColor
                property alias bar: bar
                MiniPlayer {
                    id: bar
                    objectName: "externalMiniPlayer"
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: 16
                    externalSource: true
                    title: "Evening Session"
                    artist: "Living Room DAC"
                    isPlaying: true
                }
            }
        )", QUrl());
        std::unique_ptr<QQuickItem> page(qobject_cast<QQuickItem*>(inlineComponent.create()));
        QVERIFY2(page, qPrintable(inlineComponent.errorString()));
        page->setParentItem(window->contentItem());
        page->setSize(window->contentItem()->size());
        page->setZ(10);
        auto* external = page->findChild<QQuickItem*>("externalMiniPlayer");
        auto* externalController = qvariant_cast<MiniPlayerController*>(external->property("controller"));
        const QColor fallback = externalController->effectiveBackground();
        external->setProperty("artworkUrl", QString("http://%1:%2/music/cover?path=%2Fdac%2Fsession_%3.jpg")
                                                .arg(player.host()).arg(FakePlayer::kHttpPort).arg(suffix));
        QTRY_VERIFY_WITH_TIMEOUT(externalController->effectiveBackground() != fallback, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(miniFindItem(external, "miniPlayerCoverShown")->property("status").toInt(), 1, 5000);
        QVERIFY(!ScreenCapture::save(window, "mini_player_external_palette_" + suffix).isEmpty());

        // The same page's bar inside the shell renders nothing: only the chrome's bar shows.
        std::unique_ptr<QQuickItem> tabPage(qobject_cast<QQuickItem*>(inlineComponent.beginCreate(engine.rootContext())));
        tabPage->setParentItem(object->findChild<QQuickItem*>("tabStack"));  // as a tab's navigator places a page
        inlineComponent.completeCreate();
        auto* suppressed = tabPage->findChild<QQuickItem*>("externalMiniPlayer");
        QVERIFY(!suppressed->isVisible());
        QCOMPARE(suppressed->implicitHeight(), 0.0);
    }
};

QTEST_MAIN(TestScreenMiniPlayer)
#include "tst_screen_mini_player.moc"
