#pragma once
#include "layout_service_parts.h"

namespace LayoutRouteSweep {

inline constexpr KnownFault kKnownFaults[] = {
    // Right to left: kept until a run that shows it again names the items that move.
    {"MusicManagementPage", "ar", "", "never comes to rest",
     "on some runs the mirrored recently-added songs strip was still sliding sideways after 90 frames; not seen in about "
     "a hundred openings in Arabic at 720 and 1440 since (alone, in the sweep, on a loaded core)"},
};

}  // namespace LayoutRouteSweep
