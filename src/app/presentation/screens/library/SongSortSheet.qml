import QtQuick
import QtQuick.Controls
import Vessany

// The songs tab's four orders; the current one is marked.
AppBottomSheet {
    id: sheet
    objectName: "song-sort-sheet"
    property string current

    Column {
        width: parent ? parent.width : 0
        Label {
            width: parent.width
            padding: 16
            text: S.sortBy
            color: sheet.textColor
            font.pixelSize: 17
            font.weight: Font.DemiBold
        }
        Repeater {
            model: [
                { id: "addedTimeDesc", text: S.sortByAddedTimeDesc },
                { id: "addedTimeAsc", text: S.sortByAddedTimeAsc },
                { id: "nameAZ", text: S.sortByNameAZ },
                { id: "nameZA", text: S.sortByNameZA }
            ]
            ItemDelegate {
                required property var modelData
                objectName: "song-sort-" + modelData.id
                width: parent.width
                contentItem: Label {
                    text: modelData.text + (modelData.id === sheet.current ? "  \u2713" : "")
                    color: modelData.id === sheet.current ? "#52C8FF" : sheet.textColor
                    font.pixelSize: 15
                }
                onClicked: sheet.resolveWith(modelData.id)
            }
        }
    }
}
