#pragma once

namespace LayoutRouteSweep {

// A route that fails the layout check today for a fault being mended where
// it is shared; the change that mends it takes its row out. Only findings
// that contain `finding` are excused: any other finding of the page still
// fails. An empty language or size stands for every one; an empty route for
// every page (a fault of the shell's chrome over them all).
struct KnownFault {
    const char* route;
    const char* language;
    const char* size;
    const char* finding;
    const char* reason;
};

inline constexpr KnownFault kKnownFaults[] = {
    // Right to left: kept until a run that shows it again names the items that move.
    {"MusicManagementPage", "ar", "", "never comes to rest",
     "on some runs the mirrored recently-added songs strip was still sliding sideways after 90 frames; not seen in about "
     "a hundred openings in Arabic at 720 and 1440 since (alone, in the sweep, on a loaded core)"},
    // A laptop's screen at 125 % to 200 % (1092 x 574 down to 683 x 344): the shell's chrome over a low window.
    {"", "", "", "in home-volume-",
     "in a window under about 600 px the floating volume button lies over a page's lowest tile, button or editor row "
     "at rest; the shell keeps its lane clear only beside list rows' trailing buttons"},
    {"", "", "683x344", "is off the top",
     "344 px high the tab shows 214 px of its pages: a list that ends on a footer, a tile row or a blank of its own "
     "taller than that less its end room (Home, the services' detail and artist pages, the quick apps) has its last "
     "text off the top at its end"},
};

}  // namespace LayoutRouteSweep
