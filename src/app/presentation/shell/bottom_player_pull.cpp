/*
 * Turns a vertical drag into a stretch and at most one request to open the player. A drag runs
 * from begin through update to end or cancel, and m_triggered silences the rest of it once the
 * request is out. The stretch then falls back through an animation asked of QML or, after an
 * opening, through a one-shot timer.
 */
#include "presentation/shell/bottom_player_pull.h"
#include "presentation/widgets/app_clock.h"
#include "core/async/clock.h"
#include <algorithm>

BottomPlayerPull::BottomPlayerPull(QObject* parent) : BottomPlayerPull(AppClock::forPages(), parent) {}

BottomPlayerPull::BottomPlayerPull(Clock& clock, QObject* parent) : QObject(parent), m_clock(clock) {}

BottomPlayerPull::~BottomPlayerPull() { cancelSnapBack(); }

void BottomPlayerPull::setStretch(double stretch) {
    stretch = std::clamp(stretch, 0.0, kMaxStretch);
    if (stretch == m_stretch) return;
    m_stretch = stretch;
    emit stretchChanged();
}

void BottomPlayerPull::begin() {
    cancelSnapBack();
    emit stopRequested();
    m_triggered = false;
    m_distance = 0;
}

void BottomPlayerPull::update(double dy) {
    if (m_triggered) return;
    m_distance += dy;
    // Downward movement counts against the pull: -50 then +20 leaves a stretch of 30.
    setStretch(-m_distance);
    if (m_distance <= -kOpenDistance) trigger();
}

void BottomPlayerPull::end(double velocity) {
    if (m_triggered) {
        m_triggered = false;
        m_distance = 0;
        return;
    }
    m_distance = 0;
    // Upwards is negative, so -500 opens the player and -300 only lets the stretch fall back.
    if (velocity <= kFlingVelocity) {
        trigger();
        m_triggered = false;
        return;
    }
    reset(true);
}

void BottomPlayerPull::cancel() {
    m_distance = 0;
    if (m_triggered) {
        m_triggered = false;
        return;
    }
    reset(true);
}

void BottomPlayerPull::trigger() {
    if (m_triggered) return;
    m_triggered = true;
    emit openPlayerRequested();
    cancelSnapBack();
    m_snapBack = m_clock.createTimer(this).release();
    m_snapBack->setSingleShot(true);
    connect(m_snapBack, &ClockTimer::timeout, this, [this] {
        cancelSnapBack();
        reset(false);
    });
    m_snapBack->start(kSnapBackMs);
}

void BottomPlayerPull::reset(bool animate) {
    if (m_stretch <= 0) return;
    emit stopRequested();
    if (animate) emit resetRequested(kResetMs);
    else setStretch(0);
}

void BottomPlayerPull::cancelSnapBack() {
    if (!m_snapBack) return;
    m_snapBack->stop();
    // The timer's own timeout handler comes through here, so the deletion must wait for the event
    // loop.
    m_snapBack->deleteLater();
    m_snapBack = nullptr;
}
#include "moc_bottom_player_pull.cpp"
