#pragma once
#include "app_export.h"
#include <QList>
#include <optional>

// The DAC's volume scales: the protocol volume of its tunnel (0 loudest …
// 600 silent, steps of 5), the older 0…255 node, and the percentage shown.
namespace DacVolumeScale {
constexpr int kProtocolMax = 600;
APP_EXPORT int snapProtocolVolume(int value);
// Fraction 0…1 (clamped) to protocol volume; the scale is inverted.
APP_EXPORT int protocolVolumeFromFraction(double fraction);
// The tunnel's volume setting payload: 4, high byte, low byte.
APP_EXPORT QList<int> volumeSettingPayload(double fraction);
APP_EXPORT int percentToRaw(double percent);
APP_EXPORT double rawToPercent(int raw);
APP_EXPORT int normalizeRaw(int raw);
// Direct, not inverted: legacy 0 → 0, 255 → 600.
APP_EXPORT std::optional<int> legacyToProtocolRaw(std::optional<int> legacy);
}  // namespace DacVolumeScale
