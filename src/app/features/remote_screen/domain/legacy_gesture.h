#pragma once
#include "app_export.h"
#include "features/remote_screen/domain/touch_stream_event.h"
#include <optional>

// Collects one gesture of the touch stream into the older whole-gesture form,
// sent over the WebSocket when the data channel cannot carry touches.
class APP_EXPORT LegacyGesture {
public:
    // Feeds one event; the finished gesture comes back at its up event.
    // `nowEpochMs` stamps the event built.
    std::optional<RemoteControlEvent> feed(const TouchStreamEvent& event, qint64 nowEpochMs);
    void clear();
    bool active() const { return m_start.has_value(); }

private:
    void track(double x, double y);

    std::optional<QPointF> m_start;
    std::optional<QPointF> m_last;
    double m_maxDistance = 0;
    std::optional<qint64> m_startTime;
};
