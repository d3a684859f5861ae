// Opt-in benchmark (VSN_BENCH=1): the connected tab shell at rest, drawn by
// whichever renderer the process has (QT_QUICK_BACKEND=software or OpenGL),
// against a bare Material window from the same Qt whose focused field blinks
// its cursor. 3 s of each once nothing animates, alternated VSN_BENCH_RUNS
// times: frames a second and process CPU, medians. Home draws nothing at rest;
// the Search tab's focused field blinks its cursor, which should cost what the
// bare field's does.
#include "bench_probes.h"
#include "connected_shell_stage.h"
#include "quick_items.h"
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>
#include <memory>

class TestScreenIdleTabsBenchmark : public QObject {
    Q_OBJECT
private slots:
    void idleTabsAgainstABareField() {
        using BenchProbes::FrameSlice, BenchProbes::frameSlice;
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

        BenchProbes::FrameSlices homeSlices, searchSlices, bareSlices;
        // The tabs pressed at their buttons, as a user does (the pointer then rests on the bar, not
        // over a page's control with a tooltip), and each slice begun once nothing animates:
        // the bar's highlight and a tooltip closing draw their frames before the page rests.
        const auto atRest = [&](QQuickWindow* window) {
            return QuickItems::waitAtRest(window) &&
                   QTest::qWaitFor([&] { return QuickItems::runningAnimations(window).isEmpty(); }, 10'000);
        };
        for (int i = 0; i <= runs; ++i) {
            // Home, at rest.
            QVERIFY(s.click(QStringLiteral("bottom-chrome-tab-0")));
            QVERIFY(atRest(s.window));
            s.window->requestActivate();
            const FrameSlice home = frameSlice(s.window, 3000);
            // The Search tab, its field focused and blinking.
            QVERIFY(s.click(QStringLiteral("bottom-chrome-tab-3")));
            QVERIFY(s.waitFor(QStringLiteral("searchScreen")));
            QVERIFY(s.readyForPress(QStringLiteral("searchBoxTapArea")));
            QVERIFY(s.click(QStringLiteral("searchBoxTapArea")));
            QTRY_VERIFY(s.item(QStringLiteral("searchField"))->hasActiveFocus());
            QVERIFY(atRest(s.window));
            const FrameSlice search = frameSlice(s.window, 3000);
            // The bare window's field, focused, the shell's window standing on Home.
            QVERIFY(s.click(QStringLiteral("bottom-chrome-tab-0")));
            QVERIFY(atRest(s.window));
            bare->requestActivate();
            bareField->forceActiveFocus();
            QTRY_VERIFY(bareField->hasActiveFocus());
            const FrameSlice other = frameSlice(bare, 3000);
            if (i == 0) continue;  // warm-up
            homeSlices.add(home);
            searchSlices.add(search);
            bareSlices.add(other);
        }
        const FrameSlice home = homeSlices.medians(), search = searchSlices.medians(), other = bareSlices.medians();
        BenchProbes::report(QStringLiteral("idle tabs, %1 renderer, %2 runs, medians: Home %3 fps, %4 % CPU; Search with "
                                           "its field focused %5 fps, %6 % CPU (%7x the bare field's CPU); bare window "
                                           "with a focused field %8 fps, %9 % CPU")
                                .arg(BenchProbes::rendererName(s.window)).arg(runs)
                                .arg(home.fps, 0, 'f', 1).arg(home.cpuPercent, 0, 'f', 2)
                                .arg(search.fps, 0, 'f', 1).arg(search.cpuPercent, 0, 'f', 2)
                                .arg(search.cpuPercent / std::max(0.001, other.cpuPercent), 0, 'f', 2)
                                .arg(other.fps, 0, 'f', 1).arg(other.cpuPercent, 0, 'f', 2));
    }
};

QTEST_MAIN(TestScreenIdleTabsBenchmark)
#include "tst_screen_idle_tabs_benchmark.moc"
