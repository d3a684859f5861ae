#include "features/remote_screen/domain/legacy_gesture.h"
#include <QLineF>
#include <algorithm>
#include <cmath>

void LegacyGesture::clear() {
    m_start.reset();
    m_last.reset();
    m_maxDistance = 0;
    m_startTime.reset();
}

void LegacyGesture::track(double x, double y) {
    if (!m_start) return;
    m_last = QPointF(x, y);
    const double distance = QLineF(*m_start, *m_last).length();
    // NaN counts as travelled far: it must not pass for a tap.
    m_maxDistance = std::isnan(distance) ? distance : std::max(m_maxDistance, distance);
}

std::optional<RemoteControlEvent> LegacyGesture::feed(const TouchStreamEvent& event, qint64 nowEpochMs) {
    switch (event.action) {
    case TouchStreamAction::Down:
        m_start = QPointF(event.x, event.y);
        m_last = m_start;
        m_maxDistance = 0;
        m_startTime = event.timestamp;
        return std::nullopt;
    case TouchStreamAction::Move:
        track(event.x, event.y);
        return std::nullopt;
    case TouchStreamAction::Cancel:
        clear();
        return std::nullopt;
    case TouchStreamAction::Up:
        break;
    }
    track(event.x, event.y);
    std::optional<RemoteControlEvent> built;
    if (m_start && m_startTime) {
        const qint64 duration = std::clamp<qint64>(event.timestamp - *m_startTime, 0, 10'000);
        const QPointF end = m_last.value_or(QPointF(event.x, event.y));
        if (std::isnan(m_maxDistance) || m_maxDistance > 18.0)
            built = RemoteControlEvent::swipe(m_start->x(), m_start->y(), end.x(), end.y(), duration, nowEpochMs);
        else if (duration < 550)
            built = RemoteControlEvent::click(event.x, event.y, nowEpochMs);
        else
            built = RemoteControlEvent::longPress(m_start->x(), m_start->y(), duration, nowEpochMs);
    }
    clear();
    return built;
}
