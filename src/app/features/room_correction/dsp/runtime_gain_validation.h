#pragma once
#include "app_export.h"
#include <vector>

// The designed pair as the player runs it: re-sampled to each of its output
// rates, behind the preamp that covers the worst boost.
namespace RuntimeGainValidation {

struct Validation {
    double worstPeakDb = 0;
    int worstPeakRate = 0;
    double minimumReferenceDb = 0;
    int minimumReferenceRate = 0;
    double channelDeltaDb = 0;
    bool safe = false;
};

inline constexpr int kOutputRates[] = {44100, 48000, 88200, 96000, 176400, 192000};

APP_EXPORT std::vector<double> prepareRuntimeTaps(const std::vector<double>& taps, int outputRate);
APP_EXPORT int preampMillibelsForPeak(double peakDb);
// No boost above 2.7 dB, a preamp that costs at most 3 dB of reference level,
// channels within 0.5 dB of each other.
APP_EXPORT bool isSafe(double worstPeakDb, double minimumReferenceDb, double channelDeltaDb);
APP_EXPORT Validation validateRuntimePair(const std::vector<double>& left, const std::vector<double>& right);

}  // namespace RuntimeGainValidation
