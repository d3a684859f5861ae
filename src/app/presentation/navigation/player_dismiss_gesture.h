#pragma once
#include "app_export.h"
#include <QObject>
#include <qqmlregistration.h>

// The drag-down-to-close state of a player route: idle → dragging →
// settling → idle. The route's QML animates `value` (1 open, 0 closed) and
// reports when a settle animation has stopped.
class APP_EXPORT PlayerDismissGesture : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool playerRoute READ playerRoute WRITE setPlayerRoute NOTIFY playerRouteChanged)
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(double playerDismissProgress READ playerDismissProgress NOTIFY valueChanged)
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)
    // Set while the route's opening animation runs forward.
    Q_PROPERTY(bool opening READ opening WRITE setOpening NOTIFY openingChanged)
    Q_PROPERTY(double openingRadius READ openingRadius NOTIFY openingRadiusChanged)
    Q_PROPERTY(bool pointerPassthrough READ pointerPassthrough WRITE setPlayerPointerPassthrough NOTIFY
                   pointerPassthroughChanged)

public:
    enum class State { Idle, Dragging, Settling };

    using QObject::QObject;

    bool playerRoute() const { return m_playerRoute; }
    void setPlayerRoute(bool playerRoute);
    double value() const { return m_value; }
    void setValue(double value);
    // 0 fully open, 1 fully closed; always 0 for other motions.
    double playerDismissProgress() const { return m_playerRoute ? 1.0 - m_value : 0.0; }
    bool active() const { return m_state != State::Idle; }
    State state() const { return m_state; }
    bool opening() const { return m_opening; }
    void setOpening(bool opening);
    // Rounded top corners of a rising player page; 0 when unclipped.
    double openingRadius() const;
    bool pointerPassthrough() const { return m_pointerPassthrough; }
    void setPlayerPointerPassthrough(bool enabled);

    // Starts a drag on the current player route; false when refused.
    Q_INVOKABLE bool beginPlayerDismissGesture(bool isCurrentRoute);
    // `delta`: vertical movement as a fraction of the height, positive downwards.
    Q_INVOKABLE void updatePlayerDismissGesture(double delta);
    // Asks for a settle animation through settleRequested.
    Q_INVOKABLE void endPlayerDismissGesture(bool dismiss, bool isCurrentRoute);
    // The settle animation stopped, or the route went away.
    Q_INVOKABLE void finishSettle();

signals:
    void playerRouteChanged();
    void valueChanged();
    void activeChanged();
    void openingChanged();
    void openingRadiusChanged();
    void pointerPassthroughChanged();
    // The route's running animation must stop where it stands.
    void stopAnimationRequested();
    // Target 1: animate back open; target 0: pop the route and close in `durationMs`.
    void settleRequested(double target, int durationMs);
    // Other transitions on the navigator follow the finger while true.
    void userGestureChanged(bool inProgress);

private:
    void setState(State state);

    bool m_playerRoute = false;
    bool m_pointerPassthrough = false;
    bool m_opening = false;
    double m_value = 1.0;
    State m_state = State::Idle;
};
