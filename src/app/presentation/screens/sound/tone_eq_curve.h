#pragma once
#include "app_export.h"
#include <QColor>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QVariantList>
#include <qqmlregistration.h>

// The tone EQ's curve: straight segments through the ten band levels over a
// faint five-line grid.
class APP_EXPORT ToneEqCurve : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList bands READ bands WRITE setBands NOTIFY bandsChanged)
    Q_PROPERTY(QColor lineColor MEMBER m_lineColor NOTIFY bandsChanged)
    Q_PROPERTY(QColor gridColor MEMBER m_gridColor NOTIFY bandsChanged)

public:
    explicit ToneEqCurve(QQuickItem* parent = nullptr);

    QVariantList bands() const { return m_bands; }
    void setBands(const QVariantList& bands);

    // The curve's points on a width × height box, band 0 at the left.
    static QList<QPointF> points(const QList<int>& levels, double width, double height);
    void paint(QPainter* painter) override;

signals:
    void bandsChanged();

private:
    QVariantList m_bands;
    QColor m_lineColor = QColor(0x2A, 0x73, 0xFF);
    QColor m_gridColor = QColor(255, 255, 255, 28);
};
