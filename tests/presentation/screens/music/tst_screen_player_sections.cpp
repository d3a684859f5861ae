/*
 * Renders the background, transport and volume rows of the player from inline QML, with a cover
 * drawn in code, and saves captures as the page goes from grey fallback to artwork, playing,
 * refused press and other window sizes. The steps build on each other: the same app and window
 * carry the state from one capture to the next. When VSN_BENCHMARK is set, that first window is
 * dropped and the test goes on to measure frames, CPU time and context switches of fresh windows,
 * one at a time, over the same engine and the state already set. The results are logged as medians
 * and not checked against limits.
 */
#include "my_app.h"
#include "platform/plugin_registry.h"
#include "platform/preferences_plugin.h"
#include "presentation/widgets/now_playing_artwork_image_provider.h"
#include "presentation/widgets/now_playing_image_provider.h"
#include "window/scene_graph_setup.h"
#include "presentation/screens/music/player_transport_controller.h"
#include "core/async/clock.h"
#include "data/models/playback/now_playing_snapshot.h"
#include "providers/music_provider.h"
#include "providers/now_playing_visual_provider.h"
#include "qml_warning_guard.h"
#include "screen_capture.h"
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <memory>
#include <sys/resource.h>
#include <time.h>

namespace {
// A cover drawn for the test: warm sunset bands with a dark disc.
QImage drawSunsetCover() {
    // A new QImage holds undefined pixels; the gradient below fills the whole rectangle and so
    // settles each of them.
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

// The root's properties are switches that stage() sets by name as initial properties, so renaming
// one here means renaming it there. With oneClock off, the background gets no music object and
// keeps its own timer.
const char* kSectionsQml = R"(
    import QtQuick
    import Vessany
    Window {
        width: 402; height: 874; visible: true; color: "black"
        property bool showSections: true
        // Off: the drift on a timer of its own, beside the progress tick.
        property bool oneClock: true
        property bool showProgress: false
        MusicBlurGradientBackground {
            anchors.fill: parent
            music: oneClock ? MusicProvider : null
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
                PlayerProgressRow { visible: showProgress; width: parent.width; height: 60 }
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

// User and system time of all threads together, so a slice can come to more than 100 % of one
// core. Only differences between two calls are used. For example, 1 s + 600000 us of user and 0 s
// + 700000 us of system time give 1 + 1.3 = 2.3.
double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}
// CPU seconds of the calling thread alone (the GUI thread where it is asked).
double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}
}  // namespace

class TestScreenPlayerSections : public QObject {
    Q_OBJECT
    static PreferencesPlugin& registerPreferences(PluginRegistry& registry) {
        auto store = std::make_unique<PreferencesPlugin>();
        // Taken before the move, which leaves the local pointer null. The plugin belongs to the
        // registry side from then on, and the reference is good only as long as it is kept there.
        PreferencesPlugin& ref = *store;
        registry.registrarFor(QStringLiteral("preferences"))->addPlugin(std::move(store));
        return ref;
    }

    // Frames, process CPU seconds and context switches (all threads) over
    // `ms` of a window's life, rendering at its own pace.
    struct Slice {
        // seconds is the time that really passed, not the time asked for, and the rates are
        // divided by it. guiCpu covers just the thread that called measure().
        double frames = 0, cpu = 0, switches = 0, seconds = 0, guiCpu = 0;
    };
    // Linux lists each thread of the process as a directory here. Without that directory the list
    // is empty and the sum is 0.
    static double contextSwitches() {
        double total = 0;
        const QDir tasks(QStringLiteral("/proc/self/task"));
        for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile status(tasks.filePath(task + QStringLiteral("/status")));
            // A thread may end between the listing and this open; it is then passed over.
            if (!status.open(QIODevice::ReadOnly)) continue;
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.contains("ctxt_switches:")) total += line.mid(line.indexOf(':') + 1).trimmed().toDouble();
        }
        return total;
    }
    // Call it on the GUI thread with a window that has settled. It blocks for the given time but
    // keeps that thread's events running, so animations and timers go on as usual.
    static Slice measure(QQuickWindow* window, int ms) {
        // Counted on the render thread; shared so a late frame never writes into a dead stack.
        auto frames = std::make_shared<std::atomic<int>>(0);
        // Direct, so the count is made on the thread that emits the signal. A queued call would
        // wake the GUI thread for each frame and add to the very figures being taken.
        auto c = connect(window, &QQuickWindow::frameSwapped, window, [frames] { ++*frames; }, Qt::DirectConnection);
        const double cpuStart = processCpuSeconds();
        const double guiStart = threadCpuSeconds();
        const double switchesStart = contextSwitches();
        QElapsedTimer timer;
        timer.start();
        // A plain event loop sleeps until something happens, so the wait adds no polling of its
        // own to the wakeups.
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
        disconnect(c);
        // Filled by position: the order here must stay that of the fields in Slice.
        return {double(frames->load()), processCpuSeconds() - cpuStart, contextSwitches() - switchesStart,
                timer.elapsed() / 1000.0, threadCpuSeconds() - guiStart};
    }
    // Works on its own copy, so the caller's list keeps its order. An even count gives the upper
    // of the two middle values: 1, 2, 3, 4 gives 3. An empty list gives 0.
    static double median(QList<double> values) {
        std::sort(values.begin(), values.end());
        return values.isEmpty() ? 0 : values[values.size() / 2];
    }

