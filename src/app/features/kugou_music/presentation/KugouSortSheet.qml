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
    Overlay.modal: ModalVeil {}
    dim: true
    x: ((parent ? parent.width : 420) - width) / 2
    y: (parent ? parent.height : 860) - height
    width: Math.min(480, parent ? parent.width : 420)
    // The handle, the title and a row per order: only the height it needs.
    height: 8 + 4 + 44 + options.length * 52 + 8
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle {
        color: "#14171D"
        radius: 18
        Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 18; color: parent.color }
    }
    contentItem: Column {
        topPadding: 8
        bottomPadding: 8
        Rectangle { anchors.horizontalCenter: parent.horizontalCenter; width: 42; height: 4; radius: 2; color: Qt.rgba(1, 1, 1, 0.2) }
        Text {
            x: 24
            width: parent.width - 48
            height: 44
            verticalAlignment: Text.AlignVCenter
            text: sheet.ui("排序方式")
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
                        font.pixelSize: 16
                        font.weight: modelData.selected ? Font.DemiBold : Font.Normal
                    }
                    Text {
                        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                        visible: modelData.selected === true
                        text: "\u2713"
                        color: "#E6B07A"
                        font.pixelSize: 22
                    }
                }
            }
        }
    }
}
