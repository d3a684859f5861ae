import QtQuick
import Vessany

// The window's one QQ Music song sheet and its pickers, opened whenever a
// screen (search, the hub, the recent list, QQ Music's own rows) opens one.
Item {
    id: layer
    readonly property QqMusicSongSheetController controller: QqMusicScreens.songSheet
    readonly property string pickerKind: controller ? controller.pickerKind : ""

    onControllerChanged: if (controller) songSheet.open()
    // The rows are taken as the picker opens, and kept while it slides out.
    onPickerKindChanged: {
        if (pickerKind === "playlist") {
            playlistPicker.rows = controller.pickerRows
            playlistPicker.open()
        } else if (pickerKind === "artist") {
            artistPicker.rows = controller.pickerRows
            artistPicker.sheetHeight = controller.pickerHeight
            artistPicker.open()
        }
    }

    QqMusicSongActionSheet {
        id: songSheet
        controller: layer.controller
        Connections {
            target: layer.controller
            function onCloseRequested() { songSheet.close() }
        }
    }
    QqMusicPlaylistPicker {
        id: playlistPicker
        onAnswer: (index) => { if (layer.controller) layer.controller.answerPicker(index) }
    }
    QqMusicArtistPicker {
        id: artistPicker
        onAnswer: (index) => { if (layer.controller) layer.controller.answerPicker(index) }
    }
}
