/*
 * Draws a horizontal track, its filled part and a row of step dots in a painted Qt Quick item. The
 * setters store a value and emit changed() when it differs; the constructor ties that signal to
 * update(), so setters don't schedule painting themselves. paint() then derives the geometry from
 * the item's current size and the stored step, fill and motion flag. The static helpers use
 * nothing but their arguments.
 */
#include "calibration_progress_painter.h"
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace {
const QColor kAccent(0x2A, 0x73, 0xFF);
// The value is ARGB, with alpha 0x61 (about 0.38). fromRgba() keeps it, while the plain QRgb
// constructor would make the line opaque.
const QColor kTrack = QColor::fromRgba(0x6178869C);
const QColor kHollowFill(0x11, 0x16, 0x20);
const QColor kHollowEdge(0x45, 0x50, 0x64);
const QColor kCurrentEdge(0xA5, 0xC2, 0xFF);
const QColor kStillRing(0x66, 0xA0, 0xFF);
}  // namespace

CalibrationProgressPainter::CalibrationProgressPainter(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &CalibrationProgressPainter::changed, this, [this] { update(); });
}

void CalibrationProgressPainter::setCurrentStep(int step) {
    // The step is stored unclamped and paint() clamps it: with 9 stored, currentStep() returns 9
    // and dot 5 is drawn as current.
    if (step == m_step) return;
    m_step = step;
    emit changed();
}

void CalibrationProgressPainter::setFill(double fill) {
    // NaN must go before the clamp, which would let it through; it would then never equal m_fill,
    // and repeated writes would keep repainting. Infinity also becomes 0, not 1.
    fill = std::clamp(std::isfinite(fill) ? fill : 0.0, 0.0, 1.0);
    if (fill == m_fill) return;
    m_fill = fill;
    emit changed();
}

void CalibrationProgressPainter::setReduceMotion(bool on) {
    if (on == m_reduceMotion) return;
    m_reduceMotion = on;
    emit changed();
}

double CalibrationProgressPainter::completion(int step) {
    if (step < 0) return 0;
    if (step > kSteps - 1) return 1;
    return step / double(kSteps - 1);
}

double CalibrationProgressPainter::nodeX(int index, double width) {
    // Six dots make five gaps: at width 306 they are 58.8 apart and dot 2 sits at 123.6.
    return kInset + index * (width - 2 * kInset) / (kSteps - 1);
}

QString CalibrationProgressPainter::percentText(double overallProgress) {
    const double p = std::isfinite(overallProgress) ? std::clamp(overallProgress, 0.0, 1.0) : 0.0;
    return QString::number(std::lround(p * 100)) + QLatin1Char('%');
}

void CalibrationProgressPainter::paint(QPainter* painter) {
    const double w = width();
    const double h = height();
    if (w <= kInset || h <= 0) return;
    painter->setRenderHint(QPainter::Antialiasing);
    const double y = h / 2;
    const double length = w - 2 * kInset;
    const int current = clampedStep(m_step);

    painter->setPen(QPen(kTrack, 1.5));
    painter->drawLine(QPointF(kInset, y), QPointF(w - kInset, y));
    const double x = kInset + length * m_fill;
    // A zero-length line would still leave a mark, because the default pen cap is square.
    if (x > kInset) {
        painter->setPen(QPen(kAccent, 1.5));
        painter->drawLine(QPointF(kInset, y), QPointF(x, y));
    }

    for (int i = 0; i < kSteps; ++i) {
        const QPointF c(nodeX(i, w), y);
        if (i == current) {
            if (m_reduceMotion) {
                QColor ring = kStillRing;
                ring.setAlphaF(0.1976f);
                painter->setPen(QPen(ring, 1.25));
                painter->setBrush(Qt::NoBrush);
                painter->drawEllipse(c, 18.04, 18.04);
                QColor halo = kAccent;
                halo.setAlphaF(0.56f * 0.35f);
                painter->setPen(Qt::NoPen);
                painter->setBrush(halo);
                painter->drawEllipse(c, 9.0, 9.0);
            }
            painter->setPen(QPen(kCurrentEdge, 1));
            painter->setBrush(kAccent);
            painter->drawEllipse(c, 5.5, 5.5);
            continue;
        }
        const bool filled = i < current;
        painter->setPen(Qt::NoPen);
        painter->setBrush(filled ? kAccent : kHollowFill);
        painter->drawEllipse(c, 4.0, 4.0);
        painter->setPen(QPen(filled ? kAccent : kHollowEdge, 1));
        painter->setBrush(Qt::NoBrush);
        // Radius 3.5 with a 1 px pen covers 3 to 4, so the edge stays within the disc just
        // painted.
        painter->drawEllipse(c, 3.5, 3.5);
    }
}
#include "moc_calibration_progress_painter.cpp"
