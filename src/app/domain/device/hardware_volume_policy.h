#pragma once
#include "app_export.h"
#include "domain/settings/device_audio_state.h"
#include <optional>

enum class HardwareVolumeReadiness { loading, unavailable, adjustable };

// What a hardware volume key does to the player's raw volume (0…64, dB = raw − 64).
struct APP_EXPORT HardwareVolumePolicy {
    // One raw step up (+1) or down (−1) under the dB limit; none at either end.
    static std::optional<double> nextRawVolume(int step, double currentRaw, double limitDb);
    // The raw volume the player reported; none when absent or unreadable.
    static std::optional<double> currentRawVolume(const DeviceAudioState& audio);
    // Whether the player has said whether its volume may change (it has a route and a verdict).
    static bool volumePermissionKnown(const DeviceAudioState& audio);
    static HardwareVolumeReadiness readiness(const DeviceAudioState& audio, bool canAdjust);
};
