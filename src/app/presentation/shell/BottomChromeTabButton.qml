import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Vessany

// One tab of the bottom bar: a tinted icon over its label, on a soft pill
// while selected.
AbstractButton {
    id: button
    required property int pageIndex
    required property url iconSource
    required property string label
    property bool selected: false
    property color activeColor: "white"
    property color inactiveColor: "#77787D"
    signal tappedDown()

    objectName: "bottom-chrome-tab-" + pageIndex
    text: label
    checkable: false
    // A Tab stop in the bar's order (its Row mirrors in a right-to-left language): Space presses it as a tap.
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.PageTab
    Accessible.name: label
    Accessible.selected: selected
    onPressed: tappedDown()

    readonly property color tint: selected ? activeColor : inactiveColor

    background: Item {
        Rectangle {
            objectName: "bottom-chrome-tab-background-" + button.pageIndex
            anchors.centerIn: parent
            width: Math.min(parent.width - 8, 84)
            height: Math.min(parent.height - 10, 52)
            radius: height / 2
            color: button.activeColor
            opacity: button.selected ? 0.12 : 0
            Behavior on opacity { NumberAnimation { duration: 100 } }
        }
    }
    contentItem: Item {
        Column {
            anchors.centerIn: parent
            spacing: 3
            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 24
                height: 24
                IconImage {
                    anchors.fill: parent
                    source: button.iconSource
                    sourceSize: Qt.size(48, 48)
                    color: button.tint
                    Behavior on color { ColorAnimation { duration: 100 } }
                }
            }
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: button.label
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font.pixelSize: 12
                font.weight: button.selected ? Font.Medium : Font.Normal
                color: button.tint
            }
        }
    }

    // Drawn while Tab has put the focus here.
    FocusRing {}
}
