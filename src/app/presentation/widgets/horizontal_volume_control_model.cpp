/*
 * Turns pointer presses, drags, holds and single steps into a displayed volume, and reports each
 * value it sets through changed(). A rise after a press or hold is ramped over successive frame()
 * calls, while a fall is applied at once. The owner's value is stored separately from the
 * displayed one, so its updates cannot pull the control away during an interaction. Presses and
 * holds end in stopInteraction(), which clears the ramp, target and preview and then takes up an
 * owner value that arrived meanwhile.
 */
#include "presentation/widgets/horizontal_volume_control_model.h"
#include "presentation/widgets/app_clock.h"
#include "core/async/clock.h"
#include <QtMath>
#include <algorithm>
#include <utility>

HorizontalVolumeControlModel::HorizontalVolumeControlModel(QObject* parent) : HorizontalVolumeControlModel(AppClock::forPages(), parent) {}

HorizontalVolumeControlModel::HorizontalVolumeControlModel(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock) {}

void HorizontalVolumeControlModel::assignRange(double& member, double v) {
    // qFuzzyCompare is relative and of no use near zero, so both sides are shifted by 1000;
    // differences up to roughly 1e-9 then count as equal for small values.
    if (qFuzzyCompare(member + 1000, v + 1000)) return;
    member = v;
    emit configChanged();
    emit stateChanged();
}
void HorizontalVolumeControlModel::setMinValue(double v) { assignRange(m_min, v); }
void HorizontalVolumeControlModel::setMaxValue(double v) { assignRange(m_max, v); }
void HorizontalVolumeControlModel::setScaleMaxValue(double v) { assignRange(m_scaleMax, v); }

void HorizontalVolumeControlModel::setValue(double v) {
    if (qFuzzyCompare(m_value + 1000, v + 1000)) return;
    m_value = v;
    // While pressed or ramping, the owner's pushes do not move what the user steers.
    if (!m_pressed && !ramping()) m_display = clamp(v);
    else m_valueWhilePressed = true;
    emit configChanged();
    emit stateChanged();
}

void HorizontalVolumeControlModel::setGradualEnabled(bool on) {
    if (m_gradual == on) return;
    m_gradual = on;
    emit configChanged();
}

void HorizontalVolumeControlModel::setChangeAllowed(bool allowed) {
    if (m_changeAllowed == allowed) return;
    m_changeAllowed = allowed;
    emit configChanged();
}

// std::clamp needs ordered bounds, and the range setters run one at a time. With a minimum of 10
// and a maximum still at 0, every value becomes 10.
double HorizontalVolumeControlModel::clamp(double v) const { return std::clamp(v, m_min, std::max(m_min, m_max)); }

// Measured against the full scale, not the allowed maximum. With minimum 0, maximum 40 and scale
// 100, the value 40 sits at 0.4, and valueAtRatio(0.75) finds 75 but returns 40.
double HorizontalVolumeControlModel::ratioOf(double v) const {
    const double range = m_scaleMax - m_min;
    if (std::abs(range) < 0.0001) return 0;
    return std::clamp((v - m_min) / range, 0.0, 1.0);
}

double HorizontalVolumeControlModel::valueAtRatio(double ratio) const {
    const double range = m_scaleMax - m_min;
    if (std::abs(range) < 0.0001) return m_max;
    return clamp(std::clamp(ratio, 0.0, 1.0) * range + m_min);
}

bool HorizontalVolumeControlModel::mayChange() {
    // The signal goes out before the flag is read, so a directly connected handler can still call
    // setChangeAllowed() and decide this very request.
    emit changeRequested();
    return m_changeAllowed;
}

bool HorizontalVolumeControlModel::press(double ratio, double x) {
    if (m_pressed) stopInteraction();  // a second pointer ends the first press
    emit interactionStarted();
    // A refused press leaves m_pressed false, so the move() and release() that follow do nothing.
    if (!mayChange()) return false;
    // Pressed must be set before the target: changed() may make the owner push a value back, and
    // setValue() then holds it instead of moving the display.
    setPressed(true);
    m_downX = x;
    m_dragging = false;
    updateTarget(valueAtRatio(ratio));
    return true;
}

void HorizontalVolumeControlModel::move(double ratio, double x) {
    if (!m_pressed || !m_downX || m_hold) return;
    if (!m_dragging) {
        // Small movements leave the ramp begun by the press running. Once past the threshold the
        // drag stays a drag, even if the pointer returns to its start.
        if (std::abs(x - *m_downX) < kDragStartPx) return;
        m_dragging = true;
        stopRamp();
    }
    updateDragTarget(valueAtRatio(ratio));
}

