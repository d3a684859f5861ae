#include "presentation/widgets/home_volume_pill_controller.h"
#include "core/async/clock.h"
#include "domain/device/volume_display_utils.h"
#include "presentation/screens/music/player_volume_controller.h"
#include <algorithm>
#include <cmath>

HomeVolumePillController::HomeVolumePillController(QObject* parent)
    : QObject(parent), m_volume(std::make_unique<PlayerVolumeController>()) {
    connect(m_volume.get(), &PlayerVolumeController::changed, this, &HomeVolumePillController::changed);
}

HomeVolumePillController::~HomeVolumePillController() = default;

void HomeVolumePillController::setSource(PlayerVolumeSource* source) {
    if (m_source == source) return;
    m_source = source;
    m_volume->setSource(source);
    emit sourceChanged();
    emit changed();
}

void HomeVolumePillController::setClock(AppClock* clock) {
    if (m_clock == clock) return;
    m_clock = clock;
    m_repeat.reset();
    if (m_clock) {
        m_repeat = m_clock->clock().createTimer(this);
        connect(m_repeat.get(), &ClockTimer::timeout, this, [this] { step(m_repeatDirection); });
    }
    emit sourceChanged();
}

void HomeVolumePillController::setExpanded(bool expanded) {
    if (m_expanded == expanded) return;
    m_expanded = expanded;
    emit expandedChanged();
}

bool HomeVolumePillController::volumeKnown() const {
    return m_source && !m_source->currentVolume().trimmed().isEmpty() && !m_source->maxVolumeLimit().trimmed().isEmpty();
}
bool HomeVolumePillController::rawMode() const { return m_volume->linear(); }
double HomeVolumePillController::minimum() const { return m_volume->minimum(); }
double HomeVolumePillController::scaleTop() const { return m_volume->fullScale(); }
double HomeVolumePillController::value() const { return m_volume->value(); }
double HomeVolumePillController::limit() const {
    // While unknown, the value is the ceiling: decreases only.
    return volumeKnown() ? std::max(minimum(), m_volume->maximum()) : value();
}

QString HomeVolumePillController::formatLabel(bool rawMode, double value) {
    const QString number = QString::number(qint64(std::trunc(value)));
    return rawMode ? number : number + QStringLiteral("dB");
}
QString HomeVolumePillController::label() const { return formatLabel(rawMode(), value()); }

bool HomeVolumePillController::canAdjust() {
    if (!m_source) return false;
    // Every attempt while the state is unknown asks the player for it.
    if (!volumeKnown()) m_source->refresh();
    const QVariantMap verdict = m_source->checkCanAdjust();
    const QVariant can = verdict.value(QStringLiteral("canAdjust"));
    if (can.typeId() == QMetaType::Bool && can.toBool()) return true;
    const QString message = verdict.value(QStringLiteral("message")).toString();
    // Not read yet is no reason to block: the unknown state already allows decreases only.
    if (message.contains(QStringLiteral("无法获取")) || message.contains(QStringLiteral("Unable to get"))) return true;
    if (m_toastShown) return false;
    m_toastShown = true;
    if (message.isEmpty())
        emit toastRequested(QStringLiteral("volumeAdjustNotAllowed"), true);
    else
        emit toastRequested(message, false);
    return false;
}

void HomeVolumePillController::step(int direction) {
    m_toastShown = false;
    if (!canAdjust()) return;
    const double next = std::clamp(value() + direction, minimum(), limit());
    if (std::abs(next - value()) >= 0.001) choose(next);
}

void HomeVolumePillController::choose(double displayValue) {
    if (!m_source) return;
    m_source->setVolume(VolumeDisplayUtils::rawVolumeFromDisplayValue(rawMode(), displayValue), true);
}

void HomeVolumePillController::startRepeat(int direction) {
    m_repeatDirection = direction;
    step(direction);
    if (m_repeat) m_repeat->start(kRepeatMs);
}

void HomeVolumePillController::stopRepeat() {
    if (m_repeat) m_repeat->stop();
}
