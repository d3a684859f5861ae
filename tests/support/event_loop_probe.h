#pragma once
#include <QElapsedTimer>
#include <QTimer>

// Whether the event loop kept turning: a real short timer ticks while the
// code under test runs, and the longest gap between ticks (from start) is
// what a user would have seen as a frozen window. Real time only for this.
class EventLoopProbe {
public:
    explicit EventLoopProbe(int intervalMs = 10) {
        m_timer.setInterval(intervalMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_maxGapMs = qMax(m_maxGapMs, m_clock.restart());
            ++m_ticks;
        });
        m_clock.start();
        m_timer.start();
    }
    // The longest wait for a tick so far, the wait still running included.
    qint64 maxGapMs() const { return qMax(m_maxGapMs, m_clock.elapsed()); }
    int ticks() const { return m_ticks; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_maxGapMs = 0;
    int m_ticks = 0;
};
