import QtQuick
import QtQuick.Controls
import Vessany

// Asks for the name of a new device playlist. `requestName` ends with
// `nameChosen` (the trimmed name) or `nameDeclined` (cancelled or dismissed).
Item {
    id: creator
    signal nameChosen(string name)
    signal nameDeclined()

    function requestName() {
        dialog.chosen = ""
        dialog.text = ""
        dialog.open()
    }

    CenteredNameInputDialog {
        id: dialog
        objectName: "local-playlist-create-dialog"
        property string chosen: ""
        title: S.newPlaylist
        hint: S.enterPlaylistName
        maximumLength: 100
        onConfirmed: (text) => {
            const name = LibrarySheetRules.submittedName(text, 100)
            if (name === "") return
            chosen = name
            close()
        }
        onClosed: {
            field.focus = false
            if (chosen !== "") creator.nameChosen(chosen)
            else creator.nameDeclined()
        }
    }
}
