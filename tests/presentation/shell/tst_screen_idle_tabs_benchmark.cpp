// Opt-in benchmark (VSN_BENCH=1): the connected tab shell at rest, drawn by
// whichever renderer the process has (QT_QUICK_BACKEND=software or OpenGL),
// against a bare Material window from the same Qt whose focused field blinks
// its cursor. 3 s of each, alternated VSN_BENCH_RUNS times: frames a second
// and process CPU, medians. Home draws nothing at rest; the Search tab's
// focused field blinks its cursor, which should cost what the bare field's does.
#include "bench_probes.h"
#include "connected_shell_stage.h"
#include "quick_items.h"
#include "presentation/shell/main_tab_controller.h"
#include <QEventLoop>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <memory>
#include <sys/resource.h>

namespace idle_tabs_bench {
double processCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}
struct Slice {
    double fps = 0;
    double cpuPercent = 0;
};
Slice measure(QQuickWindow* window, int ms) {
    auto frames = std::make_shared<std::atomic<int>>(0);
    const auto c = QObject::connect(window, &QQuickWindow::frameSwapped, window, [frames] { ++*frames; },
                                    Qt::DirectConnection);
    const double start = processCpuMs();
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(c);
    return {frames->load() * 1000.0 / ms, (processCpuMs() - start) * 100.0 / ms};
}
double median(QList<double> v) {
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}
}  // namespace idle_tabs_bench

class TestScreenIdleTabsBenchmark : public QObject {
    Q_OBJECT
private slots:
    void idleTabsAgainstABareField() {
        using namespace idle_tabs_bench;
        if (qEnvironmentVariableIntValue("VSN_BENCH") != 1) QSKIP("benchmark: run with VSN_BENCH=1");
        const int runs = std::max(1, qEnvironmentVariableIntValue("VSN_BENCH_RUNS") ? qEnvironmentVariableIntValue("VSN_BENCH_RUNS") : 3);
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
        ConnectedShellStage s;
        QVERIFY(s.serveHandshake(QStringLiteral("SN-IDLE-BENCH")));
        QVERIFY(s.showAndConnect());

        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import QtQuick.Controls
            import QtQuick.Controls.Material
            ApplicationWindow {
                width: 1180; height: 820
                Material.theme: Material.Dark
                TextField { objectName: "field"; anchors.centerIn: parent; width: 300; placeholderText: "Search" }
            }
        )", QUrl());
        std::unique_ptr<QObject> bareRoot(component.create());
        auto* bare = qobject_cast<QQuickWindow*>(bareRoot.get());
        QVERIFY2(bare, qPrintable(component.errorString()));
        auto* bareField = bare->findChild<QQuickItem*>(QStringLiteral("field"));
        QVERIFY(bareField);
        bare->show();
        QVERIFY(QTest::qWaitForWindowExposed(bare));

        auto* tabs = qvariant_cast<MainTabController*>(s.item(QStringLiteral("shell"))->property("controller"));
        QVERIFY(tabs);
        QList<double> homeFps, homeCpu, searchFps, searchCpu, bareFps, bareCpu;
        for (int i = 0; i <= runs; ++i) {
            // Home, at rest.
            tabs->tabTap(0);
            QVERIFY(QuickItems::waitAtRest(s.window));
            s.window->requestActivate();
            const Slice home = measure(s.window, 3000);
            // The Search tab, its field focused and blinking.
            tabs->tabTap(3);
            QVERIFY(s.waitFor(QStringLiteral("searchScreen")));
            QVERIFY(s.readyForPress(QStringLiteral("searchBoxTapArea")));
            QVERIFY(s.click(QStringLiteral("searchBoxTapArea")));
            QTRY_VERIFY(s.item(QStringLiteral("searchField"))->hasActiveFocus());
            QVERIFY(QuickItems::waitAtRest(s.window));
            const Slice search = measure(s.window, 3000);
            // The bare window's field, focused, the shell's window standing on Home.
            tabs->tabTap(0);
            bare->requestActivate();
            bareField->forceActiveFocus();
            QTRY_VERIFY(bareField->hasActiveFocus());
            const Slice other = measure(bare, 3000);
            if (i == 0) continue;  // warm-up
            homeFps << home.fps;
            homeCpu << home.cpuPercent;
            searchFps << search.fps;
            searchCpu << search.cpuPercent;
            bareFps << other.fps;
            bareCpu << other.cpuPercent;
        }
        const QString renderer =
            s.window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software ? "software" : "OpenGL";
        BenchProbes::report(QStringLiteral("idle tabs, %1 renderer, %2 runs, medians: Home %3 fps, %4 % CPU; Search with "
                                           "its field focused %5 fps, %6 % CPU (%7x the bare field's CPU); bare window "
                                           "with a focused field %8 fps, %9 % CPU")
                                .arg(renderer).arg(runs)
                                .arg(median(homeFps), 0, 'f', 1).arg(median(homeCpu), 0, 'f', 2)
                                .arg(median(searchFps), 0, 'f', 1).arg(median(searchCpu), 0, 'f', 2)
                                .arg(median(searchCpu) / std::max(0.001, median(bareCpu)), 0, 'f', 2)
                                .arg(median(bareFps), 0, 'f', 1).arg(median(bareCpu), 0, 'f', 2));
    }
};

QTEST_MAIN(TestScreenIdleTabsBenchmark)
#include "tst_screen_idle_tabs_benchmark.moc"
