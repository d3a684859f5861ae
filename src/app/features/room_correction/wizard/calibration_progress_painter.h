#pragma once
#include "app_export.h"
#include <QQuickPaintedItem>
#include <qqmlregistration.h>

// The wizard's six-step track: the line, its filled part and the step dots.
// Only the fill's short run repaints it; the current dot's rings, breathing
// and the shimmer are scene-graph items over it, so a running animation costs
// no painting here.
class APP_EXPORT CalibrationProgressPainter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int currentStep READ currentStep WRITE setCurrentStep NOTIFY changed)
    Q_PROPERTY(double fill READ fill WRITE setFill NOTIFY changed)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY changed)

public:
    static constexpr int kSteps = 6;
    static constexpr double kInset = 6;

    explicit CalibrationProgressPainter(QQuickItem* parent = nullptr);

    int currentStep() const { return m_step; }
    void setCurrentStep(int step);
    double fill() const { return m_fill; }
    void setFill(double fill);
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool on);

    // How far along the track a step lies: 0 below step 0, 1 above step 5.
    Q_INVOKABLE static double completion(int step);
    static int clampedStep(int step) { return step < 0 ? 0 : step >= kSteps ? kSteps - 1 : step; }
    // The centre of dot `index` on a box `width` wide.
    Q_INVOKABLE static double nodeX(int index, double width);
    // The value read out by assistive technology, e.g. "83%".
    Q_INVOKABLE static QString percentText(double overallProgress);

    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    int m_step = 0;
    double m_fill = 0;
    bool m_reduceMotion = false;
};
