#pragma once
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QList>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QString>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <sys/resource.h>

// Measuring aids for the opt-in benchmarks: figures are printed, never asserted.
namespace BenchProbes {

// Resident memory of this process, in KiB (-1 when unknown).
inline qint64 residentKib() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// The highest resident memory of this process since the last resetPeakKib,
// in KiB (-1 when unknown).
inline qint64 peakKib() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}
// Starts the peak afresh from the current resident memory.
inline void resetPeakKib() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly)) refs.write("5");
}

// The longest gap between two turns of the GUI thread's event loop since it was made.
class StallProbe {
public:
    StallProbe() {
        m_tick.setInterval(1);
        QObject::connect(&m_tick, &QTimer::timeout, [this] { mark(); });
        m_clock.start();
        m_tick.start();
    }
    qint64 longestMs() {
        mark();
        return m_longest;
    }

private:
    void mark() {
        const qint64 now = m_clock.elapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }
    QElapsedTimer m_clock;
    QTimer m_tick;
    qint64 m_last = 0, m_longest = 0;
};

// Waits for `done` inside a real event loop. QTest::qWaitFor sleeps 10 ms
// between its passes, so every hop to another thread and back (a network
// reply) would wait for that sleep and the sleep would count as a stall.
template <class Predicate>
bool runUntil(Predicate done, int timeoutMs) {
    if (done()) return true;
    const QDeadlineTimer deadline(timeoutMs);
    QEventLoop loop;
    QTimer check;
    check.setInterval(5);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done() || deadline.hasExpired()) loop.quit();
    });
    check.start();
    loop.exec();
    return done();
}

// Waits inside a real event loop for the next frame `window` swaps (a forced
// render pass, so a scene with nothing dirty still swaps one).
inline bool runUntilFrame(QQuickWindow* window, int timeoutMs = 20000) {
    QObject receiver;
    auto frames = std::make_shared<int>(0);
    QObject::connect(window, &QQuickWindow::frameSwapped, &receiver, [frames] { ++*frames; }, Qt::QueuedConnection);
    window->update();
    return runUntil([&] { return *frames > 0; }, timeoutMs);
}

// Runs the event loop for `ms` as the app's would: woken by each event
// (QTest::qWait polls every 10 ms, which delays each hand-over by up to that).
inline void runFor(qint64 ms) {
    if (ms <= 0) return;
    QEventLoop loop;
    QTimer::singleShot(int(ms), &loop, &QEventLoop::quit);
    loop.exec();
}

// The CPU time this process has used, user and system, in ms.
inline double processCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

// Frames a second `window` swapped and the process's CPU (% of a core) over `ms` of the event loop.
struct FrameSlice {
    double fps = 0;
    double cpuPercent = 0;
};
inline FrameSlice frameSlice(QQuickWindow* window, int ms) {
    auto frames = std::make_shared<std::atomic<int>>(0);
    const auto counting = QObject::connect(window, &QQuickWindow::frameSwapped, window, [frames] { ++*frames; },
                                           Qt::DirectConnection);
    const double start = processCpuMs();
    runFor(ms);
    QObject::disconnect(counting);
    return {frames->load() * 1000.0 / ms, (processCpuMs() - start) * 100.0 / ms};
}

inline double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

// The slices one measure took over a benchmark's rounds.
struct FrameSlices {
    QList<double> fps, cpuPercent;
    void add(const FrameSlice& slice) {
        fps << slice.fps;
        cpuPercent << slice.cpuPercent;
    }
    FrameSlice medians() const { return {median(fps), median(cpuPercent)}; }
};

// The scene graph's renderer drawing `window`, as the figures name it.
inline QString rendererName(const QQuickWindow* window) {
    return window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software ? QStringLiteral("software")
                                                                                         : QStringLiteral("OpenGL");
}

inline qint64 median(QList<qint64> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values.at(values.size() / 2);
}

inline QString ratio(qint64 measured, qint64 baseline) {
    return QString::number(double(measured) / double(std::max<qint64>(1, baseline)), 'f', 2);
}

// One figure line, grep-able as "BENCH ".
inline void report(const QString& line) {
    std::fprintf(stdout, "BENCH %s\n", qPrintable(line));
    std::fflush(stdout);
}

}  // namespace BenchProbes
