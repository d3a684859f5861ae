#pragma once
#include "app_export.h"
#include <QObject>
#include <QPointer>
#include <qqmlregistration.h>

class Clock;
class ClockTimer;

// The upward pull on the chrome's player part: the stretch follows the
// finger up to 80 px and opens the player once at 76 px or on a fling.
class APP_EXPORT BottomPlayerPull : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // p, 0..80: the stretch between the mini player and the tab bar. QML
    // animates it when asked through resetRequested.
    Q_PROPERTY(double stretch READ stretch WRITE setStretch NOTIFY stretchChanged)

public:
    static constexpr double kMaxStretch = 80;
    static constexpr double kOpenDistance = 76;
    static constexpr double kFlingVelocity = -400;
    static constexpr int kResetMs = 180;
    static constexpr int kSnapBackMs = 90;

    // On the app's clock, as QML makes it; a test hands its own.
    explicit BottomPlayerPull(QObject* parent = nullptr);
    explicit BottomPlayerPull(Clock& clock, QObject* parent = nullptr);
    ~BottomPlayerPull() override;

    double stretch() const { return m_stretch; }
    void setStretch(double stretch);
    bool triggered() const { return m_triggered; }

    Q_INVOKABLE void begin();
    // `dy`: vertical movement since the last update, upwards negative.
    Q_INVOKABLE void update(double dy);
    // `velocity`: vertical px/s at release, upwards negative.
    Q_INVOKABLE void end(double velocity);
    Q_INVOKABLE void cancel();
    // The grab handle's tap.
    Q_INVOKABLE void openFromHandle() { emit openPlayerRequested(); }

signals:
    void stretchChanged();
    void openPlayerRequested();
    // Animate the stretch back to 0 over `durationMs` (ease-out cubic).
    void resetRequested(int durationMs);
    // Stop a running stretch animation where it is.
    void stopRequested();

private:
    void trigger();
    void reset(bool animate);
    void cancelSnapBack();

    Clock& m_clock;
    double m_stretch = 0;
    double m_distance = 0;
    bool m_triggered = false;
    ClockTimer* m_snapBack = nullptr;
};
