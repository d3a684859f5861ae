/*
 * Paints expanding, fading waves and pulsing dots as a pure function of time, mode and reduced
 * motion, so the same values give the same picture. A setter that changes something emits
 * changed(), which schedules a repaint. paint() asks phases() how far along the waves are, draws
 * them, and puts the sources on top. Wave sizes follow the shorter side of the item, while the
 * sources have fixed pixel sizes.
 */
#include "features/room_correction/wizard/audio_detection_painter.h"
#include <QPainter>
#include <QRadialGradient>
#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;

// The alpha byte in rgb is replaced, not multiplied, so the leading FF in the callers' colours has
// no effect.
QColor tinted(QRgb rgb, double alpha) {
    QColor c = QColor::fromRgba(rgb);
    c.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return c;
}
}  // namespace

AudioDetectionPainter::AudioDetectionPainter(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &AudioDetectionPainter::changed, this, [this] { update(); });
}

void AudioDetectionPainter::setTime(double seconds) {
    if (seconds == m_time) return;
    m_time = seconds;
    emit changed();
}

void AudioDetectionPainter::setMode(const QString& mode) {
    if (mode == m_mode) return;
    m_mode = mode;
    emit changed();
}

void AudioDetectionPainter::setReducedMotion(bool reduced) {
    if (reduced == m_reduced) return;
    m_reduced = reduced;
    emit changed();
}

QList<double> AudioDetectionPainter::phases(bool combined, double time, bool reduced) {
    const int count = combined ? 4 : 3;
    const double period = combined ? 3.8 : 4.2;
    QList<double> out;
    for (int i = 0; i < count; ++i) {
        if (reduced) {
            out.append(double(i + 1) / (count + 1));
        } else {
            // Waves are spaced evenly over one period: three waves at 2.1 s of 4.2 stand at 0.5,
            // 0.83 and 0.17.
            const double p = std::fmod(double(i) / count + time / period, 1.0);
            // fmod keeps the sign, so a negative time would give a negative phase; adding 1 brings
            // it back into range.
            out.append(p < 0 ? p + 1 : p);
        }
    }
    return out;
}

double AudioDetectionPainter::grown(double phase) {
    // Fast at first and slower towards the end: phase 0.5 has already reached about 0.69 of the
    // growth.
    return 1.0 - std::pow(1.0 - phase, 1.7);
}

// Stops are fractions of the outer radius, so the gradient must be made with radius + 0.028 *
// side. For side 100 and radius 10 the band runs from 7.2 to 12.8, and the colour starts at 7.2 /
// 12.8 = 0.56.
QGradientStops AudioDetectionPainter::independentWaveStops(double radius, double side, double alpha) {
    const double outer = radius + 0.028 * side;
    const double inner = std::max(radius - 0.028 * side, 0.0);
    const double band = outer - inner;
    return {{0.0, Qt::transparent},
            {inner / outer, Qt::transparent},
            {(inner + 0.4 * band) / outer, tinted(0xFF193052, 0.2 * alpha)},
            {(inner + 0.72 * band) / outer, tinted(0xFF305B91, alpha)},
            {1.0, Qt::transparent}};
}

// Needs no radius, as the ring is a fixed share of the disc: the inner 58 percent stays clear.
QGradientStops AudioDetectionPainter::combinedWaveStops(double alpha) {
    return {{0.0, Qt::transparent},
            {0.58, Qt::transparent},
            {0.76, tinted(0xFF4A8CFF, 0.35 * alpha)},
            {0.9, tinted(0xFF71C7FF, alpha)},
            {1.0, Qt::transparent}};
}

QGradientStops AudioDetectionPainter::sourceGlowStops(double pulse) {
    return {{0.0, tinted(0xFF71B8FF, 0.16 + 0.12 * pulse)},
            {0.38, tinted(0xFF2A73FF, 0.10 + 0.08 * pulse)},
            {1.0, Qt::transparent}};
}

