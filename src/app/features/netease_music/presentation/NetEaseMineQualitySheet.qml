import QtQuick
import QtQuick.Controls
import Vessany

// The mine tab's sheet of the player's default NetEase quality: one row
// per quality the player supports, the current one marked.
AppBottomSheet {
    id: sheet
    objectName: "netease-mine-quality-sheet"
    property StreamingRowModel options
    signal chosen(string wire)
    // Opened by its row only: a drag near the window's foot must not pull it up.
    dragMargin: 0
    onResolved: wire => sheet.chosen(wire)

    Column {
        width: parent ? parent.width : 0
        padding: 18
        spacing: 10
        Label { text: S.neteasePlaybackQualityTitle; color: sheet.textColor; font.pixelSize: 20; font.bold: true }
        Repeater {
            model: sheet.options
            delegate: AbstractButton {
                id: option
                required property string rowId
                required property string title
                required property string subtitle
                required property var record
                objectName: "netease-mine-quality-" + rowId
                width: sheet.width - 36
                height: 68
                onClicked: sheet.resolveWith(rowId)
                background: Rectangle {
                    radius: 12
                    color: option.record.selected ? Qt.rgba(0.898, 0.282, 0.302, 0.15) : Qt.rgba(1, 1, 1, 0.05)
                    border.color: option.record.selected ? "#E5484D" : "transparent"
                }
                contentItem: Item {
                    NetEaseQualityMark { id: optionMark; anchors { left: parent.left; leftMargin: 14; verticalCenter: parent.verticalCenter }
                        wire: option.rowId }
                    Column {
                        anchors { left: optionMark.right; leftMargin: 12; right: radio.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                        spacing: 2
                        Label { width: parent.width; text: option.title; elide: Text.ElideRight; color: sheet.textColor; font.weight: Font.DemiBold }
                        Label { width: parent.width; text: option.subtitle; elide: Text.ElideRight; color: sheet.secondaryTextColor; font.pixelSize: 12 }
                    }
                    Rectangle {
                        id: radio
                        anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
                        width: 18; height: 18; radius: 9
                        color: "transparent"
                        border.color: option.record.selected ? "#E5484D" : "#8D8E91"
                        border.width: 2
                        Rectangle { anchors.centerIn: parent; width: 8; height: 8; radius: 4; visible: option.record.selected; color: "#E5484D" }
                    }
                }
            }
        }
    }
}
