import QtQuick

// The dark frame of the power sheets, the same in every theme.
Item {
    objectName: "device-control-sheet-frame"
    Rectangle { anchors.fill: parent; radius: 16; color: "#17181A" }
    Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 16; color: "#17181A" }
}
