// Opt-in benchmark (VSN_BENCH=1): the real now-playing page at 1180 x 820,
// playing with the position moving in 100 ms ticks, against a bare animated
// Material window of the same size from the same Qt, 1 s of each alternated
// (the other one standing still), and the page as it was drawn before (the
// tab shell drawn under it) in the same run. Prints the medians of frames, process CPU and CPU per frame.
// VSN_BENCH_OFF=<objectName>,... hides those items of the page during its
// slices, to see what a part of the page costs a frame. VSN_BENCH_PICTURE=1
// shows a JPEG cover (1000 x 1000, from this computer) in place of the
// default cover.
#include "bench_probes.h"
#include "lyrics_page_stage.h"
#include "presentation/widgets/now_playing_image_provider.h"
#include <QLoggingCategory>
#include <QEventLoop>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <sys/resource.h>

namespace now_playing_frame_bench {
double processCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}
struct Slice {
    double cpuMs = 0;
    int frames = 0;
};
// `ms` of `window`'s life while `tick` runs every 100 ms.
Slice measure(QQuickWindow* window, int ms, const std::function<void()>& tick) {
    auto frames = std::make_shared<std::atomic<int>>(0);
    const auto c = QObject::connect(window, &QQuickWindow::frameSwapped, window, [frames] { ++*frames; }, Qt::DirectConnection);
    QTimer ticks;
    ticks.setInterval(100);
    QObject::connect(&ticks, &QTimer::timeout, &ticks, tick);
    const double start = processCpuMs();
    ticks.start();
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(c);
    return {processCpuMs() - start, frames->load()};
}
double median(QList<double> v) {
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}
}  // namespace now_playing_frame_bench

