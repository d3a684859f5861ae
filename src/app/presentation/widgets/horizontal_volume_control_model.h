#pragma once
#include "app_export.h"
#include <QObject>
#include <QPointer>
#include <optional>
#include <qqmlregistration.h>

class Clock;

// The volume slider's rules in display units (raw 0…64 or dB −64…0): a press
// above the value ramps toward it at 14 units a second while it lasts and
// stops where it got to; lowering is immediate; a drag starts after 8 px
// sideways. The ramp advances by the clock's elapsed time at each frame the
// page reports, so its speed does not depend on the frame rate. An outside
// hold (the plus button) ramps the same way.
class APP_EXPORT HorizontalVolumeControlModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double minValue READ minValue WRITE setMinValue NOTIFY configChanged)
    Q_PROPERTY(double maxValue READ maxValue WRITE setMaxValue NOTIFY configChanged)
    Q_PROPERTY(double scaleMaxValue READ scaleMaxValue WRITE setScaleMaxValue NOTIFY configChanged)
    // The owner's value; shown while the control is idle.
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY configChanged)
    Q_PROPERTY(bool gradualEnabled READ gradualEnabled WRITE setGradualEnabled NOTIFY configChanged)
    // Whether a change may go ahead now; false refuses every change.
    Q_PROPERTY(bool changeAllowed READ changeAllowed WRITE setChangeAllowed NOTIFY configChanged)
    Q_PROPERTY(double displayVolume READ displayVolume NOTIFY stateChanged)
    Q_PROPERTY(bool pressed READ pressed NOTIFY stateChanged)
    Q_PROPERTY(bool ramping READ ramping NOTIFY stateChanged)
    // What the press aims at (the bubble and the thumb while pressed); the display volume otherwise.
    Q_PROPERTY(double interactionTarget READ interactionTarget NOTIFY stateChanged)
    // The end of the lighter segment while a ramp has ground to cover; the display volume otherwise.
    Q_PROPERTY(double previewVolume READ previewVolume NOTIFY stateChanged)

public:
    static constexpr double kRampUnitsPerSecond = 14;
    static constexpr double kDragStartPx = 8;

    explicit HorizontalVolumeControlModel(QObject* parent = nullptr);
    explicit HorizontalVolumeControlModel(Clock& clock, QObject* parent = nullptr);

    double minValue() const { return m_min; }
    void setMinValue(double v);
    double maxValue() const { return m_max; }
    void setMaxValue(double v);
    double scaleMaxValue() const { return m_scaleMax; }
    void setScaleMaxValue(double v);
    double value() const { return m_value; }
    void setValue(double v);
    bool gradualEnabled() const { return m_gradual; }
    void setGradualEnabled(bool on);
    bool changeAllowed() const { return m_changeAllowed; }
    void setChangeAllowed(bool allowed);

    double displayVolume() const { return clamp(m_display.value_or(m_value)); }
    bool pressed() const { return m_pressed; }
    bool ramping() const { return m_rampTarget.has_value(); }
    // A press that travelled past the drag threshold.
    bool dragging() const { return m_dragging; }
    double interactionTarget() const { return m_pressed && m_target ? clamp(*m_target) : displayVolume(); }
    double previewVolume() const { return m_preview ? *m_preview : displayVolume(); }

    // The value under a pointer at `ratio` (0…1 across the scale), never above the limit.
    Q_INVOKABLE double valueAtRatio(double ratio) const;
    // 0…1 of a value along the whole scale.
    Q_INVOKABLE double ratioOf(double v) const;

    // A pointer went down at `ratio`; false when the change was refused.
    Q_INVOKABLE bool press(double ratio, double x);
    Q_INVOKABLE void move(double ratio, double x);
    Q_INVOKABLE void release(double ratio);
    Q_INVOKABLE void cancel();
    // One frame of the display: advances a running ramp by the elapsed time.
    Q_INVOKABLE void frame();
    // An arrow key or a wheel notch: `units` up or down the scale at once, no
    // ramp (a press above the value that ends at once would send nothing).
    Q_INVOKABLE void step(double units);
    // The plus button held: ramps toward `target` until stopHold().
    Q_INVOKABLE void startHold(double target);
    Q_INVOKABLE void stopHold();

signals:
    void configChanged();
    void stateChanged();
    // Every press and hold starts here, before any change is asked for.
    void interactionStarted();
    // Asked before each change; the owner answers through changeAllowed.
    void changeRequested();
    // A new value to send.
    void changed(double value);

private:
    void assignRange(double& member, double v);
    double clamp(double v) const;
    bool mayChange();
    void updateTarget(double v);
    void updateDragTarget(double v);
    void setDisplay(double v);
    void startRamp(double target);
    void stopRamp();
    void stopInteraction();
    void setPressed(bool pressed);

    Clock& m_clock;
    double m_min = 0;
    double m_max = 64;
    double m_scaleMax = 64;
    double m_value = 0;
    bool m_gradual = true;
    bool m_changeAllowed = true;
    std::optional<double> m_display;
    std::optional<double> m_rampTarget;
    std::optional<qint64> m_lastTickMs;
    std::optional<double> m_target;
    std::optional<double> m_preview;
    std::optional<double> m_downX;
    bool m_dragging = false;
    bool m_pressed = false;
    bool m_hold = false;
    bool m_valueWhilePressed = false;
};
