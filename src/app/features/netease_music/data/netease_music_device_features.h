#pragma once
#include <QString>

// Names of the player's capability flags (ServiceCapabilities::has) that only
// NetEase's hand-over reads.
namespace NeteaseMusicDeviceFeatures {
// A single-song play answers with a correlated result.
inline const QString kSingleCorrelatedResultV2 = QStringLiteral("neteaseSingleCorrelatedResultV2");
// A playlist play takes the current index instead of a rotated list.
inline const QString kPlaylistCurrentIndexV1 = QStringLiteral("neteasePlaylistCurrentIndexV1");
}  // namespace NeteaseMusicDeviceFeatures
