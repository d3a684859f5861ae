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
    {"", "", "", "under the view's foot",
     "a detail list's last row stays under the bar at its end where the list leaves no end room (the artist's songs and "
     "the services' album, playlist and chart lists)"},
    {"", "", "683x344", "is off the top",
     "344 px high the tab shows 214 px of its pages: a list that ends on a footer, a tile row or a blank of its own "
     "taller than that less its end room (Home, the services' detail and artist pages, the quick apps) has its last "
     "text off the top at its end"},
    {"", "", "683x344", "a chevron drawn pointing", "a service's category and singer pages' section chevrons turn in a low window"},
    {"", "", "1092x574", "a chevron drawn pointing", "a service's category page's section chevron turns in a low window"},
    {"", "", "683x344", "rows never shown",
     "344 px high, a service's home page lays its first cards out below the fold: they are not built until scrolled to"},
    {"VeLinkBrowseScreen", "en", "683x344", "a chevron drawn pointing left",
     "683 wide, the browser's crumb chevron is read in the back button's place"},
    {"DacPlayerScreen", "", "", "", "the DAC's player lays its transport and volume out for a tall window: at 472 px and "
     "lower they run under the bar and off the window; it needs the now-playing page's scrolling column"},
    {"DeviceAddInitialPage", "", "", "", "the first-run page's illustration and hint take a fixed height: below 600 px its "
     "Next button overlaps the hint and its frame scrolls past its content"},
    {"MobileFeedbackScreen", "", "", "does not scroll with the wheel",
     "the feedback form's text area under the pointer takes the wheel"},
    {"NetworkServerScreen", "", "", "network-server-jump", "the crumbs and the retry run under the jump button in a low window"},
    {"NetworkSettingsScreen", "ar", "683x344", "picture drawn blank", "the Ethernet card's picture, seen blank once at 683 x 344"},
    {"RoomCorrectionScreen", "", "", "", "the calibration page's notice, description and start button take fixed places: "
     "in a window under 730 px high they overlap"},
    {"RoomMeasurementWizard", "", "683x344", "", "the wizard's coverage step keeps its Next button at a fixed foot over its text"},
    {"WifiPasswordScreen", "", "", "", "the password dialog's field and buttons overlap in a window 472 px high"},
};

}  // namespace LayoutRouteSweep
