/*
 * Draws the equalizer bands as a polyline over a grid. points() maps levels to coordinates without
 * touching the item, and paint() converts the stored variants to integers before calling it.
 */
#include "presentation/screens/sound/tone_eq_curve.h"
#include <QPainter>
#include <QPainterPath>

ToneEqCurve::ToneEqCurve(QQuickItem* parent) : QQuickPaintedItem(parent) {
    // The two colour properties also notify through bandsChanged, so this one connection repaints
    // for them as well.
    connect(this, &ToneEqCurve::bandsChanged, this, [this] { update(); });
}

void ToneEqCurve::setBands(const QVariantList& bands) {
    if (m_bands == bands) return;
    m_bands = bands;
    emit bandsChanged();
}

QList<QPointF> ToneEqCurve::points(const QList<int>& levels, double width, double height) {
    QList<QPointF> out;
    const qsizetype n = levels.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A single band sits at x = 0, which avoids dividing by zero.
        const double x = n > 1 ? i * width / double(n - 1) : 0;
        // On a height of 100, level 12 lands at y = 8, 0 at 50 and -12 at 92.
        out << QPointF(x, height / 2 - (levels.at(i) / 12.0) * height * 0.42);
    }
    return out;
}

void ToneEqCurve::paint(QPainter* painter) {
    const double w = width();
    const double h = height();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(m_gridColor, 1));
    for (int i = 0; i <= 4; ++i) painter->drawLine(QPointF(0, i * h / 4), QPointF(w, i * h / 4));
    QList<int> levels;
    for (const QVariant& v : m_bands) levels << v.toInt();
    const auto pts = points(levels, w, h);
    if (pts.size() < 2) return;
    QPainterPath path(pts.first());
    for (qsizetype i = 1; i < pts.size(); ++i) path.lineTo(pts.at(i));
    painter->setPen(QPen(m_lineColor, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawPath(path);
}
#include "moc_tone_eq_curve.cpp"
