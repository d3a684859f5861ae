/*
 * Translates between the volume texts a source reports and the number, label and range the
 * controls show, and turns steps, taps and holds into setVolume calls. readSource() copies the
 * source's values into members, value() and maximum() derive the shown numbers from them, and
 * rawAfterStep() computes the next target from value(). choose() and step() leave those members
 * alone, so the shown value moves when the source reports the change. Key presses run through two
 * one-shot timers: the first decides between tap and hold, the second paces the hold.
 */
#include "presentation/screens/music/player_volume_controller.h"
#include "presentation/widgets/app_clock.h"
#include "core/async/clock.h"
#include "domain/device/volume_display_utils.h"
#include <algorithm>
#include <cmath>

namespace {
double volumeNumberOrZero(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}
}  // namespace

void PlayerVolumeController::setSource(PlayerVolumeSource* source) {
    if (m_source == source) return;
    if (m_source) disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source) {
        connect(m_source, &PlayerVolumeSource::volumeChanged, this, &PlayerVolumeController::readSource);
        // Runs after the connect, so a volumeChanged raised by this refresh already reaches
        // readSource().
        m_source->refresh();
    }
    emit sourceChanged();
    readSource();
}

void PlayerVolumeController::readSource() {
    if (!m_source) return;
    const bool linear = m_source->linear();
    const QString current = m_source->currentVolume();
    const QString limit = m_source->maxVolumeLimit();
    if (linear == m_linear && current == m_currentVolume && limit == m_maxVolumeLimit) return;
    m_linear = linear;
    m_currentVolume = current;
    m_maxVolumeLimit = limit;
    emit changed();
}

void PlayerVolumeController::choose(double displayValue, bool send) {
    if (m_source) m_source->setVolume(rawFromDisplay(displayValue), send);
}

bool PlayerVolumeController::canAdjust() {
    if (!m_source) return true;  // fed by hand: nothing to ask
    const QVariantMap verdict = m_source->checkCanAdjust();
    const QVariant can = verdict.value(QStringLiteral("canAdjust"));
    // Just a real bool true passes here; a missing key or the string "true" goes on to the message
    // tests below.
    if (can.typeId() == QMetaType::Bool && can.toBool()) return true;
    const QString message = verdict.value(QStringLiteral("message")).toString();
    // Not read yet is no reason to block: the player's answer follows.
    if (message.contains(QStringLiteral("无法获取")) || message.contains(QStringLiteral("Unable to get"))) return true;
    if (m_refusalShown) return false;
    m_refusalShown = true;
    if (message.isEmpty())
        emit toastRequested(m_refusalFallbackKey, true);
    else
        emit toastRequested(message, false);
    return false;
}

void PlayerVolumeController::step(int step) {
    m_refusalShown = false;
    if (!canAdjust()) return;
    const double raw = rawAfterStep(step);
    if (raw >= 0 && m_source) m_source->setVolume(raw, true);
}

PlayerVolumeController::~PlayerVolumeController() = default;

PlayerVolumeController::PlayerVolumeController(QObject* parent) : PlayerVolumeController(AppClock::forPages(), parent) {}

PlayerVolumeController::PlayerVolumeController(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock), m_pressTimer(clock.createTimer(this)), m_holdTimer(clock.createTimer(this)) {
    m_pressTimer->setSingleShot(true);
    connect(m_pressTimer.get(), &ClockTimer::timeout, this, &PlayerVolumeController::startHold);
    m_holdTimer->setSingleShot(true);
    connect(m_holdTimer.get(), &ClockTimer::timeout, this, &PlayerVolumeController::holdTick);
}

void PlayerVolumeController::pressStep(int step) {
    // Ends an earlier press that was not released, so its timers can't step for the new one.
    endPress();
    if (step == 0) return;
    m_refusalShown = false;
    // A refused key neither steps on release nor holds.
    if (!canAdjust()) return;
    m_pressedStep = step > 0 ? 1 : -1;
    if (m_pressTimer) m_pressTimer->start(kLongPressMs);
}

void PlayerVolumeController::releaseStep() {
    // Read before endPress() clears both members. A hold has already sent its steps and yields
    // nothing here; a press let go after 200 ms yields 1 or -1 and becomes one step.
    const std::optional<int> tapped = m_holding ? std::nullopt : m_pressedStep;
    endPress();
    if (tapped) step(*tapped);
}

