#pragma once
#include "app_export.h"
#include "data/models/sound/peq_preset.h"
#include <QList>
#include <optional>

// One second-order section of the Audio EQ Cookbook, normalised (a0 = 1).
struct APP_EXPORT PeqBiquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, a0 = 1;

    // None for an unknown type, a band at or above fs/2, or an unstable section.
    static std::optional<PeqBiquad> design(const PeqBand& band, double sampleRateHz);
    // Magnitude at `frequencyHz` in dB, never below the floor.
    double gainDb(double frequencyHz, double sampleRateHz) const;
    // The same from cos w, sin w, cos 2w and sin 2w, which every section of a
    // response shares at one frequency.
    double gainDbAt(double cw, double sw, double c2w, double s2w) const;
};

// A preset's sections designed once, so painting only sums them.
struct APP_EXPORT PeqPreparedResponse {
    double preampDb = 0;  // carried for the painter; not part of gainDb
    double sampleRateHz = 48000;
    QList<PeqBiquad> biquads;

    // Summed gain in dB; 0 outside 0..fs/2.
    double gainDb(double frequencyHz) const;
};

// The curve is for display only: the player filters on its own.
namespace PeqResponse {
inline constexpr double kFloorDb = -120.0;
APP_EXPORT double sampleRateFor(double rate);
APP_EXPORT PeqPreparedResponse prepare(const PeqPreset& preset, double sampleRate);
// Highest summed gain from 0 Hz to fs/2. Designs afresh at ~2050 points: keep
// it out of paint paths.
APP_EXPORT double peakGainDb(const PeqPreset& preset, double sampleRate);
// Minus the peak and 0.5 dB of margin, in the preamp's range.
APP_EXPORT double suggestedPreampDb(const PeqPreset& preset, double sampleRate);
}  // namespace PeqResponse
