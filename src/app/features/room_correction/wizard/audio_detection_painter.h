#pragma once
#include "app_export.h"
#include <QGradient>
#include <QQuickPaintedItem>
#include <qqmlregistration.h>

// The waves of the channel-selection page: three rings from each speaker in
// turn ("separate") or four discs from the centre ("combined"), and the
// speakers' pulsing sources. Painted over the speakers' picture from the
// seconds since the waves started; reduced motion holds one still pose.
class APP_EXPORT AudioDetectionPainter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double time READ time WRITE setTime NOTIFY changed)
    Q_PROPERTY(QString mode READ mode WRITE setMode NOTIFY changed)
    Q_PROPERTY(bool reducedMotion READ reducedMotion WRITE setReducedMotion NOTIFY changed)

public:
    explicit AudioDetectionPainter(QQuickItem* parent = nullptr);

    double time() const { return m_time; }
    void setTime(double seconds);
    QString mode() const { return m_mode; }
    void setMode(const QString& mode);
    bool reducedMotion() const { return m_reduced; }
    void setReducedMotion(bool reduced);

    // The waves' phases (0..1) at `time`: fixed quarters or fifths when reduced.
    static QList<double> phases(bool combined, double time, bool reduced);
    // Eased growth of a wave at phase p.
    static double grown(double phase);
    // A ring's stroke about its centre: `radius` and the shorter side `side` of the canvas.
    static QGradientStops independentWaveStops(double radius, double side, double alpha);
    static QGradientStops combinedWaveStops(double alpha);
    // A source's glow at pulse q (0..1).
    static QGradientStops sourceGlowStops(double pulse);
    static double pulse(double time, double delay, bool reduced);

    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    void drawIndependentWave(QPainter* painter, QPointF centre, double side, double phase) const;
    void drawCombinedWave(QPainter* painter, QPointF centre, double side, double phase) const;
    void drawSource(QPainter* painter, QPointF centre, double delay = 0) const;

    double m_time = 0;
    QString m_mode = QStringLiteral("separate");
    bool m_reduced = false;
};
