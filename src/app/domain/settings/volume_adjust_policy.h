#pragma once
#include "app_export.h"
#include "domain/settings/device_audio_state.h"
#include <QString>
#include <optional>

// Whether the player's volume may be changed from the app, and what a
// requested volume becomes under the device's maximum volume limit.
struct APP_EXPORT VolumeAdjustPolicy {
    struct Verdict {
        bool canAdjust = false;
        QString message;  // empty when the volume can be adjusted
        bool operator==(const Verdict&) const = default;
    };
    struct Step {
        int shown = 0;        // raw 0..64
        int deviceValue = 0;  // -64..0, what a volume command carries
        bool overLimit = false;
        bool operator==(const Step&) const = default;
    };

    static constexpr int kRawMax = 64;

    // Both "无法获取..." refusals mean "not read yet"; other screens test for
    // that beginning, so it stays.
    static Verdict check(const DeviceAudioState& state);
    // Outputs with a volume stage of their own (line outputs, amplifiers).
    static bool outputSupportsLocalVolume(const DeviceAudioState& state);
    // `limitText` is on the device scale; unparsable text counts as 0.
    // Over the limit the ceiling is shown and sent.
    static Step volumeStep(double rawVolume, const QString& limitText);
};