void HorizontalVolumeControlModel::release(double ratio) {
    if (!m_pressed || m_hold) return;
    // A release above the value never jumps: the ramp just stops where it got to.
    if (m_dragging && valueAtRatio(ratio) <= displayVolume()) updateDragTarget(valueAtRatio(ratio));
    stopInteraction();
}

void HorizontalVolumeControlModel::cancel() {
    if (m_pressed) stopInteraction();
}

void HorizontalVolumeControlModel::updateTarget(double v) {
    if (!mayChange()) return;
    const double t = clamp(v);
    m_target = t;
    m_preview = t;
    // From a displayed 30, a target of 50 starts a ramp and keeps its preview; a target of 20 ends
    // the ramp, drops the preview and shows 20 immediately.
    if (t > displayVolume()) {
        startRamp(t);
    } else {
        stopRamp();
        m_preview.reset();
        setDisplay(t);
    }
    emit stateChanged();
}

void HorizontalVolumeControlModel::updateDragTarget(double v) {
    if (!mayChange()) {
        stopInteraction();
        return;
    }
    // Gradual mode sends drags through the same ramp as presses; without it the display follows
    // the pointer directly in both directions.
    if (m_gradual) return updateTarget(v);
    m_target = clamp(v);
    stopRamp();
    m_preview.reset();
    setDisplay(*m_target);
}

void HorizontalVolumeControlModel::setDisplay(double v) {
    m_display = clamp(v);
    emit stateChanged();
    emit changed(*m_display);
}

void HorizontalVolumeControlModel::startRamp(double target) {
    const double t = clamp(target);
    if (std::abs(t - displayVolume()) < 0.001) return;
    // Retargeting a running ramp keeps the last tick, so a drag that moves the target on each
    // event does not cost the ramp its elapsed time.
    if (!m_rampTarget) m_lastTickMs.reset();
    m_rampTarget = t;
}

void HorizontalVolumeControlModel::frame() {
    if (!m_rampTarget) return stopRamp();
    const qint64 now = m_clock.nowMs();
    // The first frame only records the time.
    if (!m_lastTickMs) {
        m_lastTickMs = now;
        return;
    }
    const double dt = double(now - *m_lastTickMs) / 1000.0;
    m_lastTickMs = now;
    // Without elapsed time there is nothing to advance.
    if (dt <= 0) return;
    const double target = *m_rampTarget;
    const double current = displayVolume();
    if (target - current > 0.0001) {
        const double next = std::min(current + kRampUnitsPerSecond * dt, target);
        // The preview is cleared before setDisplay() emits, so listeners told of the final value
        // no longer see one.
        if (std::abs(next - target) < 0.0001) m_preview.reset();
        setDisplay(next);
        if (std::abs(next - target) < 0.0001) stopRamp();
    } else {
        m_preview.reset();
        setDisplay(target);
        stopRamp();
    }
}

void HorizontalVolumeControlModel::stopRamp() {
    const bool was = m_rampTarget.has_value();
    m_rampTarget.reset();
    m_lastTickMs.reset();
    if (was) emit stateChanged();
}

void HorizontalVolumeControlModel::step(double units) {
    if (m_pressed) return;  // a pointer steers it meanwhile
    emit interactionStarted();
    if (!mayChange()) return;
    stopRamp();
    const double next = clamp(displayVolume() + units);
    // At either end of the range the clamped step changes nothing, and changed() is not emitted.
    if (std::abs(next - displayVolume()) < 0.001) return;
    setDisplay(next);
}

void HorizontalVolumeControlModel::startHold(double target) {
    // Set first, so that move() and release() ignore the pointer until the hold ends.
    m_hold = true;
    emit interactionStarted();
    setPressed(true);  // pressed before the check: a refused hold still looks held
    updateTarget(target);
}

void HorizontalVolumeControlModel::stopHold() {
    if (!m_hold) return;
    m_hold = false;
    stopInteraction();
}

void HorizontalVolumeControlModel::stopInteraction() {
    m_downX.reset();
    m_dragging = false;
    m_hold = false;
    setPressed(false);
    stopRamp();
    m_preview.reset();
    // Idle again, it shows what the owner said meanwhile (the player keeps whole
    // steps), not where the press left off.
    if (std::exchange(m_valueWhilePressed, false)) m_display = clamp(m_value);
    emit stateChanged();
}

void HorizontalVolumeControlModel::setPressed(bool pressed) {
    if (m_pressed == pressed) return;
    m_pressed = pressed;
    // A target lives no longer than the press it belongs to.
    if (!pressed) m_target.reset();
    emit stateChanged();
}
#include "moc_horizontal_volume_control_model.cpp"
