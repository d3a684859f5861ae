#pragma once
#include "app_export.h"
#include "data/models/sound/eq_editor_mode.h"
#include "data/models/sound/peq_preset.h"
#include <QList>
#include <QPair>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <algorithm>

// Where the EQ response graph puts things, shared by painting and pointer
// input: a log-frequency axis from 20 Hz to fmax and ±12 dB, inside fixed
// margins of the box.
struct APP_EXPORT PeqGraphGeometry {
    static constexpr double kLeft = 28, kRight = 12, kTop = 6, kBottom = 20;
    static constexpr double kMinFrequencyHz = 20;
    static constexpr double kGainRangeDb = 12;

    QSizeF box;
    double fmax = 20000;

    double plotWidth() const { return std::max(0.0, box.width() - kLeft - kRight); }
    double plotHeight() const { return std::max(0.0, box.height() - kTop - kBottom); }

    double xOf(double frequencyHz) const;
    double frequencyAt(double x) const;
    double yOf(double gainDb) const;
    double gainAt(double y) const;
    // A pointer position in the box, as a point of the plot, clamped into it.
    QPointF plotPosition(QPointF boxPoint) const;
    // Clamped so the handle stays whole inside the plot.
    QPointF handleCentre(const PeqBand& band) const;
    // Nearest handle (unclamped) to `p`; disabled parametric bands cannot be
    // picked; ties go to the lower index; 0 when none counts.
    int nearestBand(const PeqPreset& preset, EqEditorMode mode, QPointF p) const;
    // `band` moved to plot point `p`: graphic bands keep their frequency,
    // pass and notch filters their zero gain.
    PeqBand dragged(const PeqBand& band, EqEditorMode mode, QPointF p) const;

    // 154 units from an 800-unit window up, else 140.
    static double boxHeightFor(double windowHeight);
    // Labels under the plot: 20, 100, 1k, 10k and fmax, none above fmax.
    static QList<QPair<double, QString>> frequencyLabels(double fmax);
    // The highest frequency drawn for a processing rate: half of it, at most
    // 20 kHz; 20 kHz for an unknown rate.
    static double maximumFrequencyFor(qint64 sampleRateHz);
};
