import QtQuick
import QtQuick.Controls
import Vessany

// The section's one order chooser: its options with the current one marked; a tap answers its index.
AppBottomSheet {
    id: sheet
    objectName: "kugou-sort-sheet"
    // The orders' labels and the index of the one applied.
    property var labels: []
    property int current: -1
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
        model: sheet.labels
        delegate: ItemDelegate {
            id: option
            required property int index
            required property string modelData
            readonly property bool selected: index === sheet.current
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
                    text: sheet.ui(option.modelData)
                    color: option.selected ? "#E6B07A" : sheet.textColor
                    font.pixelSize: 16
                    font.weight: option.selected ? Font.DemiBold : Font.Normal
                }
                Text {
                    anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                    visible: option.selected
                    text: "\u2713"
                    color: "#E6B07A"
                    font.pixelSize: 22
                }
            }
        }
    }
}
