#pragma once
#include "app_export.h"
#include <QString>
#include <functional>

// The smoothed position of the track playing now. Device samples are blended
// into the running prediction (same track and context) so the progress bar
// does not jump; all times are monotonic milliseconds.
class APP_EXPORT PlaybackTimeline {
public:
    static constexpr qint64 kMaxExtrapolationMs = 600'000;

    // Without a clock, the process-wide monotonic clock.
    explicit PlaybackTimeline(std::function<qint64()> clock = {});

    qint64 positionMs() const { return positionAt(m_clock()); }
    qint64 positionAt(qint64 clockMs) const;
    void applyHttpSample(qint64 observedAtMs, qint64 durationMs, bool playing, qint64 positionMs,
                         const QString& timelineId, double speed);
    void setPlaying(bool playing) { setPlayingAt(playing, m_clock()); }
    void seekTo(qint64 positionMs) { seekToAt(positionMs, m_clock()); }
    // The same with the caller's clock reading, for pure state changes.
    void setPlayingAt(bool playing, qint64 nowMs);
    void seekToAt(qint64 positionMs, qint64 nowMs);
    void clear();

    bool hasSample() const { return m_hasSample; }
    const QString& timelineId() const { return m_timelineId; }

    // Two timelines are equal when they predict the same positions; the clock is not part of the value.
    bool operator==(const PlaybackTimeline& o) const {
        return m_hasSample == o.m_hasSample && m_anchorPositionMs == o.m_anchorPositionMs &&
               m_anchorTimeMs == o.m_anchorTimeMs && m_durationMs == o.m_durationMs && m_rate == o.m_rate &&
               m_timelineId == o.m_timelineId;
    }

private:
    double unroundedAt(qint64 clockMs) const;

    std::function<qint64()> m_clock;
    bool m_hasSample = false;
    double m_anchorPositionMs = 0;
    qint64 m_anchorTimeMs = 0;
    qint64 m_durationMs = 0;
    double m_rate = 0;
    QString m_timelineId;
};
