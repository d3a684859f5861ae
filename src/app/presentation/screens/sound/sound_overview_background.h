#pragma once
#include "app_export.h"
#include <QList>
#include <QQuickPaintedItem>
#include <qqmlregistration.h>

// The overview's backdrop: a blue wash with rings that grow and fade while
// processing is active, four still rings on black while it is not. Repaints
// only when `active` or `phase` change.
class APP_EXPORT SoundOverviewBackground : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(double phase READ phase WRITE setPhase NOTIFY phaseChanged)

public:
    static constexpr double kReducedMotionPhase = 0.35;

    explicit SoundOverviewBackground(QQuickItem* parent = nullptr);

    bool active() const { return m_active; }
    void setActive(bool active);
    double phase() const { return m_phase; }
    void setPhase(double phase);

    struct Ring {
        double radius;
        double opacity;
    };
    // The rings of a width × height page.
    static QList<Ring> rings(bool active, double phase, double width, double height);
    void paint(QPainter* painter) override;

signals:
    void activeChanged();
    void phaseChanged();

private:
    bool m_active = false;
    double m_phase = 0;
};
