#pragma once
#include <QtGlobal>

// What one mirroring session takes from the player's signalling. A real
// player sends an offer of a few KiB and a few dozen candidates of a few
// hundred bytes; the ceilings sit far above that and far below what would
// hold the GUI thread or the memory.
namespace RemoteSignalingLimits {
// Candidates parked until the offer is applied.
inline constexpr int kMaxParkedCandidates = 256;
// One candidate line.
inline constexpr qsizetype kMaxCandidateBytes = 2048;
// The offer's SDP; a larger one is refused before any repair.
inline constexpr qsizetype kMaxOfferBytes = 128 * 1024;
}  // namespace RemoteSignalingLimits
