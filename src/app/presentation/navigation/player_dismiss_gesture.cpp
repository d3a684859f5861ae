/*
 * Runs the drag that closes a player page as a small state machine and leaves the animation to its
 * listeners. A drag begins, updates lower the value, and its end asks for a settle whose target
 * and duration come from AppRouteRules. finishSettle must follow, or the state stays Settling and
 * further drags are refused.
 */
#include "presentation/navigation/player_dismiss_gesture.h"
#include "presentation/navigation/app_route_rules.h"
#include <algorithm>

void PlayerDismissGesture::setPlayerRoute(bool playerRoute) {
    if (m_playerRoute == playerRoute) return;
    m_playerRoute = playerRoute;
    emit playerRouteChanged();
    emit valueChanged();
}

void PlayerDismissGesture::setValue(double value) {
    value = std::clamp(value, 0.0, 1.0);
    // qFuzzyCompare is relative and does not work near 0, so both sides are shifted into 1 to 2.
    if (qFuzzyCompare(m_value + 1.0, value + 1.0)) return;
    m_value = value;
    emit valueChanged();
    if (m_playerRoute && m_opening) emit openingRadiusChanged();
}

void PlayerDismissGesture::setOpening(bool opening) {
    if (m_opening == opening) return;
    m_opening = opening;
    emit openingChanged();
    emit openingRadiusChanged();
}

double PlayerDismissGesture::openingRadius() const {
    return m_playerRoute ? AppRouteRules::openingRadius(m_value, m_opening) : 0.0;
}

void PlayerDismissGesture::setPlayerPointerPassthrough(bool enabled) {
    if (!m_playerRoute || m_pointerPassthrough == enabled) return;
    m_pointerPassthrough = enabled;
    emit pointerPassthroughChanged();
}

bool PlayerDismissGesture::beginPlayerDismissGesture(bool isCurrentRoute) {
    if (!m_playerRoute || m_state != State::Idle || !isCurrentRoute) return false;
    emit stopAnimationRequested();
    setState(State::Dragging);
    emit userGestureChanged(true);
    return true;
}

void PlayerDismissGesture::updatePlayerDismissGesture(double delta) {
    if (m_state != State::Dragging) return;
    // Moving down closes: 0.8 with a delta of 0.3 gives 0.5. setValue clamps any overshoot.
    setValue(m_value - delta);
}

void PlayerDismissGesture::endPlayerDismissGesture(bool dismiss, bool isCurrentRoute) {
    if (m_state != State::Dragging) return;
    const double target = AppRouteRules::settleTarget(dismiss, isCurrentRoute);
    const int durationMs = AppRouteRules::settleDurationMs(m_value, target);
    setState(State::Settling);
    emit settleRequested(target, durationMs);
}

void PlayerDismissGesture::finishSettle() {
    // Dragging is accepted too, so a route that goes away in mid-drag still ends the user gesture.
    if (m_state == State::Idle) return;
    setState(State::Idle);
    emit userGestureChanged(false);
}

void PlayerDismissGesture::setState(State state) {
    const bool wasActive = active();
    m_state = state;
    // Dragging and Settling both count as active, so passing between them emits nothing.
    if (wasActive != active()) emit activeChanged();
}
#include "moc_player_dismiss_gesture.cpp"