class TestScreenNowPlayingFrameBenchmark : public LyricsPageCases {
    Q_OBJECT
private slots:
    void pageAgainstABareWindow() {
        using namespace now_playing_frame_bench;
        if (qEnvironmentVariableIntValue("VSN_BENCH") != 1) QSKIP("benchmark: run with VSN_BENCH=1");
        const int pairs = qMax(1, qEnvironmentVariableIntValue("VSN_BENCH_RUNS") ? qEnvironmentVariableIntValue("VSN_BENCH_RUNS") : 7);
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
        Stage s;
        QVERIFY(s.open(QSize(1180, 820), "Blue in Green", 10'000));
        MusicProvider& music = s.screen->app().musicProvider();
        QTemporaryDir pictures;
        if (qEnvironmentVariableIntValue("VSN_BENCH_PICTURE") == 1) {
            QImage picture(1000, 1000, QImage::Format_RGB32);
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x / 4, y / 4, (x + y) / 8));
            const QString file = pictures.filePath(QStringLiteral("cover.jpg"));
            QVERIFY(picture.save(file));
            // The page shows a track's picture through the shared visual state, as the app's engine does.
            QQmlEngine& appEngine = s.screen->engine();
            if (!appEngine.imageProvider(QStringLiteral("nowplaying")))
                appEngine.addImageProvider(QStringLiteral("nowplaying"),
                                           new NowPlayingImageProvider(s.screen->app().nowPlayingVisual()));
            std::optional<MusicModel> track = music.state().track.currentMusic;
            QVERIFY(track);
            track->localPath = file;
            music.setCurrentPlayingMusic(*track);
            QTRY_VERIFY_WITH_TIMEOUT(s.item("player-album-cover")->property("showsArtwork").toBool(), 10'000);
        }
        qint64 position = 10'000;
        const auto tick = [&] {
            position += 100;
            music.updateRealTimeProgress(position, 180'001, true, {}, {}, {}, {});
        };
        QStringList off;
        for (const QString& name : qEnvironmentVariable("VSN_BENCH_OFF").split(u',', Qt::SkipEmptyParts)) {
            QQuickItem* part = s.item(name);
            QVERIFY2(part, qPrintable(name));
            part->setVisible(false);
            off << name;
        }

        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import QtQuick.Controls
            import QtQuick.Controls.Material
            ApplicationWindow {
                id: bare
                width: 1180; height: 820
                property bool spin: false
                Material.theme: Material.Dark
                Label { anchors.centerIn: parent; text: "Vessany Home" }
                // Turning on the GUI thread's animation clock, as the page's own animations do.
                Rectangle {
                    x: 570; y: 100; width: 40; height: 40; radius: 20; color: "teal"
                    RotationAnimation on rotation { from: 0; to: 360; duration: 1000; loops: Animation.Infinite; running: bare.spin }
                }
            }
        )", QUrl());
        std::unique_ptr<QObject> bareRoot(component.create());
        auto* bare = qobject_cast<QQuickWindow*>(bareRoot.get());
        QVERIFY2(bare, qPrintable(component.errorString()));

        // The page as it was drawn before, in the same run: the tab shell drawn under it (shown again under the route).
        QQuickItem* route = s.music;
        while (route && !route->property("isAppPageRoute").toBool()) route = route->parentItem();
        QVERIFY(route);
        auto* shell = route->property("_below").value<QQuickItem*>();
        QVERIFY(shell);
        QTRY_VERIFY_WITH_TIMEOUT(!shell->isVisible(), 10'000);  // once the page has come up
        enum Variant { Now, Before, Variants };
        const auto setVariant = [&](int v) { shell->setVisible(v == Before); };

        QList<double> pageMs[Variants], pageFps[Variants], pageCpu[Variants], bareMs, bareFps, bareCpu;
        // Both windows stay shown, so neither pays for its scene built again: while one is measured
        // the other stands still (the page hidden inside its window, the bare window's animation stopped).
        bare->show();
        QVERIFY(QTest::qWaitForWindowExposed(bare));
        // A window has drawn what it was just switched to once it has swapped two frames since.
        // The count outlives the wait: under OpenGL's threaded loop a swap queued before the disconnect still lands.
        const auto drawn = [](QQuickWindow* window) {
            auto frames = std::make_shared<std::atomic<int>>(0);
            const auto c = QObject::connect(window, &QQuickWindow::frameSwapped, window, [frames] { ++*frames; });
            window->update();
            const bool ok = QTest::qWaitFor([&] { return *frames >= 2 || (window->update(), false); }, 5'000);
            QObject::disconnect(c);
            return ok;
        };
        for (int i = 0; i <= pairs; ++i) {
            Slice page[Variants];
            bare->setProperty("spin", false);
            s.music->setVisible(true);
            for (int v = 0; v < Variants; ++v) {
                setVariant((v + i) % Variants);  // each variant in each place of the round
                QVERIFY(drawn(s.window));
                page[(v + i) % Variants] = measure(s.window, 1000, tick);
            }
            setVariant(Now);
            s.music->setVisible(false);
            bare->setProperty("spin", true);
            QVERIFY(drawn(bare));
            const Slice other = measure(bare, 1000, [] {});
            if (i == 0) continue;  // warm-up
            for (int v = 0; v < Variants; ++v) {
                pageMs[v] << page[v].cpuMs / std::max(1, page[v].frames);
                pageFps[v] << page[v].frames;
                pageCpu[v] << page[v].cpuMs / 10.0;
            }
            bareMs << other.cpuMs / std::max(1, other.frames);
            bareFps << other.frames;
            bareCpu << other.cpuMs / 10.0;
        }
        const auto line = [&](int v) {
            return QStringLiteral("%1 fps, %2 % CPU, %3 ms CPU per frame (%4x a frame, %5x a second)")
                .arg(median(pageFps[v]), 0, 'f', 1).arg(median(pageCpu[v]), 0, 'f', 1).arg(median(pageMs[v]), 0, 'f', 2)
                .arg(median(pageMs[v]) / std::max(0.001, median(bareMs)), 0, 'f', 2)
                .arg(median(pageCpu[v]) / std::max(0.001, median(bareCpu)), 0, 'f', 2);
        };
        BenchProbes::report(QStringLiteral("now playing, %1 pairs, medians%2: page %3; with the tab shell drawn under it "
                                           "(as before) %4; bare animated window %5 fps, %6 % CPU, %7 ms CPU per frame")
                                .arg(pairs)
                                .arg(off.isEmpty() ? QString() : QStringLiteral(" (hidden: %1)").arg(off.join(u", ")))
                                .arg(line(Now), line(Before))
                                .arg(median(bareFps), 0, 'f', 1).arg(median(bareCpu), 0, 'f', 1).arg(median(bareMs), 0, 'f', 2));
    }
};

QTEST_MAIN(TestScreenNowPlayingFrameBenchmark)
#include "tst_screen_now_playing_frame_benchmark.moc"
