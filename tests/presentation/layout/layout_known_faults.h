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
    // The library's tabs the sweep opens besides its first one.
    {"MusicManagementPage.songs", "", "", "AbstractButton in songs-fast-scroll",
     "the fast-scroll strip spans the song list's whole height at its trailing edge, where the volume button floats; "
     "a press along it jumps to the same fraction of the songs, so ending it short changes where each press lands"},
    {"MusicManagementPage.albums", "", "", "in alphabet-letter-",
     "in a low window the alphabet strip's letters stand closer than their own height and overlap"},
    {"MusicManagementPage.artists", "", "", "in alphabet-letter-",
     "in a low window the alphabet strip's letters stand closer than their own height and overlap"},
    {"MusicManagementPage.artists", "", "683x344", "in artist-card-more",
     "the artists' grid fills the page's width: in a window 344 px high its trailing card's more button lies under the volume button"},
    {"MusicManagementPage.albums", "en", "910x472", "picture drawn blank",
     "a row of album covers cut to 14 px by the view's foot is read as blank before its covers are drawn"},
};

}  // namespace LayoutRouteSweep