void PlayerVolumeController::cancelStep() { endPress(); }

void PlayerVolumeController::endPress() {
    m_pressedStep.reset();
    if (m_pressTimer) m_pressTimer->stop();
    if (m_holdTimer) m_holdTimer->stop();
    if (!m_holding) return;
    m_holding = false;
    emit holdingChanged();
}

void PlayerVolumeController::startHold() {
    if (!m_pressedStep) return;
    m_holding = true;
    m_holdStartMs = m_clock.nowMs();
    m_holdSteps = 0;
    emit holdingChanged();
    holdTick();
}

void PlayerVolumeController::holdTick() {
    if (!m_holding || !m_pressedStep) return;
    // The steps due are counted from the start of the hold, so a late timer catches up: woken at
    // 300 ms with one step done, 300 * 14 / 1000 = 4.2 gives 4 and the loop runs three times. The
    // first call from startHold() normally finds 0 due and just arms the timer for 72 ms, the
    // ceiling of 1000 / 14.
    const qint64 due = qint64(double(m_clock.nowMs() - m_holdStartMs) * kHoldUnitsPerSecond / 1000);
    for (; m_holdSteps < due; ++m_holdSteps) {
        const double raw = rawAfterStep(*m_pressedStep);
        // At the end of the range the hold has nothing left to do.
        if (raw < 0) {
            if (m_holdTimer) m_holdTimer->stop();
            return;
        }
        if (m_source) m_source->setVolume(raw, true);
    }
    // Wakes when the next step falls due; how far the hold has come is read from the clock.
    const qint64 next = m_holdStartMs + qint64(std::ceil(double(m_holdSteps + 1) * 1000 / kHoldUnitsPerSecond));
    m_holdTimer->start(std::max<qint64>(1, next - m_clock.nowMs()));
}

void PlayerVolumeController::setLinear(bool linear) {
    if (m_linear == linear) return;
    m_linear = linear;
    emit changed();
}

void PlayerVolumeController::setCurrentVolume(const QString& text) {
    if (m_currentVolume == text) return;
    m_currentVolume = text;
    emit changed();
}

void PlayerVolumeController::setMaxVolumeLimit(const QString& text) {
    if (m_maxVolumeLimit == text) return;
    m_maxVolumeLimit = text;
    emit changed();
}

double PlayerVolumeController::maximum() const {
    const double limit = m_maxVolumeLimit.isNull() ? 0 : volumeNumberOrZero(m_maxVolumeLimit);
    return VolumeDisplayUtils::displayValueFromDbValue(m_linear, limit);
}

double PlayerVolumeController::value() const {
    // Missing text shows the minimum, while text that can't be read is converted as 0.
    const double shown = m_currentVolume.isEmpty()
                             ? minimum()
                             : VolumeDisplayUtils::displayValueFromRawVolume(m_linear, volumeNumberOrZero(m_currentVolume));
    // std::clamp needs a low bound not above the high one; a limit that converts to below -64 in
    // dB mode would break that, hence the inner max.
    return std::clamp(shown, minimum(), std::max(minimum(), maximum()));
}

QString PlayerVolumeController::formatLabel(bool linear, double value) {
    const QString number = QString::number(qint64(std::trunc(value)));
    return linear ? number : number + QStringLiteral("db");
}

QString PlayerVolumeController::spacedLabelFor(double displayValue) const {
    return VolumeDisplayUtils::formatDisplayValue(m_linear, std::isfinite(displayValue) ? displayValue : minimum());
}

double PlayerVolumeController::rawFromDisplay(double displayValue) const {
    return VolumeDisplayUtils::rawVolumeFromDisplayValue(m_linear, displayValue);
}

double PlayerVolumeController::rawAfterStep(int step) const {
    const double next = std::clamp(value() + step, minimum(), std::max(minimum(), maximum()));
    // At -64 dB a step of -1 is clamped back to -64, the difference is 0 and the caller gets -1,
    // which step() and holdTick() take as nothing to send.
    if (std::abs(next - value()) < 0.001) return -1;
    return rawFromDisplay(next);
}
#include "moc_player_volume_controller.cpp"
