import QtQuick
import QtQuick.Controls
import Vessany

// Names a playlist (a new one, or a rename): a blank name is refused with the
// hint, the name comes back trimmed, and no 31st character is taken.
CenteredNameInputDialog {
    id: dialog
    objectName: "kugou-playlist-name-dialog"
    property string initialName
    signal named(string name)
    hint: S.enterPlaylistName
    maximumLength: KugouScreenRules.playlistNameMaxLength
    closesOnCancel: true
    onAboutToShow: {
        text = initialName
        field.cursorPosition = field.length
    }
    onOpened: field.cursorPosition = field.length
    onConfirmed: value => {
        const name = KugouScreenRules.acceptedPlaylistName(value)
        if (name.length === 0) {
            ToastUtils.show(S.enterPlaylistName, 2000)
            return
        }
        close()
        named(name)
    }
}
