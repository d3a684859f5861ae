/*
 * Paints the disc as a gradient-filled ring with two outlines, all sized from one unit so it
 * scales with the box. The item's paint passes its full bounds to the static routine, which needs
 * no item.
 */
#include "presentation/widgets/optical_disc_icon.h"
#include <QConicalGradient>
#include <QPainter>
#include <QPainterPath>

OpticalDiscIcon::OpticalDiscIcon(QQuickItem* parent) : SquarePaintedIcon(40, parent) {}

void OpticalDiscIcon::paint(QPainter* painter) { paintDisc(*painter, QRectF(0, 0, width(), height())); }

void OpticalDiscIcon::paintDisc(QPainter& painter, const QRectF& box) {
    // The design is 42 units across: an 84 px box gives u = 2 and an outer radius of 35, centred
    // even when the box is not square.
    const qreal u = std::min(box.width(), box.height()) / 42.0;
    if (u <= 0) return;
    const QPointF c = box.center();
    const qreal outer = 17.5 * u;
    const qreal inner = 4.65 * u;
    QPainterPath disc;
    // Odd-even filling leaves the inner circle, enclosed twice, as a see-through hole.
    disc.setFillRule(Qt::OddEvenFill);
    disc.addEllipse(c, outer, outer);
    disc.addEllipse(c, inner, inner);

    // Sweep from angle 0 clockwise, as a screen angle grows; QConicalGradient
    // runs counter-clockwise, so the stops are mirrored.
    QConicalGradient sweep(c, 0);
    // The first and last colours match, so the sweep closes without a seam.
    const QList<QPair<qreal, QColor>> stops = {{0.0, QColor(0xB1, 0xB2, 0xB5)},    {0.0993, QColor(0xD4, 0xD4, 0xD4)},
                                               {0.3556, QColor(0x82, 0x85, 0x8B)}, {0.5949, QColor(0xD4, 0xD4, 0xD4)},
                                               {0.8637, QColor(0x82, 0x85, 0x8B)}, {1.0, QColor(0xB1, 0xB2, 0xB5)}};
    for (const auto& [at, colour] : stops) sweep.setColorAt(1.0 - at, colour);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(sweep);
    painter.drawPath(disc);
    painter.setBrush(Qt::NoBrush);
    // Outlines come after the fill, which would otherwise cover their inner halves.
    painter.setPen(QPen(QColor(0xDE, 0xDE, 0xDE), u));
    painter.drawEllipse(c, outer, outer);
    painter.drawEllipse(c, inner, inner);
    painter.restore();
}
#include "moc_optical_disc_icon.cpp"
