/*
 * Predicts how a pair of filters behaves at each output rate and judges the result. Both channels'
 * taps are resampled to a rate and measured, and the worst peak, lowest reference level and widest
 * channel difference are kept across the rates. The preamp is then derived from the worst peak,
 * and the verdict rests on these figures together.
 */
#include "features/room_correction/dsp/runtime_gain_validation.h"
#include "features/room_correction/dsp/room_correction_dsp.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace RuntimeGainValidation {

std::vector<double> prepareRuntimeTaps(const std::vector<double>& taps, int outputRate) {
    // An empty list must leave here: below, n - 1 would be -1 and the clamps would have an upper
    // bound under their lower one.
    if (outputRate == RoomCorrectionDsp::kDesignRate || taps.empty()) return taps;
    const double ratio = double(outputRate) / RoomCorrectionDsp::kDesignRate;
    const auto n = (long long)taps.size();
    // 4096 taps become 3763 at 44100 Hz and 8192 at 96000 Hz. At 192000 Hz the cap holds the count
    // at 8192 instead of 16384, so the output spans the first half of the input.
    const long long count = std::clamp(RoomCorrectionDsp::roundHalfAway(double(n) * ratio), 1LL, 8192LL);
    std::vector<double> out(static_cast<std::size_t>(count));
    for (long long i = 0; i < count; ++i) {
        const double p = double(i) / ratio;
        const long long i0 = std::clamp((long long)std::floor(p), 0LL, n - 1);
        const long long i1 = std::clamp(i0 + 1, 0LL, n - 1);
        // Linear interpolation between two neighbours. Dividing by the ratio keeps the sum of the
        // taps, and so the gain, about level: at 96000 Hz there are twice as many taps, each half
        // as large.
        out[std::size_t(i)] = (taps[std::size_t(i0)] + (taps[std::size_t(i1)] - taps[std::size_t(i0)]) * (p - double(i0))) / ratio;
    }
    return out;
}

int preampMillibelsForPeak(double peakDb) {
    const double x = peakDb < 0 ? 0 : peakDb;
    // Adds 0.3 dB of headroom and rounds down, towards more attenuation: a peak of 1.234 dB gives
    // -153.4, so -154. A peak at or below 0 dB still gives -30.
    return int(std::clamp(std::floor(-(x + 0.3) * 100), -300.0, 0.0));
}

bool isSafe(double worstPeakDb, double minimumReferenceDb, double channelDeltaDb) {
    const double preampDb = preampMillibelsForPeak(worstPeakDb) / 100.0;
    // The extra 0.000001 absorbs rounding at the limits. With a peak of 2 dB the preamp is -2.3
    // dB, so the reference level may be no lower than -0.7 dB.
    return worstPeakDb <= 2.700001 && preampDb >= -3.000001 && preampDb + minimumReferenceDb >= -3.000001
           && channelDeltaDb <= 0.500001;
}

Validation validateRuntimePair(const std::vector<double>& left, const std::vector<double>& right) {
    Validation v;
    // Starting at the infinities lets the first measured rate replace both values.
    v.worstPeakDb = -std::numeric_limits<double>::infinity();
    v.minimumReferenceDb = std::numeric_limits<double>::infinity();
    for (const int rate : kOutputRates) {
        const auto l = RoomCorrectionDsp::responseStats(prepareRuntimeTaps(left, rate), rate);
        const auto r = RoomCorrectionDsp::responseStats(prepareRuntimeTaps(right, rate), rate);
        const double peak = std::max(l.peakDb, r.peakDb);
        if (peak > v.worstPeakDb) {
            v.worstPeakDb = peak;
            v.worstPeakRate = rate;
        }
        const double reference = std::min(l.referenceDb, r.referenceDb);
        if (reference < v.minimumReferenceDb) {
            v.minimumReferenceDb = reference;
            v.minimumReferenceRate = rate;
        }
        v.channelDeltaDb = std::max(v.channelDeltaDb, std::abs(l.referenceDb - r.referenceDb));
    }
    // The extremes may stem from different rates, so the verdict covers their worst combination.
    v.safe = isSafe(v.worstPeakDb, v.minimumReferenceDb, v.channelDeltaDb);
    return v;
}

}  // namespace RuntimeGainValidation
