/*
 * Keeps the state of one gesture at a time and passes its events to the sink. A down opens the
 * gesture, and moves, an up or a cancel without one are ignored. The last sent position and time
 * decide whether a move goes out; up and cancel are always sent in an open gesture and then clear
 * that state.
 */
#include "features/remote_screen/domain/touch_stream_controller.h"
#include "core/async/clock.h"
#include <QLineF>

TouchStreamController::TouchStreamController(Clock& clock, Sink onEvent, qint64 minMoveIntervalMs)
    : m_clock(clock), m_onEvent(std::move(onEvent)), m_minMoveIntervalMs(minMoveIntervalMs) {}

void TouchStreamController::handlePointerDown(QPointF position) {
    m_active = true;
    m_lastPosition = position;
    m_lastSentAtMs = m_clock.nowMs();
    emitEvent(TouchStreamAction::Down, position);
}

void TouchStreamController::handlePointerMove(QPointF position) {
    if (!m_active) return;
    // Measured from the last position sent, so a slow drift adds up: a step to 0.3 px is skipped,
    // the next to 0.6 px is sent.
    if (m_lastPosition && QLineF(*m_lastPosition, position).length() < 0.5) return;
    const qint64 now = m_clock.nowMs();
    // A move that comes too soon is dropped for good: the next one carries the position.
    if (m_lastSentAtMs && now - *m_lastSentAtMs < m_minMoveIntervalMs) return;
    m_lastSentAtMs = now;
    m_lastPosition = position;
    emitEvent(TouchStreamAction::Move, position);
}

void TouchStreamController::handlePointerUp(QPointF position) {
    if (!m_active) return;
    emitEvent(TouchStreamAction::Up, position);
    endGesture();
}

void TouchStreamController::cancelActiveGesture() {
    if (!m_active) return;
    emitEvent(TouchStreamAction::Cancel, m_lastPosition.value_or(QPointF(0, 0)));
    endGesture();
}

void TouchStreamController::endGesture() {
    m_active = false;
    m_lastPosition.reset();
    m_lastSentAtMs.reset();
}

void TouchStreamController::emitEvent(TouchStreamAction action, QPointF position) {
    // The number is taken before the sink is tested, so the first event is 1 and an event without
    // a sink still uses one up.
    const TouchStreamEvent event{++m_seq, action, position.x(), position.y(),
                                 m_clock.now().toMSecsSinceEpoch()};
    if (m_onEvent) m_onEvent(event);
}
