import QtQuick
import Vessany

// Asks before an own playlist goes: true for delete, false for cancel.
AppConfirmationDialog {
    id: dialog
    objectName: "kugou-playlist-delete-dialog"
    confirmationKind: AppConfirmationDialog.Destructive
    property string playlistName
    readonly property string shownName: playlistName.trim().length > 0 ? playlistName.trim() : S.myPlaylistTitle
    title: S.deletePlaylist
    message: S.message("kugouPlaylistDeleteConfirm", [dialog.shownName], S.localeName)
    confirmLabel: S.message("delete", [], S.localeName)
    cancelKey: "kugou-playlist-delete-cancel"
    confirmKey: "kugou-playlist-delete-confirm"
}
