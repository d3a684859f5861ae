import QtQuick
import QtQuick.Controls
import Vessany

// The section's one order chooser: its options with the current one marked; a tap answers its index.
Popup {
    id: sheet
    objectName: "kugou-sort-sheet"
    Component.onCompleted: RootPopupRouteProvider.follow(sheet)
    property var options: []   // [{ label, selected }]
    signal chosen(int index)
    function ui(text) { return ShellServices.uiText(text, S.localeName) }
    parent: Overlay.overlay
    modal: true
    dim: true
    x: ((parent ? parent.width : 420) - width) / 2
    y: (parent ? parent.height : 860) - height
    width: Math.min(480, parent ? parent.width : 420)
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle { color: "#1B1B1D"; radius: 16 }
    contentItem: Column {
        topPadding: 12
        bottomPadding: 20
        Text {
            width: parent.width
            height: 40
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: sheet.ui("排序")
            color: "white"
            font.pixelSize: 16
            font.weight: Font.DemiBold
        }
        Repeater {
            model: sheet.options
            delegate: ItemDelegate {
                required property int index
                required property var modelData
                objectName: "kugou-sort-option-" + index
                width: sheet.width
                height: 52
                leftPadding: 24
                rightPadding: 24
                background: Rectangle { color: parent.down ? Qt.rgba(1, 1, 1, 0.05) : "transparent" }
                onClicked: { sheet.close(); sheet.chosen(index) }
                contentItem: Item {
                    Text {
                        anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                        text: sheet.ui(modelData.label)
                        color: modelData.selected ? "#E6B07A" : "white"
                        font.pixelSize: 15
                    }
                    Text {
                        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                        visible: modelData.selected === true
                        text: "\u2713"
                        color: "#E6B07A"
                        font.pixelSize: 16
                    }
                }
            }
        }
    }
}
