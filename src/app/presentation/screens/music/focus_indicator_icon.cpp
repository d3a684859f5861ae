/*
 * Paints a crosshair in a fixed 20-unit design box and lets the painter's scale fit it to the
 * item's width. The drawing itself is static, so it needs only a painter and a width, not an item.
 */
#include "presentation/screens/music/focus_indicator_icon.h"
#include <QPainter>

FocusIndicatorIcon::FocusIndicatorIcon(QQuickItem* parent) : SquarePaintedIcon(20, parent) {}

void FocusIndicatorIcon::paint(QPainter* painter) { paintIndicator(*painter, width()); }

void FocusIndicatorIcon::paintIndicator(QPainter& painter, qreal paintedWidth) {
    const QColor colour(0xA5, 0xAE, 0xB5);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Both axes scale by the width: at 40 wide everything doubles, including the ring's 1-unit
    // pen.
    painter.scale(paintedWidth / 20.0, paintedWidth / 20.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QPointF(10, 10), 1, 1);
    for (const QRectF& bar : {QRectF(QPointF(9.5, 2.5), QPointF(10.5, 7.5)), QRectF(QPointF(9.5, 12.5), QPointF(10.5, 17.5)),
                              QRectF(QPointF(2.5, 9.5), QPointF(7.5, 10.5)), QRectF(QPointF(12.5, 9.5), QPointF(17.5, 10.5))})
        painter.drawRoundedRect(bar, 0.25, 0.25);
    // The ring is stroked last, over the ticks: its line covers radius 5.5 to 6.5, within their
    // 2.5 to 7.5.
    QPen ring(colour, 1);
    ring.setCapStyle(Qt::RoundCap);
    painter.setPen(ring);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(10, 10), 6, 6);
    painter.restore();
}
#include "moc_focus_indicator_icon.cpp"
