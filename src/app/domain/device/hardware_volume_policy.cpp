/*
 * Computes the next raw volume for a key step and tells whether the volume can be adjusted yet.
 * Readiness first needs a known permission, then the caller's verdict, then a readable current
 * volume. Absent or unreadable data gives none or loading, not a guessed value.
 */
#include "domain/device/hardware_volume_policy.h"
#include "domain/settings/volume_adjust_policy.h"
#include <algorithm>
#include <cmath>

std::optional<double> HardwareVolumePolicy::nextRawVolume(int step, double currentRaw, double limitDb) {
    if (!std::isfinite(currentRaw) || !std::isfinite(limitDb)) return std::nullopt;
    // A limit of −10 dB gives a cap of 54: from 53.5 a step up yields 54, and from 54 it yields
    // none. A current value of 60 counts as 54, so a step down gives 53.
    const double cap = std::clamp(limitDb + 64, 0.0, 64.0);
    const double base = std::clamp(currentRaw, 0.0, cap);
    const double next = std::clamp(base + step, 0.0, cap);
    if (std::abs(next - base) < 0.001) return std::nullopt;
    return next;
}

std::optional<double> HardwareVolumePolicy::currentRawVolume(const DeviceAudioState& audio) {
    if (!audio.currentVolume) return std::nullopt;
    bool ok = false;
    const double v = audio.currentVolume->trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

bool HardwareVolumePolicy::volumePermissionKnown(const DeviceAudioState& audio) {
    if (audio.currentAudioOutput.value_or(QString()).trimmed().isEmpty()) return false;
    // canAdjustVolume and isAudioDirect count once reported, even as false;
    // digitalFixedVolumeEnabled counts only when true.
    const qint64 lock = audio.volumeLockReason.value_or(0);
    return lock == 1 || lock == 2 || VolumeAdjustPolicy::outputSupportsLocalVolume(audio) ||
           audio.digitalFixedVolumeEnabled.value_or(false) || audio.canAdjustVolume.has_value() ||
           audio.isAudioDirect.has_value();
}

HardwareVolumeReadiness HardwareVolumePolicy::readiness(const DeviceAudioState& audio, bool canAdjust) {
    if (!volumePermissionKnown(audio)) return HardwareVolumeReadiness::loading;
    if (!canAdjust) return HardwareVolumeReadiness::unavailable;
    return currentRawVolume(audio) ? HardwareVolumeReadiness::adjustable : HardwareVolumeReadiness::loading;
}
