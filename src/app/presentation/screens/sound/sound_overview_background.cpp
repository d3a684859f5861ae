/*
 * Paints the backdrop in two layers, a gradient and then quarter rings on top. The setters store a
 * value and schedule a repaint; paint() takes the ring geometry from rings(), which depends on its
 * arguments alone. The phase is supplied from outside, as nothing here advances it.
 */
#include "presentation/screens/sound/sound_overview_background.h"
#include <QPainter>
#include <QRadialGradient>
#include <QLinearGradient>
#include <cmath>

SoundOverviewBackground::SoundOverviewBackground(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void SoundOverviewBackground::setActive(bool active) {
    if (m_active == active) return;
    m_active = active;
    emit activeChanged();
    update();
}

void SoundOverviewBackground::setPhase(double phase) {
    if (m_phase == phase) return;
    m_phase = phase;
    emit phaseChanged();
    if (m_active) update();  // the still rings ignore the phase
}

QList<SoundOverviewBackground::Ring> SoundOverviewBackground::rings(bool active, double phase, double width,
                                                                    double height) {
    QList<Ring> out;
    if (active) {
        for (int i = 0; i < 5; ++i) {
            // The rings are a fifth of a cycle apart and wrap at 1. With phase 0.5 on a 400 × 800
            // page, ring 3 has t = 0.1, radius 78 and opacity about 0.056; opacity is 0 at t = 0
            // and nears 0 at t = 1, which hides the jump back.
            const double t = std::fmod(i / 5.0 + phase, 1.0);
            out << Ring{t * std::max(width, height) * 0.55 + 34, std::sin(t * M_PI) * 0.18};
        }
    } else {
        // Fixed radii of 82, 140, 198 and 256, whatever the page size.
        for (int i = 0; i < 4; ++i) out << Ring{82.0 + 58.0 * i, 0.05};
    }
    return out;
}

void SoundOverviewBackground::paint(QPainter* painter) {
    const double w = width();
    const double h = height();
    painter->setRenderHint(QPainter::Antialiasing);
    if (m_active) {
        QLinearGradient wash(0, 0, 0, h);
        wash.setColorAt(0, QColor(0x0B, 0x24, 0x4A));
        wash.setColorAt(0.6, QColor(0x04, 0x0C, 0x1A));
        wash.setColorAt(1, Qt::black);
        painter->fillRect(QRectF(0, 0, w, h), wash);
    } else {
        painter->fillRect(QRectF(0, 0, w, h), Qt::black);
        QRadialGradient glow(QPointF(w * 0.5, h * 0.08), std::max(w, h) * 0.5);
        glow.setColorAt(0, QColor(0x1A, 0x22, 0x30));
        glow.setColorAt(1, QColor(0, 0, 0, 0));
        painter->fillRect(QRectF(0, 0, w, h), glow);
    }
    // The rings open up and to the left around a centre past the right edge, near the bottom.
    const QPointF centre(w + 24, h * 0.86);
    for (const Ring& ring : rings(m_active, m_phase, w, h)) {
        QColor colour = m_active ? QColor(0x2A, 0x73, 0xFF) : QColor(Qt::white);
        // A negative phase can give a negative sine, which the clamp turns into an invisible ring.
        colour.setAlphaF(std::clamp(ring.opacity, 0.0, 1.0));
        painter->setPen(QPen(colour, 1.2));
        painter->setBrush(Qt::NoBrush);
        const QRectF box(centre.x() - ring.radius, centre.y() - ring.radius, 2 * ring.radius, 2 * ring.radius);
        // Angles are in sixteenths of a degree, counterclockwise from three o'clock: from twelve
        // to nine, the upper left quarter.
        painter->drawArc(box, 90 * 16, 90 * 16);
    }
}
#include "moc_sound_overview_background.cpp"