double AudioDetectionPainter::pulse(double time, double delay, bool reduced) {
    // Swings between 0 and 1 about every 1.7 s; reduced motion holds the middle value.
    return reduced ? 0.5 : (std::sin(3.7 * (time + delay)) + 1) / 2;
}

void AudioDetectionPainter::paint(QPainter* painter) {
    const double w = width();
    const double h = height();
    const double side = std::min(w, h);
    if (side <= 0) return;
    painter->setRenderHint(QPainter::Antialiasing);
    // Any other mode text is drawn as two separate speakers.
    if (m_mode == QLatin1String("combined")) {
        const QPointF centre(w / 2, h / 2);
        for (double p : phases(true, m_time, m_reduced))
            drawCombinedWave(painter, centre, side, p);
        drawSource(painter, centre);
        return;
    }
    const QPointF left(0.29 * w, 0.37 * h);
    const QPointF right(0.71 * w, 0.37 * h);
    for (double p : phases(false, m_time, m_reduced)) {
        drawIndependentWave(painter, left, side, p);
        drawIndependentWave(painter, right, side, p);
    }
    drawSource(painter, left);
    // The delay is added to the time, so the right source runs 0.16 s ahead of the left one.
    drawSource(painter, right, 0.16);
}

void AudioDetectionPainter::drawIndependentWave(QPainter* painter, QPointF centre, double side, double phase) const {
    // The sine is 0 at phases 0 and 1, which hides the jump when a wave wraps round to its start;
    // it peaks at 0.3 halfway.
    const double alpha = 0.3 * std::sin(kPi * phase);
    if (alpha <= 0.002) return;
    const double radius = side * (0.045 + 0.2 * grown(phase));
    QRadialGradient gradient(centre, radius + 0.028 * side);
    gradient.setStops(independentWaveStops(radius, side, alpha));
    painter->setBrush(Qt::NoBrush);
    // The pen, 0.052 * side wide, is slightly narrower than the gradient's band of 0.056, so the
    // stroke lies within the coloured stops.
    painter->setPen(QPen(QBrush(gradient), 0.052 * side, Qt::SolidLine, Qt::RoundCap));
    painter->drawEllipse(centre, radius, radius);
}

void AudioDetectionPainter::drawCombinedWave(QPainter* painter, QPointF centre, double side, double phase) const {
    const double alpha = 0.18 * std::sin(kPi * phase);
    if (alpha <= 0.002) return;
    // Grows from 0.09 to at most 0.47 of the side, so the disc stays within the item around its
    // centre.
    const double radius = side * (0.09 + 0.38 * grown(phase));
    QRadialGradient gradient(centre, radius);
    gradient.setStops(combinedWaveStops(alpha));
    painter->setPen(Qt::NoPen);
    painter->setBrush(gradient);
    painter->drawEllipse(centre, radius, radius);
}

void AudioDetectionPainter::drawSource(QPainter* painter, QPointF centre, double delay) const {
    const double q = pulse(m_time, delay, m_reduced);
    QRadialGradient glow(centre, 11 + 5 * q);
    glow.setStops(sourceGlowStops(q));
    painter->setPen(Qt::NoPen);
    painter->setBrush(glow);
    // Drawn larger than the glow's radius of 11 to 16: the gradient is transparent from there on,
    // so no hard edge shows.
    painter->drawEllipse(centre, 17 + 2 * q, 17 + 2 * q);
    const double core = 2.2 + 1.8 * q;
    painter->setBrush(tinted(0xFF2A73FF, 0.42 + 0.22 * q));
    painter->drawEllipse(centre, core, core);
    // The fill must be off before the outline is drawn, or the core would be tinted a second time.
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(tinted(0xFFD6EBFF, 0.42), 1));
    painter->drawEllipse(centre, core, core);
}
#include "moc_audio_detection_painter.cpp"
