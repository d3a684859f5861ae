#pragma once

namespace LayoutRouteSweep {

// A route that fails the layout check today for a fault being mended where
// it is shared; the change that mends it takes its row out. Only findings
// that contain `finding` are excused: any other finding of the page still
// fails. An empty language or size stands for every one.
struct KnownFault {
    const char* route;
    const char* language;
    const char* size;
    const char* finding;
    const char* reason;
};

inline constexpr KnownFault kKnownFaults[] = {
    // Right to left.
    {"MusicManagementPage", "ar", "", "never comes to rest",
     "the mirrored recently-added songs strip crawls sideways frame after frame (not on every run)"},
};

}  // namespace LayoutRouteSweep