private slots:
    void sectionsOverTheBackground() {
        // Declared before the app, and the app before the engine, so destruction runs the other
        // way: windows, engine, app, registry. The preferences plugin is in place before the app
        // is built on the registry.
        PluginRegistry registry;
        registerPreferences(registry);
        MyApp app(registry, {"en", "US"});
        // The folder and the cover in it are deleted when this object goes, so it has to live
        // through the whole test.
        QTemporaryDir dir;
        const QString coverPath = dir.filePath("cover.png");
        QVERIFY(drawSunsetCover().save(coverPath));

        QQmlEngine engine;
        QmlWarningGuard::install();
        engine.addImportPath(QStringLiteral("qrc:/"));
        // The engine takes ownership of both providers. The first one refers to a part of the app,
        // which is why the engine must go first.
        engine.addImageProvider(QStringLiteral("nowplaying"), new NowPlayingImageProvider(app.nowPlayingVisual()));
        engine.addImageProvider(QLatin1String(NowPlayingArtworkImageProvider::kProviderId), new NowPlayingArtworkImageProvider());
        QQmlComponent component(&engine);
        component.setData(kSectionsQml, QUrl());
        std::unique_ptr<QObject> root(component.create());
        // A QML error leaves the root null, and the component's error string tells what was wrong.
        QVERIFY2(root, qPrintable(component.errorString()));
        auto* window = qobject_cast<QQuickWindow*>(root.get());
        QVERIFY(QTest::qWaitForWindowExposed(window));

        MusicModel track;
        track.name = QStringLiteral("Sunset Boulevard");
        track.path = QStringLiteral("/mnt/music/sunset.flac");
        // Only this path leads to a file the test has made. The other one is just a name, used
        // again as media id in the benchmark.
        track.localPath = coverPath;
        app.musicProvider().setCurrentPlayingMusic(track);
        // Read before control returns to the event loop, so the fallback is seen before any
        // artwork that arrives through events can replace it.
        QVERIFY(app.nowPlayingVisual().isFallback());  // grey first
        QVERIFY(!ScreenCapture::save(window, "player_sections_grey_402x874", 50).isEmpty());

        // Runs the event loop until the artwork has taken over; a capture made earlier could still
        // show the grey state.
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
        window->resize(420, 860);
        QVERIFY(!ScreenCapture::save(window, "player_sections_artwork_playing_420x860", 400).isEmpty());

        // Drift cost, only when asked: real seconds are a benchmark, not a test.
        // VSN_BENCHMARK=<pairs>: 1 s of the page, then 1 s of a bare animated
        // Material window of the same size, alternating; then the same hidden.
        if (qEnvironmentVariableIsSet("VSN_BENCHMARK")) {
            // The first window must be gone before anything is measured, or its animation would
            // count too. The window and transport pointers are dead from here on.
            root.reset();
            benchmark(engine);
            // Playing, so the progress ticks: the drift on its own timer against the drift on the tick.
            NowPlayingSnapshot now;
            now.serviceInstanceId = QStringLiteral("svc");
            now.controlContextId = QStringLiteral("ctx");
            now.hasActivePlayback = true;
            now.packageName = QStringLiteral("com.vessany.vsnplayer");
            now.sourceKind = QStringLiteral("local");
            now.mediaId = now.songPath = track.path;
            now.title = track.name;
            now.positionMs = 10'000;
            // An hour long and ten seconds in, so the track does not run out during a benchmark of
            // ordinary length.
            now.durationMs = 3'600'000;
            now.isPlaying = true;
            now.speed = 1.0;
            // Makes the snapshot look like the answer to a request that took about 40 ms, on the
            // app's own clock.
            now.clientRequestStartedAtElapsedMs = app.clock().nowMs() - 40;
            now.clientResponseReceivedAtElapsedMs = app.clock().nowMs();
            app.musicProvider().apply([&](PlaybackRules& r) { return r.applyNowPlayingV2Contract(now, std::nullopt); });
            app.musicProvider().apply([&](PlaybackRules& r) {
                r.updateRealTimeProgress(10'000, 3'600'000, true, {}, {}, now.packageName, {}, true);
            });
            // Checks that progress really ticks at the fast rate; otherwise the comparison below
            // would measure something other than what its text reports.
            QCOMPARE(app.musicProvider().progressTimerIntervalMs(), MusicProvider::kFastTickMs);
            oneClockBenchmark(engine);
        }
    }

private:
    // A fresh window of `qml`, 1180 x 820, shown (and then hidden when asked)
    // and settled; only one exists at a time, so nothing else animates. The
    // page is drawn as the app draws its windows, the bare window with Qt's defaults.
    static std::unique_ptr<QObject> stage(QQmlEngine& engine, const char* qml, bool hidden,
                                          QVariantMap properties = {}, bool asTheApp = true) {
        // The component may go when this function returns; the object it created lives on with the
        // caller, who must drop it before staging the next one.
        QQmlComponent component(&engine);
        component.setData(qml, QUrl());
        properties.insert(QStringLiteral("visible"), false);  // set up before it is first shown
        std::unique_ptr<QObject> root(component.createWithInitialProperties(properties));
        auto* window = qobject_cast<QQuickWindow*>(root.get());
        // The function returns a value, so the QVERIFY macros, which return nothing, cannot be
        // used here. A failed set-up ends the process instead.
        if (!window) qFatal("%s", qPrintable(component.errorString()));
        window->resize(1180, 820);
        if (asTheApp) SceneGraphSetup::applyTo(*window);
        window->show();
        if (!QTest::qWaitForWindowExposed(window)) qFatal("window never shown");
        // Hidden only after it has been exposed, so the slice shows what a window costs once it
        // was on screen, not one that never started to draw.
        if (hidden) window->hide();
        // Keeps the work of creating and first showing the window out of the slice that follows.
        QTest::qWait(300);
        return root;
    }

    // The playing page with its progress row, alternating: its drift on its own
    // 200 ms timer beside the 100 ms progress tick (as before), then on the tick, 1 s each.
    void oneClockBenchmark(QQmlEngine& engine) {
        // A value that is not a number reads as 0 and is raised to 1, so setting the variable to
        // anything runs at least one pair.
        const int pairs = std::max(1, qEnvironmentVariableIntValue("VSN_BENCHMARK"));
        // Index 0 holds the runs with two clocks, index 1 those with one, matching the loop
        // variable and the order of the report.
        QList<double> fps[2], cpu[2], frameMs[2], gui[2];
        for (int i = 0; i < pairs; ++i) {
            // Taking turns spreads slow changes of the machine, such as its temperature, over both
            // variants.
            for (int one = 0; one < 2; ++one) {
                // Destroyed at the end of each pass, before the next window is made. A pair thus
                // takes at least 2 x (0.3 + 1) = 2.6 s.
                auto root = stage(engine, kSectionsQml, false,
                                  {{QStringLiteral("oneClock"), bool(one)}, {QStringLiteral("showProgress"), true}});
                const Slice s = measure(qobject_cast<QQuickWindow*>(root.get()), 1000);
                // With 50 frames, 0.2 s of CPU and 0.12 s of GUI thread time in 1 s, these four
                // lines give 50 fps, 20 %, 4 ms per frame and 120 ms/s.
                fps[one] << s.frames / s.seconds;
                cpu[one] << 100 * s.cpu / s.seconds;
                frameMs[one] << 1000 * s.cpu / std::max(1.0, s.frames);
                gui[one] << 1000 * s.guiCpu / s.seconds;
            }
        }
        // Each arg() fills the lowest marker still open, so the calls must keep the order of the
        // numbers in the text.
        qInfo().noquote() << QStringLiteral(
                                 "[Benchmark] Playing, %1 pairs, medians. Two clocks: %2 fps, %3 % CPU, %4 ms CPU per frame, "
                                 "GUI thread %5 ms/s; one clock: %6 fps, %7 % CPU, %8 ms CPU per frame, GUI thread %9 ms/s")
                                 .arg(pairs)
                                 .arg(median(fps[0]), 0, 'f', 1).arg(median(cpu[0]), 0, 'f', 1)
                                 .arg(median(frameMs[0]), 0, 'f', 2).arg(median(gui[0]), 0, 'f', 1)
                                 .arg(median(fps[1]), 0, 'f', 1).arg(median(cpu[1]), 0, 'f', 1)
                                 .arg(median(frameMs[1]), 0, 'f', 2).arg(median(gui[1]), 0, 'f', 1);
    }

    void benchmark(QQmlEngine& engine) {
        const int pairs = std::max(1, qEnvironmentVariableIntValue("VSN_BENCHMARK"));
        // The baseline: a Material window whose one animation runs while it is shown.
        const char* bareQml = R"(
            import QtQuick
            import QtQuick.Controls
            import QtQuick.Controls.Material
            ApplicationWindow {
                id: bare
                Material.theme: Material.Dark
                Label { anchors.centerIn: parent; text: "Vessany Home" }
                BusyIndicator { anchors.horizontalCenter: parent.horizontalCenter; y: 100; running: bare.visible }
            }
        )";
        QList<double> pageFrameMs, bareFrameMs, pageCpu, bareCpu, pageFps, bareFps;
        QList<double> hiddenPageWakeups, hiddenBareWakeups, hiddenPageCpu, hiddenBareCpu;
        QList<double> qtDrawnFrameMs;  // the page with Qt's own depth and stencil buffers
        const auto slice = [&engine, bareQml](const char* qml, bool hidden, bool asTheApp = true) {
            // Compares the pointers, not the text, so the baseline has to be passed as this same
            // variable. It then keeps Qt's defaults whatever asTheApp says.
            auto root = stage(engine, qml, hidden, {}, asTheApp && qml != bareQml);
            return measure(qobject_cast<QQuickWindow*>(root.get()), 1000);
        };
        for (int i = 0; i < pairs; ++i) {
            const Slice page = slice(kSectionsQml, false);
            const Slice other = slice(bareQml, false);
            // The same page without the app's scene graph set-up, so the difference to the first
            // slice of the round is what that set-up changes.
            const Slice qtDrawn = slice(kSectionsQml, false, false);
            // The floor of one frame avoids a division by zero when a slice drew nothing.
            qtDrawnFrameMs << 1000 * qtDrawn.cpu / std::max(1.0, qtDrawn.frames);
            pageFrameMs << 1000 * page.cpu / std::max(1.0, page.frames);
            bareFrameMs << 1000 * other.cpu / std::max(1.0, other.frames);
            pageCpu << 100 * page.cpu / page.seconds;
            bareCpu << 100 * other.cpu / other.seconds;
            pageFps << page.frames / page.seconds;
            bareFps << other.frames / other.seconds;
        }
        // Frames are left out for hidden windows; context switches per second stand for how often
        // the process is woken.
        for (int i = 0; i < pairs; ++i) {
            const Slice page = slice(kSectionsQml, true);
            const Slice other = slice(bareQml, true);
            hiddenPageWakeups << page.switches / page.seconds;
            hiddenBareWakeups << other.switches / other.seconds;
            hiddenPageCpu << 100 * page.cpu / page.seconds;
            hiddenBareCpu << 100 * other.cpu / other.seconds;
        }
        // The two ratios divide median by median instead of taking the median of each pair's
        // ratio: 6 ms for the page against 2 ms for the bare window prints 3.00x.
        qInfo().noquote() << QStringLiteral(
                                 "[Benchmark] %1 pairs, medians. Shown: page %2 fps, %3 % CPU, %4 ms CPU per frame; "
                                 "bare animated window %5 fps, %6 % CPU, %7 ms CPU per frame; ratio per frame %8x, per second %9x")
                                 .arg(pairs)
                                 .arg(median(pageFps), 0, 'f', 1).arg(median(pageCpu), 0, 'f', 1).arg(median(pageFrameMs), 0, 'f', 2)
                                 .arg(median(bareFps), 0, 'f', 1).arg(median(bareCpu), 0, 'f', 1).arg(median(bareFrameMs), 0, 'f', 2)
                                 .arg(median(pageFrameMs) / median(bareFrameMs), 0, 'f', 2)
                                 .arg(median(pageCpu) / median(bareCpu), 0, 'f', 2);
        qInfo().noquote() << QStringLiteral("[Benchmark] The page drawn with Qt's depth and stencil buffers: %1 ms CPU per frame")
                                 .arg(median(qtDrawnFrameMs), 0, 'f', 2);
        qInfo().noquote() << QStringLiteral(
                                 "[Benchmark] Hidden: page %1 wakeups/s, %2 % CPU; bare window %3 wakeups/s, %4 % CPU")
                                 .arg(median(hiddenPageWakeups), 0, 'f', 1).arg(median(hiddenPageCpu), 0, 'f', 2)
                                 .arg(median(hiddenBareWakeups), 0, 'f', 1).arg(median(hiddenBareCpu), 0, 'f', 2);
    }
};

QTEST_MAIN(TestScreenPlayerSections)
#include "tst_screen_player_sections.moc"
