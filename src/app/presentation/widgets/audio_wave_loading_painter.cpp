/*
 * Draws four bars from a progress value: the setters store a changed value, signal it and schedule
 * a repaint, and paint() asks bars() for the geometry at the current item size.
 */
#include "presentation/widgets/audio_wave_loading_painter.h"
#include <QPainter>
#include <cmath>

AudioWaveLoadingPainter::AudioWaveLoadingPainter(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void AudioWaveLoadingPainter::setProgress(double progress) {
    if (progress == m_progress) return;
    m_progress = progress;
    emit progressChanged();
    update();
}

void AudioWaveLoadingPainter::setColor(const QColor& color) {
    if (color == m_color) return;
    m_color = color;
    emit colorChanged();
    update();
}

std::array<QRectF, 4> AudioWaveLoadingPainter::bars(double width, double height, double progress) {
    static constexpr double kOffsets[4] = {-1.5, -0.5, 0.5, 1.5};
    // Progress 1 wraps to phase 0, so the cycle closes without a jump; at 0.25 the crest is on bar
    // 2.
    const double phase = std::fmod(4.0 * progress, 4.0);
    const double barWidth = 0.1 * width;
    std::array<QRectF, 4> out;
    for (int i = 0; i < 4; ++i) {
        double d = std::abs(i - (3.0 - phase));
        // At phase 0, bar 0 is 3 away from bar 3 but becomes its neighbour at 1.
        if (d > 2) d = 4 - d;  // distance to the crest on a ring of four
        const double e = std::exp(-0.8 * d * d);
        const double half = (0.2 * height + e * (0.7 * height - 0.2 * height)) / 2;
        // For a width of 100 the centres lie at 20, 40, 60 and 80.
        const double cx = width / 2 + kOffsets[i] * 2 * barWidth;
        out[i] = QRectF(cx - barWidth / 2, height / 2 - half, barWidth, 2 * half);
    }
    return out;
}

void AudioWaveLoadingPainter::paint(QPainter* painter) {
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_color);
    for (const QRectF& bar : bars(width(), height(), m_progress)) {
        const double r = bar.width() / 2;
        painter->drawRoundedRect(bar, r, r);
    }
}
#include "moc_audio_wave_loading_painter.cpp"
