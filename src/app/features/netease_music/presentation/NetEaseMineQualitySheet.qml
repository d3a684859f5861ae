import QtQuick
import QtQuick.Controls
import Vessany

// The mine tab's sheet of the player's default NetEase quality: one row
// per quality the player supports, the current one marked.
Drawer {
    id: sheet
    objectName: "netease-mine-quality-sheet"
    property var options: []
    signal chosen(string wire)
    edge: Qt.BottomEdge
    // Opened by its row only: a drag near the window's foot must not pull it up.
    interactive: false
    width: parent ? parent.width : 0
    height: parent ? parent.height * 0.82 : 0
    background: Rectangle { color: "#1C1C1E"; radius: 20
        Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 20; color: parent.color } }

    Column {
        anchors { fill: parent; margins: 18 }
        spacing: 10
        Label { text: S.neteasePlaybackQualityTitle; color: "white"; font.pixelSize: 20; font.bold: true }
        ListView {
            width: parent.width
            height: parent.height - 40
            spacing: 10
            clip: true
            model: sheet.options
            delegate: AbstractButton {
                id: option
                required property var modelData
                objectName: "netease-mine-quality-" + modelData.wire
                width: ListView.view.width
                height: 68
                onClicked: { sheet.close(); sheet.chosen(modelData.wire) }
                background: Rectangle {
                    radius: 12
                    color: option.modelData.selected ? Qt.rgba(0.898, 0.282, 0.302, 0.15) : Qt.rgba(1, 1, 1, 0.05)
                    border.color: option.modelData.selected ? "#E5484D" : "transparent"
                }
                contentItem: Item {
                    NetEaseQualityMark { id: optionMark; anchors { left: parent.left; leftMargin: 14; verticalCenter: parent.verticalCenter }
                        wire: option.modelData.wire }
                    Column {
                        anchors { left: optionMark.right; leftMargin: 12; right: radio.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                        spacing: 2
                        Label { width: parent.width; text: option.modelData.name; elide: Text.ElideRight; color: "white"; font.weight: Font.DemiBold }
                        Label { width: parent.width; text: option.modelData.description; elide: Text.ElideRight; color: "#8D8E91"; font.pixelSize: 12 }
                    }
                    Rectangle {
                        id: radio
                        anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
                        width: 18; height: 18; radius: 9
                        color: "transparent"
                        border.color: option.modelData.selected ? "#E5484D" : "#8D8E91"
                        border.width: 2
                        Rectangle { anchors.centerIn: parent; width: 8; height: 8; radius: 4; visible: option.modelData.selected; color: "#E5484D" }
                    }
                }
            }
        }
    }
}
