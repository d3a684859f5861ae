#pragma once
#include "app_export.h"
#include "features/remote_screen/domain/touch_stream_event.h"
#include <QPointF>
#include <functional>
#include <optional>

class Clock;

// Turns pointer input (already in the player's pixels) into the numbered
// touch stream: moves are thinned to one per `minMoveIntervalMs` and below
// half a pixel they are not sent at all; `seq` runs on across gestures.
class APP_EXPORT TouchStreamController {
public:
    using Sink = std::function<void(const TouchStreamEvent&)>;

    TouchStreamController(Clock& clock, Sink onEvent, qint64 minMoveIntervalMs = 16);

    void handlePointerDown(QPointF position);
    void handlePointerMove(QPointF position);
    void handlePointerUp(QPointF position);
    void cancelActiveGesture();
    bool active() const { return m_active; }

private:
    void emitEvent(TouchStreamAction action, QPointF position);
    void endGesture();

    Clock& m_clock;
    Sink m_onEvent;
    qint64 m_minMoveIntervalMs;
    bool m_active = false;
    std::optional<QPointF> m_lastPosition;
    std::optional<qint64> m_lastSentAtMs;
    qint64 m_seq = 0;
};
