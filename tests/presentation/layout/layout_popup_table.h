/*
 * Holds one ordered table of popups, each row pairing a page and the steps taken on it with the
 * object expected to appear, plus two predicates that sort popup kinds into groups. The table is
 * built on the first call of its accessor: rows written out here come first, then those
 * contributed by the service parts, then the factory reset. Later calls hand back the same list,
 * so callers share one read-only table with a fixed order. The predicates look only at the kind
 * stored in a row, so the kind has to be set correctly by hand for each popup.
 */
#pragma once
#include "layout_service_parts.h"
#include "service_layout_parts.h"
#include <QList>

namespace LayoutRouteSweep {

// Defined by exclusion: Dialog, Destructive and Plain all answer true, and so would a kind added
// to the enum later, unless it is excluded here as well.
inline bool isDialog(PopupKind kind) { return kind != PopupKind::Sheet; }
// A narrower group than isDialog: both kinds named here also pass that test, while Dialog passes
// that one and fails this. So the "playlist rename" row is a dialog but no confirmation, "playlist
// deletion" is both, and "playlist sheet" is neither. The kinds are listed by name, so a new one
// stays outside until added.
inline bool isConfirmation(PopupKind kind) { return kind == PopupKind::Destructive || kind == PopupKind::Plain; }

// The popups the routes open, every service's among them; the last resets the player.
inline const QList<PopupOpening>& popupOpenings() {
    // The lambda runs once, when the function is first called, and C++ makes that initialisation
    // safe if several threads arrive together. Waiting until then also means ServiceParts::all()
    // is not called from here during the start-up of globals. Because the function is inline, all
    // source files including this header share the one list.
    static const QList<PopupOpening> openings = [] {
        // Rows are filled by position: label, page, steps, expected object, kind. The first four
        // are all strings, so two swapped by mistake would still compile. Steps are separated by
        // spaces and run from the page to the popup: "library batch deletion" holds song-row-0,
        // then goes through music-library-batch and song-batch-delete to reach
        // song-batch-delete-dialog. The expected object need not be the popup's own container, as
        // "queue" names its first row, and it can recur: audio-output-card serves two pages, so it
        // does not identify a row.
        QList<PopupOpening> out{
            // Library › Songs.
            {"library song sheet", "MusicManagementPage", "music-library-tab-1 song-row-0/song-row-more", "library-song-options-sheet",
             PopupKind::Sheet},
            {"library song details", "MusicManagementPage", "music-library-tab-1 song-row-0/song-row-more song-option-show_details",
             "library-song-details-sheet", PopupKind::Sheet},
            {"library song sort", "MusicManagementPage", "music-library-tab-1 music-library-song-sort", "song-sort-sheet", PopupKind::Sheet},
            {"library format filter", "MusicManagementPage", "music-library-tab-1 music-library-song-format-filter",
             "song-format-filter-sheet", PopupKind::Sheet},
            {"library batch sheet", "MusicManagementPage", "music-library-tab-1 hold:song-row-0 music-library-batch",
             "song-batch-actions-sheet", PopupKind::Sheet},
            {"library batch deletion", "MusicManagementPage", "music-library-tab-1 hold:song-row-0 music-library-batch song-batch-delete",
             "song-batch-delete-dialog", PopupKind::Destructive},
            {"library song playlist picker", "MusicManagementPage",
             "music-library-tab-1 song-row-0/song-row-more song-option-add_to_custom_playlist", "library-song-playlist-sheet", PopupKind::Sheet},
            // Library › Albums and Artists, and their pages.
            {"library album sheet", "MusicManagementPage", "music-library-tab-2 albums-row-0/album-card-more", "albums-actions-sheet",
             PopupKind::Sheet},
            {"library artist sheet", "MusicManagementPage", "music-library-tab-3 artists-row-0/artist-card-more", "artists-actions-sheet",
             PopupKind::Sheet},
            {"album page sheet", "AlbumSongsScreen", "album-menu", "album-menu-sheet", PopupKind::Sheet},
            {"album deletion", "AlbumSongsScreen", "album-menu album-menu-delete", "album-delete-dialog", PopupKind::Destructive},
            {"album song removal", "AlbumSongsScreen", "album-song-0/song-row-more song-option-remove_from_library",
             "library-song-confirmation", PopupKind::Destructive},
            {"artist page sheet", "ArtistDetailScreen", "artist-menu", "artist-menu-sheet", PopupKind::Sheet},
            // The now-playing page.
            {"queue", "MusicScreen", "player-queue-button", "play-queue-row-0", PopupKind::Sheet},
            {"queue clearing", "MusicScreen", "player-queue-button play-queue-clear-button", "play-queue-clear-dialog",
             PopupKind::Destructive},
            {"audio input and output", "MusicScreen", "player-output-port-control", "audio-output-card", PopupKind::Sheet},
            {"player display", "MusicScreen", "player-display-controls-button", "player-display-sheet", PopupKind::Sheet},
            {"player song sheet", "MusicScreen", "player-more-button", "player-song-options-sheet", PopupKind::Sheet},
            {"player song details", "MusicScreen", "player-more-button song-option-show_details", "player-song-details-sheet",
             PopupKind::Sheet},
            // The player's playlists.
            {"playlist sheet", "PlaylistSongsScreen", "playlist-songs-menu", "playlist-songs-menu-sheet", PopupKind::Sheet},
            {"playlist deletion", "PlaylistSongsScreen", "playlist-songs-menu playlist-menu-delete", "playlist-delete-dialog",
             PopupKind::Destructive},
            {"playlist song sheet", "PlaylistSongsScreen", "playlist-song-row-0/song-row-more", "playlist-song-sheet", PopupKind::Sheet},
            {"playlist song removal", "PlaylistSongsScreen", "playlist-song-row-0/song-row-more playlist-song-remove",
             "playlist-song-remove-dialog", PopupKind::Destructive},
            {"playlist song details", "PlaylistSongsScreen", "playlist-song-row-0/song-row-more playlist-song-details",
             "playlist-song-details-sheet", PopupKind::Sheet},
            {"playlists row sheet", "MyPlaylistScreen", "my-playlist-row-0/my-playlist-row-more", "my-playlist-options", PopupKind::Sheet},
            {"playlist rename", "MyPlaylistScreen", "my-playlist-row-0/my-playlist-row-more my-playlist-option-rename",
             "my-playlist-rename-dialog", PopupKind::Dialog},
            {"playlists row deletion", "MyPlaylistScreen", "my-playlist-row-0/my-playlist-row-more my-playlist-option-delete",
             "my-playlist-delete-dialog", PopupKind::Destructive},
            {"new playlist", "MyPlaylistScreen", "my-playlist-add type:name-input-field=Jazz", "name-input-field", PopupKind::Dialog},
            // Search.
            {"search history clearing", "SearchScreen", "searchClearAll", "searchClearDialog", PopupKind::Destructive},
            // Device and app settings.
            {"app language", "SettingsScreen", "settings-language", "languageSheet", PopupKind::Sheet},
            {"privacy withdrawal", "PrivacyPolicyScreen", "privacyPolicyWithdraw", "privacyWithdrawDialog", PopupKind::Destructive},
            {"player audio input and output", "DmpDeviceSettingsScreen", "audioIo", "audio-output-card", PopupKind::Sheet},
            {"player playlist count", "DmpDeviceSettingsScreen", "row_playlistCount", "playlistCountSheet", PopupKind::Sheet},
            {"player date", "DmpDeviceSettingsScreen", "row_date", "settingsDatePicker", PopupKind::Dialog},
            {"player time", "DmpDeviceSettingsScreen", "row_time", "settingsTimePicker", PopupKind::Dialog},
            {"player time zone", "DmpDeviceSettingsScreen", "row_timezone", "timeZoneSelectorSheet", PopupKind::Sheet},
            {"player digital filter", "DmpDeviceSettingsScreen", "audioIo audio-digital-filter-row", "audio-digital-filter-sheet",
             PopupKind::Sheet},
            {"player power", "FullscreenPlayerScreen", "remote-control-power", "deviceManagementSheet", PopupKind::Sheet},
            {"player standby timer", "FullscreenPlayerScreen", "remote-control-power device-management-timer", "standbyTimerSheet",
             PopupKind::Sheet},
            // Finding a player: the search page's menu.
            {"player search menu", "DeviceSearchPage", "moreButton", "moreMenu", PopupKind::Sheet},
            {"player card sheet", "DeviceScreen", "deviceCard0/deviceMoreButton", "deviceOptionsSheet", PopupKind::Sheet},
            {"player card rename", "DeviceScreen", "deviceCard0/deviceMoreButton option_buttonRename type:name-input-field=Study",
             "deviceTabRenameDialog", PopupKind::Dialog},
            {"player rename", "DeviceInfoScreen", "deviceInfoName type:name-input-field=Study", "deviceRenameDialog", PopupKind::Dialog},
        };
        // A DAC's settings and home pages. The rename sheet asks for a name: its field holds the keys.
        out.append({{"dac rename", "DacSettingsScreen", "dacRow_rename", "dacRenameSheet", PopupKind::Dialog},
                    {"dac firmware update", "DacSettingsScreen", "dacRow_info dacCheckUpdate", "dacFirmwareDialog",
                     PopupKind::Destructive},
                    {"dac output", "DacHomeScreen", "dacOutputCard", "dacOutputSheet", PopupKind::Sheet}});
        // Adds each part's popups in the order the parts are listed, so a service brings its rows
        // along without an edit here. This has to stay ahead of the factory reset, or those rows
        // would follow it in the table.
        for (const ServicePartKind& part : ServiceParts::all()) out << part.popups;
        // Last: answered yes, it resets the player, which the app then connects to again.
        out.append({"factory reset", "RestoreFactoryScreen", "restoreFactoryButton", "restoreFactoryDialog", PopupKind::Destructive});
        // The list can still grow up to this point; once it initialises the static it is const, so
        // a new row has to be added inside the lambda, above the reset.
        return out;
    }();
    // Returns a reference to the static itself, so nothing is copied and a row keeps its index and
    // address between calls. It stays valid until statics are destroyed at program exit.
    return openings;
}

}  // namespace LayoutRouteSweep
