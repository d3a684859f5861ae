// Opt-in benchmark (VSN_BENCH=1) over the real root and the NetEase fakes on
// loopback: a grid of 2,000 NetEase covers scrolled to its end against its
// first screen (resident memory), and 40 playing marks (the bars, the
// preparing ring) animating against none, hidden, and in a hidden window
// (CPU and frames). Figures are printed, never asserted.
#include "bench_probes.h"
#include "netease_screen_stage.h"
#include "data/services/device_api/api_service.h"
#include "features/netease_music/data/netease_image_cache.h"
#include "my_app.h"
#include "presentation/widgets/artwork_image_provider.h"
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <sys/resource.h>

namespace {
// A grid of NetEase covers over the whole window, above the shell.
const QByteArray kCoverGridQml = R"(
import QtQuick
import Vessany
GridView {
    id: grid
    property var covers: []
    z: 1000
    cellWidth: 140; cellHeight: 140
    cacheBuffer: 0
    clip: true
    interactive: false
    model: covers
    delegate: Item {
        property alias cover: image
        width: 140; height: 140
        NetEaseNativeImage { id: image; x: 10; y: 10; width: 120; height: 120; imageUrl: modelData }
    }
}
)";

// 40 marks of each kind in a grid; mode 0: none built, 1: the bars, 2: the
// rings, 3: both built but hidden.
const QByteArray kMarksQml = R"(
import QtQuick
import Vessany
Rectangle {
    id: root
    property int mode: 0
    z: 1000
    color: "#202020"
    Grid {
        visible: root.mode === 1
        columns: 8; spacing: 8; x: 8; y: 8
        Repeater {
            model: root.mode === 1 || root.mode === 3 ? 40 : 0
            NetEasePlayingCoverOverlay { width: 64; height: 64; size: 24 }
        }
    }
    Grid {
        visible: root.mode === 2
        columns: 8; spacing: 8; x: 8; y: 400
        Repeater {
            model: root.mode === 2 || root.mode === 3 ? 40 : 0
            NetEasePreparingIndicator { size: 32 }
        }
    }
}
)";

// Builds the QML in the window's own engine and lays it over the whole content item. On failure it
// returns null with the component's errors in *error. The caller owns the item and deletes it
// while the stage still lives.
QQuickItem* benchOverlay(NetEaseScreenStage& s, const QByteArray& qml, QString* error) {
    // The engine takes ownership of a provider added to it, and the check below keeps one that is
    // already registered from being replaced.
    QQmlEngine* engine = qmlEngine(s.window->contentItem());
    // The covers' provider, as the app's own window has it.
    if (!engine->imageProvider(u"artwork"_qs))
        engine->addImageProvider(u"artwork"_qs, new ArtworkImageProvider(ArtworkImageProvider::loaderFor(
                                                     s.screen.app().deviceArtwork(), s.screen.app().api().network())));
    QQmlComponent component(engine);
    component.setData(qml, QUrl(u"qrc:/bench/overlay.qml"_qs));
    auto* item = qobject_cast<QQuickItem*>(component.create());
    if (!item) {
        *error = component.errorString();
        return nullptr;
    }
    // This sets only the visual parent, not the QObject owner, which is why both tests delete
    // their overlay themselves.
    item->setParentItem(s.window->contentItem());
    item->setSize(s.window->contentItem()->size());
    return item;
}

// CPU time of the whole process, user plus system, over all its threads, so the fakes running in
// this process count too. For example, 1.5 s user and 0.25 s system give 1750 ms.
double benchCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}
}  // namespace

