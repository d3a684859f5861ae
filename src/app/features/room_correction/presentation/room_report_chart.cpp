/*
 * Draws one of two charts on a shared logarithmic frequency axis: levels in dB over a tinted low
 * band, or gain hanging from a 0 dB top line. A changed property emits changed(), which schedules
 * a repaint; paint() then works out the plot rectangle and passes it to paintResponse() or
 * paintGain(). Both turn hertz and decibels into pixels through the static axis functions, so
 * grid, band and curves line up.
 */
#include "features/room_correction/presentation/room_report_chart.h"
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {
constexpr double kFrequencies[] = {20, 40, 80, 160, 315, 600, 1000};
const char* const kFrequencyLabels[] = {"20", "40", "80", "160", "315", "600", "1k"};

// Joins the points (f[i], v[i]) by straight lines, with y choosing the vertical scale. Surplus
// entries of the longer list are ignored: 5 frequencies and 3 values give 3 points, and an empty
// list gives an empty path.
QPainterPath polyline(const QList<double>& f, const QList<double>& v, const QRectF& plot,
                      double (*y)(double, const QRectF&)) {
    QPainterPath path;
    const qsizetype n = std::min(f.size(), v.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF pt(RoomReportChart::frequencyX(f.at(i), plot), y(v.at(i), plot));
        if (i == 0) path.moveTo(pt);
        else path.lineTo(pt);
    }
    return path;
}

// 7 drawn, 4 gap, along each contour; the last piece cut at its end.
void drawDashed(QPainter* p, const QPainterPath& path) {
    const double length = path.length();
    // A path 25 long yields dashes 0–7, 11–18 and 22–25; an empty path has length 0 and draws
    // nothing.
    for (double start = 0; start < length; start += 11) {
        const double end = std::min(start + 7, length);
        QPainterPath piece;
        const int steps = 4;
        for (int i = 0; i <= steps; ++i) {
            // Five samples let a dash follow bends in the curve. The length is converted first
            // because QPainterPath looks points up by percentage.
            const QPointF pt = path.pointAtPercent(path.percentAtLength(start + (end - start) * i / steps));
            if (i == 0) piece.moveTo(pt);
            else piece.lineTo(pt);
        }
        p->drawPath(piece);
    }
}
}  // namespace

RoomReportChart::RoomReportChart(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &RoomReportChart::changed, this, [this] { update(); });
}

void RoomReportChart::setGain(bool gain) {
    if (m_gain == gain) return;
    m_gain = gain;
    emit changed();
}

void RoomReportChart::setCurves(const QVariantMap& curves) {
    if (m_curvesVariant == curves) return;
    m_curvesVariant = curves;
    m_data = RoomReportCurveData::fromVariant(curves);
    emit changed();
}

// The margins hold the level labels on the left and the frequency labels below. A 300 by 150 item
// gives x 31 to 292, with y 8 to 125 for the response and 7 to 126 for the gain. A tiny item gives
// a negative width or height, which paint() checks for.
QRectF RoomReportChart::plotArea(QSizeF size, bool gain) {
    const double top = gain ? 7 : 8;
    const double bottom = size.height() - (gain ? 24 : 25);
    return QRectF(QPointF(31, top), QPointF(size.width() - 8, bottom));
}

double RoomReportChart::frequencyX(double hz, const QRectF& plot) {
    // The axis spans log(50) because 1000 / 20 = 50: 20 Hz gives 0, about 141 Hz gives 0.5. Zero
    // and negative values have no logarithm and go to the left edge.
    const double t = hz > 0 ? std::clamp(std::log(hz / 20.0) / std::log(50.0), 0.0, 1.0) : 0.0;
    return plot.left() + plot.width() * t;
}

double RoomReportChart::responseY(double db, const QRectF& plot) {
    // +6 dB gives (12 - 6) / 24, a quarter of the way down.
    return plot.top() + (12 - std::clamp(db, -12.0, 12.0)) / 24 * plot.height();
}

double RoomReportChart::gainY(double db, const QRectF& plot) {
    // -3 dB gives 3 / 6, halfway down; a positive gain is drawn on the 0 dB line.
    return plot.top() + plot.height() * (-std::clamp(db, -6.0, 0.0)) / 6;
}

void RoomReportChart::paintGrid(QPainter* p, const QRectF& plot, const QList<double>& levels,
                                double (*y)(double, const QRectF&)) {
    QFont font = p->font();
    font.setPixelSize(12);
    p->setFont(font);
    for (double level : levels) {
        const double ly = y(level, plot);
        p->setPen(QPen(m_gridColor, 1));
        p->drawLine(QPointF(plot.left(), ly), QPointF(plot.right(), ly));
        p->setPen(m_labelColor);
        p->drawText(QPointF(0, ly - 6 + 4), QString::number(int(level)));
    }
    // 7 is the length of both label arrays, so an added frequency needs a label and a new count
    // here.
    for (int i = 0; i < 7; ++i) {
        const double lx = frequencyX(kFrequencies[i], plot);
        p->setPen(QPen(m_gridColor, 1));
        p->drawLine(QPointF(lx, plot.top()), QPointF(lx, plot.bottom()));
        p->setPen(m_labelColor);
        const QString label = QString::fromLatin1(kFrequencyLabels[i]);
        const double w = p->fontMetrics().horizontalAdvance(label);
        p->drawText(QPointF(lx - w / 2, plot.bottom() + 5 + p->fontMetrics().ascent()), label);
    }
}

