#pragma once
#include "app_export.h"
#include "features/room_correction/presentation/room_report_panel_controller.h"
#include <QColor>
#include <QQuickPaintedItem>
#include <QRectF>
#include <qqmlregistration.h>

// The report panel's two charts: the low-frequency response (measured,
// position band, predicted) and the correction filter's gain.
class APP_EXPORT RoomReportChart : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool gain READ gain WRITE setGain NOTIFY changed)
    Q_PROPERTY(QVariantMap curves READ curves WRITE setCurves NOTIFY changed)
    Q_PROPERTY(QColor gridColor MEMBER m_gridColor NOTIFY changed)
    Q_PROPERTY(QColor labelColor MEMBER m_labelColor NOTIFY changed)

public:
    explicit RoomReportChart(QQuickItem* parent = nullptr);

    bool gain() const { return m_gain; }
    void setGain(bool gain);
    QVariantMap curves() const { return m_curvesVariant; }
    void setCurves(const QVariantMap& curves);
    void paint(QPainter* painter) override;

    // The plot area inside the chart's labels.
    static QRectF plotArea(QSizeF size, bool gain);
    // Logarithmic 20 Hz–1 kHz axis, clamped at both ends.
    static double frequencyX(double hz, const QRectF& plot);
    // Response: +12 dB at the top, −12 at the bottom; gain: 0 at the top, −6 at the bottom.
    static double responseY(double db, const QRectF& plot);
    static double gainY(double db, const QRectF& plot);

signals:
    void changed();

private:
    void paintResponse(QPainter* p, const QRectF& plot);
    void paintGain(QPainter* p, const QRectF& plot);
    void paintGrid(QPainter* p, const QRectF& plot, const QList<double>& levels, double (*y)(double, const QRectF&));

    bool m_gain = false;
    QVariantMap m_curvesVariant;
    RoomReportCurveData m_data;
    QColor m_gridColor = QColor(255, 255, 255, 25);
    QColor m_labelColor = QColor(255, 255, 255, 178);
};
