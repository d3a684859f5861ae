#pragma once
#include "app_export.h"
#include <QObject>
#include <array>
#include <qqmlregistration.h>

// The slow drift of the player background's blurred artwork, stepped at a rate
// the eye needs for a few pixels a second instead of every frame. The eased
// positions of one 7 s pass are solved once into a table; a step only reads it.
class APP_EXPORT BackgroundDrift : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int step READ step WRITE setStep NOTIFY stepChanged)
    Q_PROPERTY(int tickMs READ tickMs CONSTANT)
    Q_PROPERTY(double eased READ eased NOTIFY stepChanged)
    Q_PROPERTY(double offsetX READ offsetX NOTIFY stepChanged)
    Q_PROPERTY(double offsetY READ offsetY NOTIFY stepChanged)
    Q_PROPERTY(double scale READ scale NOTIFY stepChanged)
    Q_PROPERTY(double opacity READ opacity NOTIFY stepChanged)

public:
    static constexpr int kPassMs = 7000;
    // 5 Hz: the backdrop is painted at a quarter of the item's size, where the
    // fastest step moves about one texel (4.3 item px); a finer step would
    // mostly paint the same picture again. A multiple of the 100 ms progress tick, so both
    // land on the same frame.
    static constexpr int kTickMs = 200;
    static constexpr int kStepsPerPass = kPassMs / kTickMs;
    // Forwards then backwards, for ever.
    static constexpr int kStepsPerCycle = 2 * kStepsPerPass;

    using QObject::QObject;

    // The ease-in-out cubic (0.42, 0, 0.58, 1) at `x` in 0..1: the curve's
    // parameter found by 12 bisection steps on its x, then its y.
    static double easeInOut(double x);
    // easeInOut at every step of one pass, solved on first use.
    static const std::array<double, kStepsPerPass + 1>& passTable();

    int step() const { return m_step; }
    void setStep(int step);
    // One tick later; wraps at the end of a cycle.
    Q_INVOKABLE void advance() { setStep(m_step + 1); }

    int tickMs() const { return kTickMs; }
    double eased() const;
    double offsetX() const { return -36 + 72 * eased(); }
    double offsetY() const { return 24 - 48 * eased(); }
    double scale() const { return 1.06 + (1.2 - 1.06) * eased(); }
    double opacity() const { return 0.52 + (0.62 - 0.52) * eased(); }

signals:
    void stepChanged();

private:
    int m_step = 0;
};
