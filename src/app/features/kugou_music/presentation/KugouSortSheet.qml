import QtQuick
import QtQuick.Controls
import Vessany

// The section's one order chooser: its options with the current one marked; a tap answers its index.
AppBottomSheet {
    id: sheet
    objectName: "kugou-sort-sheet"
    property var options: []   // [{ label, selected }]
    signal chosen(int index)
    function ui(text) { return ShellServices.uiText(text, S.localeName) }
    onResolved: value => { if (value !== undefined && value !== null) sheet.chosen(value) }

    Rectangle { anchors.horizontalCenter: parent.horizontalCenter; width: 42; height: 4; radius: 2; color: Qt.rgba(1, 1, 1, 0.2) }
    Text {
        x: 24
        width: parent.width - 48
        height: 44
        verticalAlignment: Text.AlignVCenter
        text: sheet.ui("排序方式")
        color: sheet.textColor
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
            onClicked: sheet.resolveWith(index)
            contentItem: Item {
                Text {
                    anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                    text: sheet.ui(modelData.label)
                    color: modelData.selected ? "#E6B07A" : sheet.textColor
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
