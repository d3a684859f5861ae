#pragma once

// How much of the player's EQ and room-correction replies is read. A real
// player lists a few dozen presets of ten bands and draws a report's curves
// at 72 points; the ceilings sit far above that and keep a hostile reply
// from holding the memory or the thread that reads it.
namespace SoundReplyLimits {
// Presets of one EQ editor status; the ones after are not read.
inline constexpr int kMaxPresets = 256;
// Room profiles of one sound-processing status.
inline constexpr int kMaxProfiles = 256;
// Points of one report curve; a longer curve leaves the report without curves.
inline constexpr int kMaxCurvePoints = 4096;
}  // namespace SoundReplyLimits