void RoomReportChart::paint(QPainter* p) {
    const QRectF plot = plotArea(size(), m_gain);
    if (plot.width() <= 0 || plot.height() <= 0) return;
    p->setRenderHint(QPainter::Antialiasing);
    if (m_gain) paintGain(p, plot);
    else paintResponse(p, plot);
}

void RoomReportChart::paintResponse(QPainter* p, const QRectF& plot) {
    const RoomReportCurveData& d = m_data;
    // Fewer than two frequencies leave this chart blank, grid included; paintGain() draws its grid
    // before it checks.
    if (d.frequencyHz.size() < 2) return;
    p->save();
    p->setClipRect(plot);
    QColor band(0x2A, 0x73, 0xFF);
    band.setAlphaF(0.075);
    p->fillRect(QRectF(QPointF(frequencyX(40, plot), plot.top()), QPointF(frequencyX(300, plot), plot.bottom())), band);
    // The fade starts at alpha 0x14, about 0.078 and close to the band's 0.075, so the tint runs
    // on smoothly from 300 Hz.
    QLinearGradient fade(QPointF(frequencyX(300, plot), 0), QPointF(frequencyX(600, plot), 0));
    fade.setColorAt(0, QColor::fromRgba(0x142A73FF));
    fade.setColorAt(1, QColor::fromRgba(0x002A73FF));
    p->fillRect(QRectF(QPointF(frequencyX(300, plot), plot.top()), QPointF(frequencyX(600, plot), plot.bottom())), fade);
    // The clip must be lifted for the grid, whose labels lie outside the plot; it is set again for
    // the curves.
    p->restore();

    paintGrid(p, plot, {-12, -6, 0, 6, 12}, &RoomReportChart::responseY);

    p->save();
    p->setClipRect(plot);
    const qsizetype n = std::min({d.frequencyHz.size(), d.minimumDb.size(), d.maximumDb.size()});
    if (n >= 2) {
        QPainterPath variation;
        for (qsizetype i = 0; i < n; ++i) {
            const QPointF pt(frequencyX(d.frequencyHz.at(i), plot), responseY(d.maximumDb.at(i), plot));
            if (i == 0) variation.moveTo(pt);
            else variation.lineTo(pt);
        }
        // Back along the minimum from right to left, so the outline encloses the area between both
        // curves.
        for (qsizetype i = n - 1; i >= 0; --i) variation.lineTo(frequencyX(d.frequencyHz.at(i), plot), responseY(d.minimumDb.at(i), plot));
        variation.closeSubpath();
        QColor fill = QColor::fromRgb(0x9A, 0xA3, 0xB2);
        fill.setAlphaF(0.13);
        p->fillPath(variation, fill);
    }
    QPen measured(QColor::fromRgb(0x9A, 0xA3, 0xB2), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p->strokePath(polyline(d.frequencyHz, d.beforeDb, plot, &RoomReportChart::responseY), measured);
    p->setPen(QPen(QColor::fromRgb(0x4D, 0x98, 0xFF), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p->setBrush(Qt::NoBrush);
    drawDashed(p, polyline(d.frequencyHz, d.predictedDb, plot, &RoomReportChart::responseY));
    p->restore();
}

void RoomReportChart::paintGain(QPainter* p, const QRectF& plot) {
    const RoomReportCurveData& d = m_data;
    paintGrid(p, plot, {0, -3, -6}, &RoomReportChart::gainY);
    const qsizetype n = std::min(d.frequencyHz.size(), d.correctionDb.size());
    if (n < 2) return;
    p->save();
    p->setClipRect(plot);
    const QPainterPath curve = polyline(d.frequencyHz.first(n), d.correctionDb.first(n), plot, &RoomReportChart::gainY);
    QPainterPath area;
    area.moveTo(frequencyX(d.frequencyHz.first(), plot), gainY(0, plot));
    // connectPath adds the straight side from the 0 dB line to the curve's first point; the lineTo
    // after it drops the other side.
    area.connectPath(curve);
    area.lineTo(frequencyX(d.frequencyHz.at(n - 1), plot), gainY(0, plot));
    area.closeSubpath();
    QLinearGradient fill(QPointF(0, plot.top()), QPointF(0, plot.bottom()));
    fill.setColorAt(0, QColor::fromRgba(0x526FACFF));
    fill.setColorAt(1, QColor::fromRgba(0x0A6FACFF));
    p->fillPath(area, fill);
    p->strokePath(curve, QPen(QColor::fromRgb(0x6F, 0xAC, 0xFF), 2.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p->restore();
}
#include "moc_room_report_chart.cpp"
