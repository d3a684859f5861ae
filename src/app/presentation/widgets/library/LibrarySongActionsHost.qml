import QtQuick
import Vessany

// The song actions of a library list, the same on every screen: the options
// sheet, the details sheet, the playlist picker and the removal
// confirmations, over one LibrarySongActionsController. A page gives its
// rows and player, and calls openOptions / toggleFavorite with a song's record.
Item {
    id: host
    property PagedListModel rows: null
    property string deviceSn
    property bool allowLibraryActions: true
    property bool offersPlayNext: true
    property bool offersRemoveRecent: false
    readonly property alias controller: controller
    // A song left the library: the page reads its list again.
    signal songRemoved()
    signal removeRecentChosen()
    // The player took a favourite change of the song.
    signal favoriteChanged(var record, bool favorite)

    function openOptions(record) { controller.openOptions(record) }
    function toggleFavorite(record) { controller.toggleFavorite(record) }

    LibrarySongActionsController {
        id: controller
        actions: DeviceLibrarySongActions
        rows: host.rows
        deviceSn: host.deviceSn
        allowLibraryActions: host.allowLibraryActions
        offersPlayNext: host.offersPlayNext
        offersRemoveRecent: host.offersRemoveRecent
        onOptionsRequested: (song, flags) => {
            song.artist = SongRowRules.artistText(song.artist, LocaleProvider.localeName)
            song.cover = LibraryPageServices.coverUrl(song.cover)
            optionsSheet.show(song, flags)
        }
        onDetailsRequested: (song) => detailsSheet.show(song)
        onPlaylistPickerRequested: (title) => playlistSheet.showForSong(title, "")
        onConfirmationRequested: (titleKey, messageKey, args, confirmKey, irreversible) => {
            confirmDialog.title = S.message(titleKey, [], S.localeName)
            confirmDialog.message = S.message(messageKey, args, S.localeName)
            confirmDialog.confirmLabel = S.message(confirmKey, [], S.localeName)
            confirmDialog.irreversible = irreversible
            confirmDialog.open()
        }
        onToastRequested: (key, args) => ToastUtils.show(S.message(key, args, S.localeName))
        onSongRemoved: host.songRemoved()
        onFavoriteChanged: (song, favorite) => host.favoriteChanged(song, favorite)
        onRemoveRecentChosen: host.removeRecentChosen()
    }
    MusicOptionsBottomSheet {
        id: optionsSheet
        objectName: "library-song-options-sheet"
        onChosen: (key) => controller.choose(key)
    }
    MusicDetailBottomSheet {
        id: detailsSheet
        objectName: "library-song-details-sheet"
    }
    PlayerPlaylistListSource {
        id: playlistSource
        actions: DevicePlayerSongActions
    }
    PlaylistSelectionBottomSheet {
        id: playlistSheet
        objectName: "library-song-playlist-sheet"
        source: playlistSource
        onPlaylistChosen: (playlist) => controller.playlistChosen(playlist.playListId)
    }
    AppConfirmationDialog {
        id: confirmDialog
        objectName: "library-song-confirmation"
        // Each question it asks removes or deletes.
        confirmationKind: AppConfirmationDialog.Destructive
        onAnswered: (confirmed) => controller.answerConfirmation(confirmed)
    }
}
