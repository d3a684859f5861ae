/*
 * Paints two small marks, a set of equaliser bars and a fading ring, each in a single colour. The
 * setters repaint only on a real change, and the static functions work out the shapes from a box
 * alone, so paint() just sets up the painter and draws them. Nothing here advances the frame or
 * turns the ring.
 */
#include "presentation/widgets/cover_marks.h"
#include <QConicalGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <array>

CoverEqBars::CoverEqBars(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void CoverEqBars::setColor(const QColor& color) {
    if (color == m_color) return;
    m_color = color;
    emit colorChanged();
    update();
}

void CoverEqBars::setFrame(int frame) {
    // The second modulo brings negative frames into range: -1 gives -1, then 3, so it shows the
    // last frame.
    const int f = ((frame % kFrames) + kFrames) % kFrames;
    if (f == m_frame) return;
    m_frame = f;
    emit frameChanged();
    update();
}

QList<int> CoverEqBars::heights(int frame) {
    static constexpr std::array<std::array<int, 3>, kFrames> table{{{5, 9, 7}, {8, 5, 10}, {10, 7, 5}, {6, 10, 8}}};
    const auto& row = table[std::size_t(((frame % kFrames) + kFrames) % kFrames)];
    return {row[0], row[1], row[2]};
}

QList<QRectF> CoverEqBars::bars(const QSizeF& box, int frame) {
    const qreal side = qMin(box.width(), box.height());
    // Written as a negation so that a NaN size is refused as well.
    if (!(side > 0)) return {};
    // In a 48 by 24 box u is 2 and x0 is 12. The first bar of frame 0, 5 units high, starts at x
    // 14 and y 12 and measures 4 by 10. The bars share a baseline at unit 11.
    const qreal u = side / 12;
    const qreal x0 = (box.width() - 12 * u) / 2;
    const qreal y0 = (box.height() - 12 * u) / 2;
    static constexpr std::array<int, 3> columns{1, 5, 9};
    const QList<int> h = heights(frame);
    QList<QRectF> out;
    for (int i = 0; i < 3; ++i)
        out << QRectF(x0 + columns[std::size_t(i)] * u, y0 + (11 - h.at(i)) * u, 2 * u, h.at(i) * u);
    return out;
}

void CoverEqBars::paint(QPainter* painter) {
    const QList<QRectF> rects = bars(size(), m_frame);
    if (rects.isEmpty()) return;
    const qreal u = qMin(width(), height()) / 12;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_color);
    // A radius of u is half the bar's width, which makes the ends fully round.
    for (const QRectF& r : rects) painter->drawRoundedRect(r, u, u);
}

CoverPreparingRing::CoverPreparingRing(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void CoverPreparingRing::setColor(const QColor& color) {
    if (color == m_color) return;
    m_color = color;
    emit colorChanged();
    update();
}

QRectF CoverPreparingRing::ringBox(const QSizeF& box) {
    if (!(qMin(box.width(), box.height()) > 0)) return {};
    // The inset of 2 is half of kStroke, so the stroke's outer edge meets the item's edge and is
    // not cut off.
    return QRectF(QPointF(0, 0), box).adjusted(2, 2, -2, -2);
}

void CoverPreparingRing::paint(QPainter* painter) {
    const QRectF ring = ringBox(size());
    if (ring.isNull()) return;
    // Qt's conical gradient runs counter-clockwise from 3 o'clock; the ring
    // fades clockwise from transparent to solid, so the stops are mirrored.
    QConicalGradient gradient(ring.center(), 0);
    QColor clear = m_color, faint = m_color;
    clear.setAlphaF(0);
    faint.setAlphaF(0.4f);
    gradient.setColorAt(0.0, m_color);
    gradient.setColorAt(0.5, faint);
    gradient.setColorAt(1.0, clear);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(QBrush(gradient), kStroke, Qt::SolidLine, Qt::FlatCap));
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(ring);
}
#include "moc_cover_marks.cpp"
