#include "my_app.h"
#include "platform/plugin_registry.h"
#include "platform/preferences_plugin.h"
#include "presentation/widgets/now_playing_artwork_image_provider.h"
#include "presentation/widgets/now_playing_image_provider.h"
#include "presentation/screens/music/player_transport_controller.h"
#include "providers/music_provider.h"
#include "providers/now_playing_visual_provider.h"
#include "screen_capture.h"
#include <QElapsedTimer>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <memory>
#include <sys/resource.h>

namespace {
// A cover drawn for the test: warm sunset bands with a dark disc.
QImage drawSunsetCover() {
    QImage image(400, 400, QImage::Format_ARGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, 400);
    g.setColorAt(0, QColor(0xFF, 0x8A, 0x3D));
    g.setColorAt(0.6, QColor(0xC2, 0x2E, 0x5C));
    g.setColorAt(1, QColor(0x2B, 0x1A, 0x4F));
    p.fillRect(image.rect(), g);
    p.setBrush(QColor(0x1B, 0x12, 0x2E));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPoint(200, 260), 110, 110);
    return image;
}

const char* kSectionsQml = R"(
    import QtQuick
    import Vessany
    Window {
        width: 402; height: 874; visible: true; color: "black"
        property bool showSections: true
        MusicBlurGradientBackground {
            anchors.fill: parent
            artworkKey: NowPlayingVisualProvider.artworkKey
            artwork: NowPlayingVisualProvider.blurredArtworkSource
            colors: NowPlayingVisualProvider.colors
            isFallback: NowPlayingVisualProvider.isFallback
            revision: NowPlayingVisualProvider.revision
            Column {
                visible: showSections
                anchors.left: parent.left; anchors.right: parent.right; anchors.bottom: parent.bottom
                anchors.margins: 24; anchors.bottomMargin: 80
                spacing: 32
                PlayerTransportRow {
                    width: parent.width
                    // 0 red snack bar, 1 information, 2 toast
                    onFeedbackRequested: (kind, text) => kind === 1 ? snack.showInfo(text) : snack.showError(text)
                }
                PlayerVolumeRow { width: parent.width; currentVolume: "60"; maxVolumeLimit: "-10" }
            }
            PlayerSnackBar { id: snack }
        }
    }
)";

double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}
}  // namespace

class TestScreenPlayerSections : public QObject {
    Q_OBJECT
    static PreferencesPlugin& registerPreferences(PluginRegistry& registry) {
        auto store = std::make_unique<PreferencesPlugin>();
        PreferencesPlugin& ref = *store;
        registry.registrarFor(QStringLiteral("preferences"))->addPlugin(std::move(store));
        return ref;
    }

    // Frames and process CPU over `ms` of a window's life.
    static std::pair<double, double> measure(QQuickWindow* window, int ms) {
        // Counted on the render thread; shared so a late frame never writes into a dead stack.
        auto frames = std::make_shared<std::atomic<int>>(0);
        auto c = connect(window, &QQuickWindow::frameSwapped, window, [frames] { ++*frames; }, Qt::DirectConnection);
        const double cpuStart = processCpuSeconds();
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) {
            window->update();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        disconnect(c);
        const double seconds = timer.elapsed() / 1000.0;
        return {frames->load() / seconds, 100.0 * (processCpuSeconds() - cpuStart) / seconds};
    }

private slots:
    void sectionsOverTheBackground() {
        PluginRegistry registry;
        registerPreferences(registry);
        MyApp app(registry, {"en", "US"});
        QTemporaryDir dir;
        const QString coverPath = dir.filePath("cover.png");
        QVERIFY(drawSunsetCover().save(coverPath));

        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        engine.addImageProvider(QStringLiteral("nowplaying"), new NowPlayingImageProvider(app.nowPlayingVisual()));
        engine.addImageProvider(QLatin1String(NowPlayingArtworkImageProvider::kProviderId), new NowPlayingArtworkImageProvider());
        QQmlComponent component(&engine);
        component.setData(kSectionsQml, QUrl());
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto* window = qobject_cast<QQuickWindow*>(root.get());
        QVERIFY(QTest::qWaitForWindowExposed(window));

        MusicModel track;
        track.name = QStringLiteral("Sunset Boulevard");
        track.path = QStringLiteral("/mnt/music/sunset.flac");
        track.localPath = coverPath;
        app.musicProvider().setCurrentPlayingMusic(track);
        QVERIFY(app.nowPlayingVisual().isFallback());  // grey first
        QVERIFY(!ScreenCapture::save(window, "player_sections_grey_402x874", 50).isEmpty());

        QTRY_VERIFY(!app.nowPlayingVisual().isFallback());
        app.musicProvider().setPlayingState(true);
        QVERIFY(!ScreenCapture::save(window, "player_sections_artwork_playing_402x874", 700).isEmpty());
        // No device: the press is refused with the red snack bar.
        auto* transport = root->findChild<PlayerTransportController*>();
        QVERIFY(transport);
        transport->playPause();
        QVERIFY(!ScreenCapture::save(window, "player_sections_not_connected_402x874", 300).isEmpty());
        window->resize(1180, 820);
        QVERIFY(!ScreenCapture::save(window, "player_sections_artwork_playing_1180x820", 400).isEmpty());

        // Drift cost, only when asked: real seconds are a benchmark, not a test.
        if (qEnvironmentVariableIsSet("VSN_BENCHMARK")) {
            window->resize(402, 874);
            const auto [fps, cpu] = measure(window, 5000);
            root->setProperty("showSections", false);
            QQuickWindow bare;
            bare.resize(402, 874);
            bare.setColor(Qt::black);
            window->hide();
            bare.show();
            QVERIFY(QTest::qWaitForWindowExposed(&bare));
            const auto [bareFps, bareCpu] = measure(&bare, 5000);
            qInfo().noquote() << QStringLiteral("[Benchmark] blurred background: %1 fps, %2 % CPU; bare window: %3 fps, %4 % CPU")
                                     .arg(fps, 0, 'f', 1).arg(cpu, 0, 'f', 1).arg(bareFps, 0, 'f', 1).arg(bareCpu, 0, 'f', 1);
        }
    }
};

QTEST_MAIN(TestScreenPlayerSections)
#include "tst_screen_player_sections.moc"
