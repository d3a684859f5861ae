import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vessany

// Renames one profile: a field of at most 40 characters and Save. The page
// decides whether the typed name closes the sheet.
AppBottomSheet {
    id: sheet
    objectName: "room-profile-rename-sheet"
    property string profileId
    signal submitted(string profileId, string typed)

    function show(id, currentName, text) {
        profileId = id
        field.text = text
        open()
    }
    onOpened: { field.forceActiveFocus(); field.selectAll() }

    RoomSheetHeader { title: S.renameRoomProfile; description: S.roomCalibrationRenameDescription }
    Item {
        width: parent.width
        height: 140
        TextField {
            id: field
            objectName: "room-profile-rename-field"
            x: 20; width: parent.width - 40
            maximumLength: 40
            color: ThemeProvider.primaryTextColor
            EnterKey.type: Qt.EnterKeyDone
            onAccepted: sheet.submitted(sheet.profileId, text)
            background: Rectangle { radius: 10; color: Qt.rgba(0.5, 0.5, 0.5, 0.15) }
        }
        Label {
            objectName: "room-profile-rename-counter"
            anchors { right: field.right; top: field.bottom; topMargin: 4 }
            text: field.length + "/40"
            color: ThemeProvider.secondaryTextColor; font.pixelSize: 12
        }
        Button {
            objectName: "room-profile-rename-save"
            x: 20; y: 76; width: parent.width - 40; height: 48
            text: S.save
            palette.buttonText: "white"
            background: Rectangle { radius: 24; color: "#4D98FF" }
            onClicked: sheet.submitted(sheet.profileId, field.text)
            FocusRing {}
        }
    }
}
