#include "presentation/screens/music/player_volume_controller.h"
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

void PlayerVolumeController::step(int step) {
    const double raw = rawAfterStep(step);
    if (raw >= 0 && m_source) m_source->setVolume(raw, true);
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
    const double shown = m_currentVolume.isEmpty()
                             ? minimum()
                             : VolumeDisplayUtils::displayValueFromRawVolume(m_linear, volumeNumberOrZero(m_currentVolume));
    return std::clamp(shown, minimum(), std::max(minimum(), maximum()));
}

QString PlayerVolumeController::formatLabel(bool linear, double value) {
    const QString number = QString::number(qint64(std::trunc(value)));
    return linear ? number : number + QStringLiteral("db");
}

double PlayerVolumeController::rawFromDisplay(double displayValue) const {
    return VolumeDisplayUtils::rawVolumeFromDisplayValue(m_linear, displayValue);
}

double PlayerVolumeController::rawAfterStep(int step) const {
    const double next = std::clamp(value() + step, minimum(), std::max(minimum(), maximum()));
    if (std::abs(next - value()) < 0.001) return -1;
    return rawFromDisplay(next);
}
