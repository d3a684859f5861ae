#pragma once
#include "layout_service_parts.h"

namespace LayoutRouteSweep {

inline constexpr KnownFault kKnownFaults[] = {
    // Right to left: kept until a run that shows it again names the items that move.
    {"MusicManagementPage", "ar", "", "never comes to rest",
     "on some runs the mirrored recently-added songs strip was still sliding sideways after 90 frames; not seen in about "
     "a hundred openings in Arabic at 720 and 1440 since (alone, in the sweep, on a loaded core)"},
    // A laptop's screen at 125 % to 200 % (1092 x 574 down to 683 x 344): the shell's chrome over a low window.
    {"", "", "683x344", "is off the top (view 0,65 683x149, scrolled -20 of 629)",
     "a singer's grid under a failed first page keeps its service's own 108 design units under its end inside the "
     "shell, more than its 149 px view leaves; with the shell's room its pull over loaded rows no longer reloads"},
};

}  // namespace LayoutRouteSweep
