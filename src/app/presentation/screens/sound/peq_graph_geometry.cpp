/*
 * Converts between frequency and gain values and points of the plot, on a logarithmic frequency
 * axis and a linear gain axis. Pointer input runs from box point through plotPosition to
 * nearestBand and dragged; handles go the other way through handleCentre. It keeps no state beyond
 * the box size and fmax, so both directions agree only when built from the same two.
 */
#include "presentation/screens/sound/peq_graph_geometry.h"
#include <algorithm>
#include <cmath>
#include <limits>

double PeqGraphGeometry::xOf(double f) const {
    // With fmax 20000 and a 900-wide plot, 200 Hz gives log(10) / log(1000) * 900 = 300. The
    // result isn't clamped: below 20 Hz it is negative.
    return std::log(f / kMinFrequencyHz) / std::log(fmax / kMinFrequencyHz) * plotWidth();
}

double PeqGraphGeometry::frequencyAt(double x) const {
    const double w = plotWidth();
    return kMinFrequencyHz * std::pow(fmax / kMinFrequencyHz, w > 0 ? x / w : 0);
}

double PeqGraphGeometry::yOf(double g) const { return plotHeight() / 2 - g * plotHeight() / (2 * kGainRangeDb); }

double PeqGraphGeometry::gainAt(double y) const {
    const double h = plotHeight();
    return h > 0 ? (h / 2 - y) * (2 * kGainRangeDb) / h : 0;
}

QPointF PeqGraphGeometry::plotPosition(QPointF p) const {
    return {std::clamp(p.x() - kLeft, 0.0, plotWidth()), std::clamp(p.y() - kTop, 0.0, plotHeight())};
}

QPointF PeqGraphGeometry::handleCentre(const PeqBand& band) const {
    const double x = std::clamp(xOf(std::clamp(band.frequencyHz, kMinFrequencyHz, fmax)), 0.0, plotWidth());
    // The inner max keeps the upper bound from falling below 9 in a very low plot; std::clamp
    // needs ordered bounds.
    const double y = std::clamp(yOf(band.gainDb), 9.0, std::max(9.0, plotHeight() - 10));
    return {x, y};
}

int PeqGraphGeometry::nearestBand(const PeqPreset& preset, EqEditorMode mode, QPointF p) const {
    int best = 0;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (int i = 0; i < preset.bands.size(); ++i) {
        const PeqBand& b = preset.bands[i];
        if (mode == EqEditorMode::Parametric && !b.enabled) continue;
        const double d = std::hypot(xOf(b.frequencyHz) - p.x(), yOf(b.gainDb) - p.y());
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

PeqBand PeqGraphGeometry::dragged(const PeqBand& band, EqEditorMode mode, QPointF p) const {
    const double w = plotWidth();
    const double frequency =
        mode == EqEditorMode::Graphic
            ? band.frequencyHz
            : std::clamp(frequencyAt(std::clamp(w > 0 ? p.x() / w : 0, 0.0, 1.0) * w), kMinFrequencyHz, fmax);
    const double gain =
        PeqBand::carriesGain(band.type) ? std::clamp(gainAt(p.y()), -kGainRangeDb, kGainRangeDb) : 0.0;
    return band.copyWith({.frequencyHz = frequency, .gainDb = gain});
}

double PeqGraphGeometry::boxHeightFor(double windowHeight) { return windowHeight >= 800 ? 154 : 140; }

QList<QPair<double, QString>> PeqGraphGeometry::frequencyLabels(double fmax) {
    QList<QPair<double, QString>> labels;
    for (double v : {20.0, 100.0, 1000.0, 10000.0, fmax}) {
        if (v > fmax) continue;
        labels.append({v, v >= 1000 ? QString::number(std::round(v / 1000)) + u'k' : QString::number(std::round(v))});
    }
    return labels;
}

double PeqGraphGeometry::maximumFrequencyFor(qint64 sampleRateHz) {
    if (sampleRateHz < 1) return 20000;
    // 44100 Hz gives 20000 and 32000 Hz gives 16000.
    return std::min(double(sampleRateHz) / 2, 20000.0);
}
