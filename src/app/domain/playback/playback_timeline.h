#pragma once
#include "app_export.h"
#include <QString>
#include <functional>

// The smoothed position of the track playing now. Device samples are blended
// into the running prediction (same track and context) so the progress bar
// does not jump; all times are monotonic milliseconds, read by the caller from
// the app's clock (the value holds none).
class APP_EXPORT PlaybackTimeline {
public:
    static constexpr qint64 kMaxExtrapolationMs = 600'000;

    qint64 positionAt(qint64 clockMs) const;
    void applyHttpSample(qint64 observedAtMs, qint64 durationMs, bool playing, qint64 positionMs,
                         const QString& timelineId, double speed);
    void setPlayingAt(bool playing, qint64 nowMs);
    void seekToAt(qint64 positionMs, qint64 nowMs);
    void clear();

    bool hasSample() const { return m_hasSample; }
    const QString& timelineId() const { return m_timelineId; }

    // Two timelines are equal when they predict the same positions.
    bool operator==(const PlaybackTimeline& o) const {
        return m_hasSample == o.m_hasSample && m_anchorPositionMs == o.m_anchorPositionMs &&
               m_anchorTimeMs == o.m_anchorTimeMs && m_durationMs == o.m_durationMs && m_rate == o.m_rate &&
               m_timelineId == o.m_timelineId;
    }

private:
    double unroundedAt(qint64 clockMs) const;

    bool m_hasSample = false;
    double m_anchorPositionMs = 0;
    qint64 m_anchorTimeMs = 0;
    qint64 m_durationMs = 0;
    double m_rate = 0;
    QString m_timelineId;
};
