import QtQuick
import Vessany

// One tab of the search: its label, and under it a bar as wide as the label when selected.
Item {
    id: tab
    property string label
    property bool selected: false
    property color accent: "#FF2D55"
    signal clicked()
    width: caption.implicitWidth
    height: 40
    Text {
        id: caption
        anchors { horizontalCenter: parent.horizontalCenter; top: parent.top; topMargin: 8 }
        text: ShellServices.uiText(tab.label, S.localeName)
        color: tab.selected ? tab.accent : "#8E8E93"
        font.pixelSize: 15
        font.bold: tab.selected
    }
    Rectangle {
        anchors { horizontalCenter: parent.horizontalCenter; top: caption.bottom; topMargin: 4 }
        height: 2
        radius: 1
        color: tab.accent
        width: tab.selected ? Math.ceil(caption.implicitWidth) : 0
        Behavior on width { NumberAnimation { duration: 180 } }
    }
    PressArea {
        objectName: tab.objectName + "-press"
        anchors.fill: parent
        Accessible.role: Accessible.PageTab
        Accessible.name: caption.text
        onClicked: tab.clicked()
    }
}
