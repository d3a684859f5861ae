#include "domain/playback/playback_timeline.h"
#include <algorithm>
#include <cmath>
#include <limits>

double PlaybackTimeline::unroundedAt(qint64 clockMs) const {
    const qint64 elapsed = std::clamp<qint64>(clockMs - m_anchorTimeMs, 0, kMaxExtrapolationMs);
    const double p = m_anchorPositionMs + double(elapsed) * m_rate;
    const double upper = m_durationMs >= 1 ? double(m_durationMs) : std::max(p, 0.0);
    return std::clamp(p, 0.0, upper);
}

qint64 PlaybackTimeline::positionAt(qint64 clockMs) const {
    if (!m_hasSample) return 0;
    return std::llround(unroundedAt(clockMs));
}

void PlaybackTimeline::applyHttpSample(qint64 observedAtMs, qint64 durationMs, bool playing, qint64 positionMs,
                                       const QString& timelineId, double speed) {
    const qint64 d = std::max<qint64>(durationMs, 0);
    const qint64 upper = d >= 1 ? d : (positionMs >= 1 ? positionMs : 0);
    const double sample = double(std::clamp<qint64>(positionMs, 0, upper));
    const double rate = !playing ? 0.0 : (speed > 0 ? speed : 1.0);  // NaN fails "> 0"
    double anchor = sample;
    if (m_hasSample && !timelineId.isEmpty() && timelineId == m_timelineId) {
        const double predicted = double(positionAt(observedAtMs));
        const double diff = sample - predicted;
        if (std::abs(diff) <= 250) anchor = predicted + diff * 0.25;
        else if (std::abs(diff) <= 1000) anchor = predicted + diff * 0.5;
    }
    m_hasSample = true;
    m_anchorPositionMs = anchor;
    m_anchorTimeMs = observedAtMs;
    m_durationMs = d;
    m_rate = rate;
    m_timelineId = timelineId;
}

void PlaybackTimeline::setPlayingAt(bool playing, qint64 now) {
    if (!m_hasSample) return;
    m_anchorPositionMs = double(positionAt(now));
    m_anchorTimeMs = now;
    m_rate = playing ? 1.0 : 0.0;
}

void PlaybackTimeline::seekToAt(qint64 positionMs, qint64 now) {
    if (!m_hasSample) return;
    const qint64 upper = m_durationMs >= 1 ? m_durationMs : std::numeric_limits<qint64>::max();
    m_anchorPositionMs = double(std::clamp<qint64>(positionMs, 0, upper));
    m_anchorTimeMs = now;
}

void PlaybackTimeline::clear() {
    m_hasSample = false;
    m_anchorPositionMs = 0;
    m_anchorTimeMs = 0;
    m_durationMs = 0;
    m_rate = 0;
    m_timelineId.clear();
}
