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
    {"", "", "683x344", "in bottom-chrome-combined-shell",
     "344 px high, the mini player and the tabs (120 px) cover the lowest buttons of a page that does not scroll"},
    {"", "", "683x344", "is off the top",
     "the end room a list keeps for the chrome (up to 226 px) is more than its whole view 344 px high, so at its end its "
     "last row is off the top: the room has to shrink with the view, which BottomChromeRules::listEndRoom does not know"},
    // The tabs the sweep opens besides each page's first one.
    {"KugouMusicPage.mine", "", "", "does not scroll with the wheel",
     "the wheel over the account list of the section's last tab leaves it where it is; the first tab's list scrolls"},
    {"NetEaseMusicPage.mine", "", "", "does not scroll with the wheel",
     "the wheel over the account list of the section's last tab leaves it where it is; the first tab's list scrolls"},
    {"NetEaseMusicPage.ranking", "", "", "does not scroll with the wheel",
     "the wheel over the charts of a tab after the first leaves them where they are; the first tab's list scrolls"},
    {"NetEaseMusicPage.dolby", "", "", "does not scroll with the wheel",
     "the wheel over the Dolby zone (the hi-fi zone's own list, which scrolls on its tab) leaves it where it is"},
    {"NetEaseMusicPage.playlists", "", "", "AbstractButton in netease-playlist",
     "the playlist square's columns fill the page's width (four at 720 px): its trailing column of cards keeps no lane "
     "for the volume button, and ending the grid short of the lane costs a column"},
    {"MusicManagementPage.albums", "", "", "in alphabet-letter-",
     "in a low window the alphabet strip's letters stand closer than their own height and overlap"},
    {"MusicManagementPage.artists", "", "", "in alphabet-letter-",
     "in a low window the alphabet strip's letters stand closer than their own height and overlap"},
    // The list end room at 150 % as at 200 %: more than a view 223 px high can spare.
    {"NetEaseMusicPage.hifi", "", "910x472", "is off the top",
     "the end room a list keeps for the chrome is more than its view 223 px high spares, so at its end its last row is off the top"},
    {"NetEaseMusicPage.dolby", "", "910x472", "is off the top",
     "the end room a list keeps for the chrome is more than its view 223 px high spares, so at its end its last row is off the top"},
    {"NetEaseMusicPage.playlists", "", "910x472", "is off the top",
     "the end room a grid keeps for the chrome is more than its view 223 px high spares, so at its end its last row is off the top"},
    {"MusicManagementPage.artists", "", "683x344", "in artist-card-more",
     "the artists' grid fills the page's width: in a window 344 px high its trailing card's more button lies under the volume button"},
    {"MusicManagementPage.albums", "en", "910x472", "picture drawn blank",
     "a row of album covers cut to 14 px by the view's foot is read as blank before its covers are drawn"},
};

}  // namespace LayoutRouteSweep
