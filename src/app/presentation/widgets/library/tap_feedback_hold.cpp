/*
 * Drives a pressed flag from press, release and cancel. A release queues startHold, which starts a
 * single-shot timer whose timeout clears the flag. The generation counter, raised by each accepted
 * press and each cancel, voids queued calls and timeouts that belong to an older tap.
 */
#include "presentation/widgets/library/tap_feedback_hold.h"
#include "presentation/widgets/app_clock.h"
#include "core/async/clock.h"

TapFeedbackHold::TapFeedbackHold(QObject* parent) : TapFeedbackHold(AppClock::forPages(), parent) {}

TapFeedbackHold::TapFeedbackHold(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock) {}
TapFeedbackHold::~TapFeedbackHold() = default;

void TapFeedbackHold::setEnabled(bool enabled) {
    if (enabled == m_enabled) return;
    // A row that stops taking taps (its tap started a play) keeps the hold it has.
    m_enabled = enabled;
    emit enabledChanged();
}

void TapFeedbackHold::press(const QString& key) {
    if (!m_enabled) return;
    ++m_generation;
    if (m_timer) m_timer->stop();
    // Changing the key while already pressed leaves the flag as it is, so setPressed would emit
    // nothing and pressedKey would change unannounced.
    if (m_pressed && key != m_key) {
        m_key = key;
        emit pressedChanged();
        return;
    }
    m_key = key;
    setPressed(true);
}

void TapFeedbackHold::release() {
    if (!m_pressed) return;
    // Captured now, so that a press or cancel running before the queued call makes startHold
    // return.
    const quint64 generation = m_generation;
    if (m_timer) m_timer->stop();
    // The hold starts once the loop has drawn the frame of the release.
    QMetaObject::invokeMethod(this, [this, generation] { startHold(generation); }, Qt::QueuedConnection);
}

void TapFeedbackHold::cancel() {
    ++m_generation;
    if (m_timer) m_timer->stop();
    setPressed(false);
}

void TapFeedbackHold::startHold(quint64 generation) {
    if (generation != m_generation || !m_pressed) return;
    if (!m_timer) {
        // Created at the first hold and reused, so the timeout is connected once.
        m_timer = m_clock.createTimer(this);
        m_timer->setSingleShot(true);
        connect(m_timer.get(), &ClockTimer::timeout, this, [this] {
            if (m_timerGeneration == m_generation) setPressed(false);
        });
    }
    m_timerGeneration = generation;
    m_timer->start(kHoldMs);
}

void TapFeedbackHold::setPressed(bool pressed) {
    if (pressed == m_pressed) return;
    m_pressed = pressed;
    emit pressedChanged();
}
#include "moc_tap_feedback_hold.cpp"
