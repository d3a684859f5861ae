/*
 * Converts between fractions, percentages and raw volumes, clamping out-of-range input instead of
 * rejecting it.
 */
#include "data/services/dac/dac_volume_scale.h"
#include <algorithm>
#include <cmath>

namespace DacVolumeScale {

int snapProtocolVolume(int value) {
    const int clamped = std::clamp(value, 0, kProtocolMax);
    // Rounds to the nearest step: 7 gives 5, 8 gives 10.
    return std::clamp(int(std::lround(clamped / 5.0)) * 5, 0, kProtocolMax);
}

int protocolVolumeFromFraction(double fraction) {
    // Clamping does not remove NaN, so non-finite input becomes 0, which ends as 600, the silent
    // end.
    const double f = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    return snapProtocolVolume(int(std::lround((1.0 - f) * kProtocolMax)));
}

QList<int> volumeSettingPayload(double fraction) {
    const int v = protocolVolumeFromFraction(fraction);
    // A fraction of 0.5 gives 300, sent as 4, 1, 44.
    return {4, (v >> 8) & 0xFF, v & 0xFF};
}

int percentToRaw(double percent) {
    const double p = std::isfinite(percent) ? std::clamp(percent, 0.0, 100.0) : 0.0;
    return protocolVolumeFromFraction(p / 100.0);
}

// Not snapped to steps: raw 150 gives 75 percent.
double rawToPercent(int raw) { return (1.0 - normalizeRaw(raw) / double(kProtocolMax)) * 100.0; }

int normalizeRaw(int raw) { return std::clamp(raw, 0, kProtocolMax); }

std::optional<int> legacyToProtocolRaw(std::optional<int> legacy) {
    if (!legacy) return std::nullopt;
    // 128 scales to about 301.2 and snaps to 300.
    const int l = std::clamp(*legacy, 0, 255);
    return int(std::lround(l / 255.0 * kProtocolMax / 5.0)) * 5;
}

}  // namespace DacVolumeScale