class TestNetEaseSectionBenchmark : public QObject {
    Q_OBJECT
private slots:
    // Compares resident memory after the last screen with that after the first. A ratio near 1
    // means the covers scrolled past added little.
    void twoThousandCoversScrolledHoldAboutTheFirstScreensMemory() {
        if (qEnvironmentVariableIntValue("VSN_BENCH") != 1) QSKIP("benchmark: run with VSN_BENCH=1");
        // Debug and info logging is switched off for the whole process, so that writing log lines
        // does not weigh on the figures.
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
        NetEaseScreenStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(QSize(1180, 820)));
        QVariantList covers;
        for (int i = 0; i < 2000; ++i) covers << s.openApi.serveCover(u"bench-%1"_qs.arg(i)) + u"?param=1"_qs;
        int coverRequests = 0;
        // Counts requests, not distinct covers, so a cover fetched twice counts twice.
        QObject::connect(&s.openApi, &FakeTlsPlatform::requestReceived, [&](const RecordedRequest& r) {
            if (r.path.startsWith(u"/cover/bench-")) ++coverRequests;
        });
        QString error;
        QQuickItem* grid = benchOverlay(s, kCoverGridQml, &error);
        QVERIFY2(grid, qPrintable(error));
        grid->setProperty("covers", covers);
        // A screen is shown once every cover on it is decoded.
        const auto screenShown = [&] {
            int onScreen = 0;
            // Cells are placed in the grid's content coordinates, the same as contentY. With a
            // height of 820 at the top, the row at y 700 is partly visible and counts, while the
            // one at 840 does not.
            const qreal top = grid->property("contentY").toReal(), bottom = top + grid->height();
            for (QQuickItem* cell : grid->property("contentItem").value<QQuickItem*>()->childItems()) {
                if (cell->y() + cell->height() <= top || cell->y() >= bottom || !cell->isVisible()) continue;
                auto* cover = cell->property("cover").value<QQuickItem*>();
                // The content item can have children that are not cells; they have no cover
                // property and are passed over.
                if (!cover) continue;
                if (!cover->property("ready").toBool()) return false;
                ++onScreen;
            }
            // With no cell built yet nothing is unready either, so an empty grid must not pass as
            // a shown screen.
            return onScreen > 0;
        };
        QVERIFY2(BenchProbes::runUntil(screenShown, 60'000), "the first screen's covers were not decoded");
        const qint64 firstScreenKib = BenchProbes::residentKib();
        // Reset after the first screen is measured, so the peak belongs to the scroll alone.
        BenchProbes::resetPeakKib();
        const qreal end = grid->property("contentHeight").toReal() - grid->height();
        QElapsedTimer clock;
        clock.start();
        int screens = 1;
        // Moves one grid height at a time and runs one step past the end, so that the clamp lands
        // exactly on the last screen. At 1180 by 820 there are 8 columns and 250 rows, 35000 high,
        // so end is 34180: the last step, 34440, is cut to 34180 and screens ends at 43.
        for (qreal y = grid->height(); y < end + grid->height(); y += grid->height(), ++screens) {
            grid->setProperty("contentY", std::min(y, end));
            // Waiting for each screen keeps the scroll from skipping covers, so the time reported
            // includes fetching and decoding them.
            QVERIFY2(BenchProbes::runUntil(screenShown, 60'000), qPrintable(u"screen %1"_qs.arg(screens)));
        }
        const qint64 scrolledMs = clock.elapsed();
        const qint64 lastScreenKib = BenchProbes::residentKib(), peak = BenchProbes::peakKib();
        const int fetched = s.service()->imageCache()->count();
        BenchProbes::report(u"netease 2000 covers scrolled: RSS at the end %1 KiB (peak %2 KiB) vs first screen %3 KiB: "
                            "%4x (peak %5x); %6 screens in %7 ms, %8 covers fetched, %9 in the byte cache"_qs
                                .arg(lastScreenKib)
                                .arg(peak)
                                .arg(firstScreenKib)
                                .arg(BenchProbes::ratio(lastScreenKib, firstScreenKib))
                                .arg(BenchProbes::ratio(peak, firstScreenKib))
                                .arg(screens)
                                .arg(scrolledMs)
                                .arg(coverRequests)
                                .arg(fetched));
        delete grid;
    }

    // Each slice sets a mode, lets it settle for 500 ms, then takes CPU time and frames over 3 s.
    // The 27 slices need about 95 s in all.
    void fortyAnimatedMarksCostLittleAndNothingWhileHidden() {
        if (qEnvironmentVariableIntValue("VSN_BENCH") != 1) QSKIP("benchmark: run with VSN_BENCH=1");
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
        NetEaseScreenStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(QSize(1180, 820)));
        QString error;
        QQuickItem* marks = benchOverlay(s, kMarksQml, &error);
        QVERIFY2(marks, qPrintable(error));
        int frames = 0;
        QObject::connect(s.window, &QQuickWindow::frameSwapped, [&] { ++frames; });
        struct Slice {
            double cpuMs;
            int frames;
        };
        // mode 4: both kinds shown, the window hidden.
        const auto slice = [&](int mode) {
            marks->setProperty("mode", mode == 4 ? 3 : mode);
            if (mode == 4) {
                // The bars alone are visible when the window hides, so this slice compares with
                // mode 1 and differs from it only in the hidden window.
                marks->setProperty("mode", 1);
                s.window->hide();
            }
            BenchProbes::runFor(500);  // the change drawn before the slice starts
            const double cpu = benchCpuMs();
            const int before = frames;
            BenchProbes::runFor(3000);
            const Slice out{benchCpuMs() - cpu, frames - before};
            if (mode == 4) {
                // The figures are already taken, so showing the window again is not measured. The
                // wait for exposure matters to the next run, whose first slice needs a window that
                // draws.
                s.window->show();
                BenchProbes::runUntil([&] { return s.window->isExposed(); }, 10'000);
            }
            return out;
        };
        // Two warm-up slices whose results are dropped: the first building of the marks stays out
        // of the figures, and the second leaves none built.
        slice(1);
        slice(0);
        QList<qint64> cpu[5], drawn[5];
        // The modes take turns within each run instead of running five times in a row, so a slow
        // drift of the machine touches all of them alike.
        for (int run = 0; run < 5; ++run)
            for (int mode = 0; mode < 5; ++mode) {
                const Slice x = slice(mode);
                // Fractions of a millisecond are cut off: 41.9 is stored as 41.
                cpu[mode] << qint64(x.cpuMs);
                drawn[mode] << x.frames;
            }
        // The median keeps one disturbed slice out of five from moving the result.
        const auto m = [&](QList<qint64>* column, int mode) { return BenchProbes::median(column[mode]); };
        // The arguments fill %1 to %14 in order: two for mode 0, then CPU, frames and the ratio to
        // mode 0 for each of modes 1 to 4. A new figure has to go in at the same place in the text
        // and in the chain.
        BenchProbes::report(
            u"netease 40 animated marks, CPU per 3 s (frames): none %1 ms (%2), 40 bars %3 ms (%4): %5x, 40 rings %6 ms (%7): "
            "%8x, 80 built but hidden %9 ms (%10): %11x, 40 bars in a hidden window %12 ms (%13): %14x (medians of 5)"_qs
                .arg(m(cpu, 0)).arg(m(drawn, 0))
                .arg(m(cpu, 1)).arg(m(drawn, 1)).arg(BenchProbes::ratio(m(cpu, 1), m(cpu, 0)))
                .arg(m(cpu, 2)).arg(m(drawn, 2)).arg(BenchProbes::ratio(m(cpu, 2), m(cpu, 0)))
                .arg(m(cpu, 3)).arg(m(drawn, 3)).arg(BenchProbes::ratio(m(cpu, 3), m(cpu, 0)))
                .arg(m(cpu, 4)).arg(m(drawn, 4)).arg(BenchProbes::ratio(m(cpu, 4), m(cpu, 0))));
        delete marks;
    }
};

QTEST_MAIN(TestNetEaseSectionBenchmark)
#include "tst_netease_section_benchmark.moc"
